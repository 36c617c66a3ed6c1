#include "backend/sdl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace sdl {

namespace {

// Clears to the sky colour and nothing more: the frame the window shows while the scene pass is
// being written.
class ClearingRenderer final : public GlRenderer {
  public:
    void DrawScene(host::Engine&, int widthPx, int heightPx) override {
        glViewport(0, 0, widthPx, heightPx);
        glClearColor(0.75f, 0.85f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stats_ = {};
    }
    void DrawOverlayRect(float, float, float, float, util::Color) override {}
    void DrawOverlayText(std::string_view, float, float, float, util::Color) override {}
    DrawStats lastFrameStats() const override { return stats_; }
    std::vector<uint8_t> ReadPixels(int widthPx, int heightPx) const override {
        const size_t rowBytes = static_cast<size_t>(widthPx) * 4;
        std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(heightPx));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<uint8_t> rows(bottomUp.size());
        for (int y = 0; y < heightPx; ++y) {
            const auto from =
                bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes) * (heightPx - 1 - y);
            std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                      rows.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y);
        }
        return rows;
    }

  private:
    DrawStats stats_;
};

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string&) {
    return std::make_unique<ClearingRenderer>();
}

}  // namespace sdl
