// Paints in screen pixels (from the bottom-left of the framebuffer) over the 3D picture: the UI
// layer of the scene's canvases and the backend's own overlays. Everything added is drawn in the
// order it came, with one draw call per run of the same texture.
#pragma once

#include <epoxy/gl.h>

#include <string_view>
#include <vector>

#include "backend/sdl/draw_stats.h"
#include "backend/sdl/gl_matrix.h"
#include "backend/sdl/gl_shader.h"
#include "backend/sdl/gl_texture_cache.h"
#include "backend/sdl/glyph_atlas.h"
#include "backend/sdl/vertex_runs.h"
#include "util/math.h"

namespace host {
class Engine;
}

namespace sdl {

class UiPainter {
  public:
    // `white`: the texture that stands for none (drawn as plain colour).
    UiPainter(const GlyphAtlas& atlas, GLuint white);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // A rectangle of `texture` (uv: the part of it, in texture coordinates) tinted by `color`.
    void Rect(util::Rect pixels, util::Color color, GLuint texture, util::Rect uv = {0, 0, 1, 1});
    // One line of text from its baseline's left end, `pixelHeight` from descent to ascent.
    void Text(std::string_view text, util::Vec2 baselineStart, float pixelHeight,
              util::Color color);
    // One line centred in `box`, made smaller when it would be wider than the box.
    void TextInBox(std::string_view text, util::Rect box, float pixelHeight, util::Color color);

    // Adds the scene's canvases in their sorting order, each element in hierarchy order: images
    // (tint, opacity, fill from the left, sprite), texts, and the dimmed look of buttons that
    // cannot be clicked; all faded by their canvas groups. The UI model's pixels are those of
    // the engine's screen size, stretched here onto a framebuffer of widthPx x heightPx.
    void AddCanvases(host::Engine& engine, int widthPx, int heightPx, GlTextureCache& textures);

    // Draws and forgets what was added; adds its cost to `stats`.
    void Flush(GlShader& shader, int widthPx, int heightPx, DrawStats& stats);

  private:
    void Quad(util::Rect pixels, util::Rect uv, util::Color color, Sampling sampling,
              GLuint texture);

    const GlyphAtlas& atlas_;
    const GLuint white_;
    VertexRuns runs_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
};

}  // namespace sdl
