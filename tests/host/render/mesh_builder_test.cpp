/*
 * Checks generated meshes by measuring them rather than by comparing vertex lists. Solids go into
 * a builder, ApplyTo hands them to a mesh and leaves the builder empty, and the shared mesh checks
 * then look at form, size and closedness. The volume that the closedness check returns is compared
 * with one worked out by formula. The triangulator is also tested alone, by counting its triangles
 * and summing their areas.
 */
#include "host/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "host/render/mesh_checks.h"
#include "host/render/polygon_triangulator.h"

namespace {

using host::MeshBuilder;
using util::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

struct SolidCase {
    std::string name;
    std::function<void(MeshBuilder&)> build;
    Vec3 size;
    Vec3 center;
    float volume;     // expected enclosed volume
    float tolerance;  // relative, for the volume of curved solids
};

// Normals of a convex solid point away from its centre.
void ExpectOutward(const host::Mesh& mesh, Vec3 center, const std::string& what) {
    // Works only for convex solids, where the line from the centre to a surface point never runs
    // against that point's outward normal. The small negative limit leaves room for rounding.
    int inward = 0;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        if (Vec3::Dot(mesh.normals[i], mesh.positions[i] - center) < -1e-5f) ++inward;
    }
    EXPECT_EQ(inward, 0) << what;
}

TEST(MeshBuilderTest, SolidsHaveTheirSizeOutwardNormalsAndAClosedSurface) {
    const Vec3 c = {1, -2, 0.5f};
    const float r = 0.1f;
    // The inner box, its six faces pushed out by r, twelve quarter cylinders and eight sphere
    // corners.
    const float a = 1 - 2 * r, b = 2 - 2 * r, d = 3 - 2 * r;
    // The twelve quarter cylinders make three full ones, with lengths a, b and d. With edges 0.8,
    // 1.8 and 2.8 the terms are 4.032 + 1.744 + 0.170 + 0.004, about 5.95, slightly less than the
    // 6 of the sharp box.
    const float roundedVolume = a * b * d + 2 * r * (a * b + b * d + a * d) +
                                kPi * r * r * (a + b + d) + 4.0f / 3 * kPi * r * r * r;
    // Flat facets enclose a little less than the curved shape, hence the looser tolerances: a
    // 64-sided polygon with its corners on the circle covers about 99.84% of it. Inside the
    // lambdas b is the builder and hides the edge length b above.
    const SolidCase cases[] = {
        {"box",
         [&](MeshBuilder& b) {
             b.AddBox({1, 2, 3}, c);
         },
         {1, 2, 3},
         c,
         6,
         1e-4f},
        {"rounded box",
         [&](MeshBuilder& b) {
             b.AddRoundedBox({1, 2, 3}, r, 8, c);
         },
         {1, 2, 3},
         c,
         roundedVolume,
         2e-3f},
        {"cylinder",
         [&](MeshBuilder& b) { b.AddCylinder(0.5f, 0.5f, 2, 64, c); },
         {1, 2, 1},
         c,
         kPi * 0.25f * 2,
         5e-3f},
        {"cone",
         [&](MeshBuilder& b) { b.AddCylinder(0.5f, 0, 3, 64, c); },
         {1, 3, 1},
         c,
         kPi * 0.25f * 3 / 3,
         5e-3f},
        {"frustum",
         [&](MeshBuilder& b) { b.AddCylinder(1, 0.5f, 1, 64, c); },
         {2, 1, 2},
         c,
         kPi * (1 + 0.5f + 0.25f) / 3,
         5e-3f},
        {"sphere",
         [&](MeshBuilder& b) { b.AddSphere(0.5f, 48, 24, c); },
         {1, 1, 1},
         c,
         4.0f / 3 * kPi * 0.125f,
         1e-2f},
    };
    for (const SolidCase& solid : cases) {
        MeshBuilder builder;
        solid.build(builder);
        host::Mesh mesh;
        builder.ApplyTo(mesh);
        mesh_checks::ExpectWellFormed(mesh, solid.name);
        mesh_checks::ExpectSize(mesh, solid.size, solid.name);
        EXPECT_NEAR(mesh.bounds.center.x, solid.center.x, 1e-4f) << solid.name;
        EXPECT_NEAR(mesh.bounds.center.y, solid.center.y, 1e-4f) << solid.name;
        EXPECT_NEAR(mesh.bounds.center.z, solid.center.z, 1e-4f) << solid.name;
        ExpectOutward(mesh, solid.center, solid.name);
        const float volume = mesh_checks::ExpectClosed(mesh, solid.name);
        // The tolerance is relative, so it is scaled by the expected volume to get an absolute
        // limit.
        EXPECT_NEAR(volume, solid.volume, solid.volume * solid.tolerance) << solid.name;
        EXPECT_EQ(builder.vertexCount(), 0u) << solid.name << ": the builder is left empty";
    }
}

TEST(MeshBuilderTest, PlaneFacesUpWithTextureAcrossIt) {
    MeshBuilder builder;
    builder.AddPlane({2, 4});
    host::Mesh mesh;
    builder.ApplyTo(mesh);
    mesh_checks::ExpectWellFormed(mesh, "plane");
    mesh_checks::ExpectSize(mesh, {2, 0, 4}, "plane");
    for (const Vec3& n : mesh.normals)
        EXPECT_EQ(n.y, 1);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        // Maps the plane's extent to 0 to 1: x runs from -1 to 1, so -1 / 2 + 0.5 = 0 and 1 / 2 +
        // 0.5 = 1. The next line does the same for z, from -2 to 2.
        EXPECT_FLOAT_EQ(mesh.uvs[i].x, mesh.positions[i].x / 2 + 0.5f);
        EXPECT_FLOAT_EQ(mesh.uvs[i].y, mesh.positions[i].z / 4 + 0.5f);
    }
}

