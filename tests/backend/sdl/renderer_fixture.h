// A small world for renderer tests: a hidden GL window, a renderer, an engine whose screen is the
// window, a main camera at (0, 1, -10) looking down +z, and helpers for boxes and pixels. Set
// VIRALRUSH_RENDER_PNG_DIR to a folder to get a PNG of every frame a test draws, to look at.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/gl_renderer.h"
#include "backend/sdl/gl_test_context.h"
#include "host/core/engine.h"
#include "host/render/camera.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "util/math.h"

namespace host {
class SceneObject;
}  // namespace host

namespace testing_support {

// A unit cube centred on the origin, wound counter-clockwise seen from outside.
std::shared_ptr<host::Mesh> MakeBoxMesh();

struct Rgba {
    int r, g, b, a;
};

class RendererTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 160;

    RendererTest();
    void SetUp() override;

    // A box of `color` at `position`, `scale` big, on a new object (of a shared material made
    // per colour unless `material` is given).
    host::SceneObject* Box(util::Vec3 position, util::Vec3 scale, util::Color color,
                           std::shared_ptr<host::Material> material = nullptr);
    void Draw();
    // The pixel x from the left, y from the top of the last frame drawn.
    Rgba Pixel(int x, int y) const;

    GlTestContext gl_{kWidth, kHeight};
    std::unique_ptr<sdl::GlRenderer> renderer_;
    host::Engine engine_;
    host::Camera* camera_ = nullptr;
    std::shared_ptr<host::Mesh> box_ = MakeBoxMesh();
    std::vector<uint8_t> pixels_;
};

// Within `tolerance` on each colour channel.
::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance);
Rgba ToRgba(util::Color c);

}  // namespace testing_support
