// The desktop backend's renderer: draws the engine's render and UI models with OpenGL ES 3.0-level
// shaders (through libepoxy, so a desktop GL 3.3 core context serves as well). It owns every GL
// object it makes; meshes and textures of the model are uploaded on first use and again when
// their version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/sdl/draw_stats.h"
#include "util/math.h"

namespace host {
class Engine;
}

namespace sdl {

class GlRenderer {
  public:
    // Needs the window's GL context to be current. nullptr, with the reason in `error`, when the
    // context lacks what the shaders need.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    virtual ~GlRenderer() = default;

    // Draws the running scene as its main camera sees it, then the UI layer on top, into the
    // current framebuffer of widthPx x heightPx pixels.
    virtual void DrawScene(host::Engine& engine, int widthPx, int heightPx) = 0;
    // The backend's own overlays (advert card, rating panel, banner strip), drawn after
    // DrawScene: rectangles and text in pixels from the bottom-left of the framebuffer.
    virtual void DrawOverlayRect(float x, float y, float width, float height,
                                 util::Color color) = 0;
    virtual void DrawOverlayText(std::string_view text, float x, float y, float pixelHeight,
                                 util::Color color) = 0;
    // What the last DrawScene and the overlays after it cost.
    virtual DrawStats lastFrameStats() const = 0;
    // The current framebuffer as RGBA rows from the top (for screenshots).
    virtual std::vector<uint8_t> ReadPixels(int widthPx, int heightPx) const = 0;
};

}  // namespace sdl