TEST(MeshBuilderTest, ExtrusionOfConcaveAndOverlappingOutlinesIsClosedEitherWinding) {
    // An L (concave, with a point on a straight edge) given clockwise, and a square overlapping
    // it given counter-clockwise.
    const host::Outline ell = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0.5f}, {2, 0}};
    const host::Outline square = {{1.5f, 1.5f}, {2.5f, 1.5f}, {2.5f, 2.5f}, {1.5f, 2.5f}};
    // A negative area proves that the L really is clockwise, so the test does cover both windings.
    ASSERT_LT(host::PolygonTriangulator::SignedArea(ell), 0);
    MeshBuilder builder;
    builder.AddExtrusion({ell, square}, 0.5f, {0, 0, 1});
    host::Mesh mesh;
    builder.ApplyTo(mesh);
    mesh_checks::ExpectWellFormed(mesh, "extrusion");
    mesh_checks::ExpectSize(mesh, {2.5f, 2.5f, 0.5f}, "extrusion");
    EXPECT_NEAR(mesh.bounds.center.z, 1, 1e-6f);
    // Each prism is closed on its own, so the volumes add: (3 + 1) x 0.5.
    EXPECT_NEAR(mesh_checks::ExpectClosed(mesh, "extrusion"), 2.0f, 1e-4f);
}

TEST(PolygonTriangulatorTest, CoversTheAreaOfConcaveOutlines) {
    // A star (five reflex points) and a comb (deep notches).
    host::Outline star;
    // Even steps are the tips at radius 1 and odd steps the notches at 0.4. The angle grows from
    // straight up, so the outline is counter-clockwise.
    for (int k = 0; k < 10; ++k) {
        const float angle = kPi / 2 + 2 * kPi * static_cast<float>(k) / 10;
        const float radius = k % 2 == 0 ? 1.0f : 0.4f;
        star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    const host::Outline comb = {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                                {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    for (const host::Outline& outline : {star, comb}) {
        const std::vector<uint32_t> triangles = host::PolygonTriangulator::Triangulate(outline);
        // A simple polygon of n points splits into n - 2 triangles: 8 for the star's 10 points and
        // 10 for the comb's 12.
        ASSERT_EQ(triangles.size(), (outline.size() - 2) * 3);
        float area = 0;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const float part = host::PolygonTriangulator::SignedArea(
                {outline[triangles[t]], outline[triangles[t + 1]], outline[triangles[t + 2]]});
            EXPECT_GT(part, 0) << "every triangle counter-clockwise";
            area += part;
        }
        // With every part positive, a sum equal to the outline's area (11 for the comb) rules out
        // a gap or an overlap that changes the total.
        EXPECT_NEAR(area, host::PolygonTriangulator::SignedArea(outline), 1e-4f);
    }
    // Two points enclose no area, so the result is empty.
    EXPECT_TRUE(host::PolygonTriangulator::Triangulate({{0, 0}, {1, 1}}).empty());
}

TEST(MeshBuilderTest, TransformTurnsOnlyTheLaterSolids) {
    MeshBuilder builder;
    builder.AddBox({1, 1, 1});
    // The count before the coin is the index of its first vertex; Transform starts there and
    // leaves the box where it is.
    const size_t first = builder.vertexCount();
    // A coin: upright along y, laid to face along z, moved forward.
    builder.AddCylinder(1, 1, 0.2f, 32).Transform(first, util::Quat::Euler(90, 0, 0), {0, 0, 5});
    host::Mesh mesh;
    builder.ApplyTo(mesh);
    mesh_checks::ExpectWellFormed(mesh, "coin");
    mesh_checks::ExpectClosed(mesh, "coin");
    // The coin is 0.2 thick and centred on z = 5, so it ends at 5.1. The lowest z, -0.5, still
    // comes from the unmoved box.
    EXPECT_NEAR(mesh.bounds.max().z, 5.1f, 1e-4f);
    EXPECT_NEAR(mesh.bounds.max().y, 1.0f, 1e-4f);
    EXPECT_NEAR(mesh.bounds.min().z, -0.5f, 1e-4f);

    // Scaled, turned a quarter about y and moved: a 1 x 2 x 3 box becomes 6 x 4 x 2 at (10, 0, 0).
    builder.AddBox({1, 2, 3}).Transform(0, util::Quat::Euler(0, 90, 0), {10, 0, 0}, 2);
    // The first ApplyTo emptied the builder, so a start of 0 touches only the new box. The mesh is
    // reused, and its size shows that the coin is gone.
    builder.ApplyTo(mesh);
    mesh_checks::ExpectWellFormed(mesh, "placed box");
    mesh_checks::ExpectSize(mesh, {6, 4, 2}, "placed box");
    EXPECT_NEAR(mesh.bounds.center.x, 10, 1e-4f);
    // Doubling each edge multiplies the volume by eight: 6 x 8 = 48.
    EXPECT_NEAR(mesh_checks::ExpectClosed(mesh, "placed box"), 48, 1e-3f);
}

}  // namespace
