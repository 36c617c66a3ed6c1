// Paints in screen pixels (from the bottom-left of the framebuffer) over the 3D picture: the UI
// layer of the scene's canvases and the backend's own overlays. Everything added is drawn in the
// order it came, with one draw call per run of the same texture.
#pragma once

#include <epoxy/gl.h>

#include <optional>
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
class RectTransform;
}  // namespace host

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
    // Lines (split at '\n') centred in `box`, each centred across it, all made smaller when the
    // widest would be wider than the box; with an outline of alpha above 0, a rim around every
    // glyph a tenth of the line height thick, drawn first.
    void TextInBox(std::string_view text, util::Rect box, float pixelHeight, util::Color color,
                   util::Color outline = {0, 0, 0, 0});

    // Adds the scene's canvases in their sorting order, each element in hierarchy order: images
    // (tint, opacity, fill from the left, sprite, nine-slice by the sprite's sliceBorder), texts,
    // and the dimmed look of buttons that cannot be clicked; all faded by their canvas groups
    // and clipped to the rectangles of the RectMasks above them.
    // An element is turned about its pivot by its node's world rotation and seen straight on:
    // a turn about z rotates it, a turn about y narrows it by the cosine (a coin spinning on its
    // upright axis), a turn about x flattens it likewise. The UI model's pixels are those of the
    // engine's screen size, stretched here onto a framebuffer of widthPx x heightPx.
    void AddCanvases(host::Engine& engine, int widthPx, int heightPx, GlTextureCache& textures);

    // Draws and forgets what was added; adds its cost to `stats`.
    void Flush(GlShader& shader, int widthPx, int heightPx, DrawStats& stats);

  private:
    // Where the next quads go: p -> pivot + axes * (p - pivot), in framebuffer pixels; the
    // identity outside a turned element.
    struct Placement {
        util::Vec2 pivot{0, 0};
        float xx = 1, xy = 0, yx = 0, yy = 1;  // images of the unit x and y axes
        util::Vec2 Apply(util::Vec2 p) const;
    };
    // The element's world rotation seen straight on, about its pivot, in framebuffer pixels
    // (sx, sy: framebuffer pixels per UI model pixel across and up).
    static Placement PlacementOf(const host::RectTransform& layout, float sx, float sy);

    void Quad(util::Rect pixels, util::Rect uv, util::Color color, Sampling sampling,
              GLuint texture);
    // The image in `pixels` with corners of `border` pixels (x, y) kept and the rest stretched;
    // `uvBorder` is the same border in texture coordinates.
    void Sliced(util::Rect pixels, util::Vec2 border, util::Vec2 uvBorder, util::Color color,
                GLuint texture);

    const GlyphAtlas& atlas_;
    const GLuint white_;
    VertexRuns runs_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    Placement placement_;
    // Framebuffer pixels the next quads are cut to (before their placement), when set.
    std::optional<util::Rect> clip_;
};

}  // namespace sdl
