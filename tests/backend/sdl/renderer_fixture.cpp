/*
 * Builds the world that renderer tests draw into and turns its frames into values they can
 * compare. SetUp makes the renderer and the camera, Box adds objects that share one cube mesh, and
 * Draw renders the scene and keeps the pixels read back. Pixel looks into that kept copy, so it
 * shows the last Draw and not later changes to the scene. Near and ToRgba then compare a pixel
 * with an expected colour.
 */
#include "backend/sdl/renderer_fixture.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "host/core/scene_object.h"
#include "host/platform/input.h"
#include "host/render/camera.h"
#include "host/render/mesh_renderer.h"

namespace testing_support {

std::shared_ptr<host::Mesh> MakeBoxMesh() {
    std::vector<util::Vec3> positions, normals;
    std::vector<util::Vec2> uvs;
    std::vector<uint32_t> indices;
    const util::Vec3 faces[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                 {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const util::Vec3 n : faces) {
        // The edge direction u must be perpendicular to n, so the x faces take z and the others x.
        // For n = (1, 0, 0), u is (0, 0, 1) and v comes out as (0, 1, 0).
        const util::Vec3 u = n.x != 0 ? util::Vec3{0, 0, 1} : util::Vec3{1, 0, 0};
        // In this left-handed space (u, u x n) runs counter-clockwise seen from the side n faces.
        const util::Vec3 v = util::Vec3::Cross(u, n);
        // Read before the corners are added, so it is the index of this face's first one: the
        // second face gets 4 and the triangles 4, 5, 6 and 4, 6, 7. Faces share no vertices, since
        // each corner needs its own face's normal.
        const auto base = static_cast<uint32_t>(positions.size());
        const util::Vec3 c = n * 0.5f, hu = u * 0.5f, hv = v * 0.5f;
        positions.insert(positions.end(), {c - hu - hv, c + hu - hv, c + hu + hv, c - hu + hv});
        normals.insert(normals.end(), {n, n, n, n});
        uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto mesh = std::make_shared<host::Mesh>();
    mesh->SetGeometry(positions, normals, uvs, indices);
    return mesh;
}

RendererTest::RendererTest() = default;

void RendererTest::SetUp() {
    ASSERT_TRUE(gl_.ok()) << gl_.error();
    std::string error;
    renderer_ = sdl::GlRenderer::Create(error);
    ASSERT_NE(renderer_, nullptr) << error;
    host::Input::Current().SetScreenSize(kWidth, kHeight);
    host::SceneObject* cam = engine_.scene().CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->node().SetPosition({0, 1, -10});
    camera_ = cam->AddComponent<host::Camera>();
}

// A given material wins and `color` is then ignored. The cube has sides of 1, so `scale` is also
// the box's size.
host::SceneObject* RendererTest::Box(util::Vec3 position, util::Vec3 scale, util::Color color,
                                     std::shared_ptr<host::Material> material) {
    host::SceneObject* o = engine_.scene().CreateObject("Box");
    o->node().SetPosition(position);
    o->node().SetLocalScale(scale);
    auto* r = o->AddComponent<host::MeshRenderer>();
    r->mesh = box_;
    if (!material) {
        material = std::make_shared<host::Material>();
        material->color = color;
    }
    r->SetSharedMaterial(material);
    return o;
}

void RendererTest::Draw() {
    renderer_->DrawScene(engine_, kWidth, kHeight);
    pixels_ = renderer_->ReadPixels(kWidth, kHeight);
    const char* dir = std::getenv("VIRALRUSH_RENDER_PNG_DIR");
    if (dir == nullptr) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Static, so the number keeps counting across the tests of one process and a test that draws
    // twice gets two files.
    static int frame = 0;
    const std::filesystem::path file =
        std::filesystem::path(dir) /
        (std::string(test->name()) + "_" + std::to_string(frame++) + ".png");
    stbi_write_png(file.string().c_str(), kWidth, kHeight, 4, pixels_.data(), kWidth * 4);
}

// Four bytes a pixel, rows from the top: (10, 2) starts at (2 * 120 + 10) * 4 = 1000. Before the
// first Draw the vector is empty and at() throws, but an x of 120 or more lands in a later row
// unnoticed.
Rgba RendererTest::Pixel(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return {pixels_.at(at), pixels_.at(at + 1), pixels_.at(at + 2), pixels_.at(at + 3)};
}

::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance) {
    // Alpha is left out, and a difference equal to the tolerance still passes.
    const bool ok = std::abs(actual.r - expected.r) <= tolerance &&
                    std::abs(actual.g - expected.g) <= tolerance &&
                    std::abs(actual.b - expected.b) <= tolerance;
    auto text = [](Rgba c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
               ")";
    };
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << text(actual) << " is not within " << tolerance << " of " << text(expected);
}

Rgba ToRgba(util::Color c) {
    // Adding 0.5 before the cast rounds to the nearest step: 0.5 gives 128, and 1.5 is clamped to
    // 255.
    auto byte = [](float v) { return static_cast<int>(util::Clamp01(v) * 255 + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace testing_support
