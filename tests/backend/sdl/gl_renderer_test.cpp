#include "backend/sdl/gl_renderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "backend/sdl/gl_test_context.h"
#include "host/core/engine.h"

namespace {

TEST(GlRendererTest, DrawsIntoTheFramebufferItReads) {
    testing_support::GlTestContext gl(64, 48);
    ASSERT_TRUE(gl.ok()) << gl.error();
    std::string error;
    auto renderer = sdl::GlRenderer::Create(error);
    ASSERT_NE(renderer, nullptr) << error;
    host::Engine engine;
    renderer->DrawScene(engine, gl.width(), gl.height());
    const std::vector<uint8_t> pixels = renderer->ReadPixels(gl.width(), gl.height());
    ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
    // An empty scene shows the sky: the same opaque colour everywhere, not black.
    EXPECT_EQ(pixels[3], 255);
    EXPECT_GT(pixels[0] + pixels[1] + pixels[2], 0);
    EXPECT_EQ(pixels[0], pixels[pixels.size() - 4]);
}

}  // namespace
