#include "backend/sdl/gl_renderer.h"

#include <epoxy/gl.h>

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
        std::vector<uint8_t> rows(static_cast<size_t>(widthPx) * static_cast<size_t>(heightPx) * 4);
        glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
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
