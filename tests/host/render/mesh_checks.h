// Checks of mesh geometry shared by the shape tests and the game's asset tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

#include "host/render/mesh.h"
#include "util/math.h"

namespace mesh_checks {

// Every index in range, normals as many as positions and of unit length, and each triangle
// counter-clockwise seen from the side its normals face. The engine's space is left-handed (x
// right, y up, z forward), so that is a cross product (b - a) x (c - a) against the normals.
inline void ExpectWellFormed(const host::Mesh& mesh, const std::string& what) {
    ASSERT_FALSE(mesh.positions.empty()) << what;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << what;
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << what;
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size()) << what;
    for (const uint32_t i : mesh.indices)
        ASSERT_LT(i, mesh.positions.size()) << what;
    for (const util::Vec3& n : mesh.normals)
        ASSERT_NEAR(n.Length(), 1.0f, 1e-4f) << what;
    int against = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const util::Vec3 face = util::Vec3::Cross(mesh.positions[b] - mesh.positions[a],
                                                  mesh.positions[c] - mesh.positions[a]);
        if (face.Length() < 1e-9f) continue;
        const util::Vec3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (util::Vec3::Dot(face, n) >= 0) ++against;
    }
    EXPECT_EQ(against, 0) << what << ": triangles wound against their normals";
}

// A closed surface: with coincident points welded, every edge a->b of a triangle is matched by
// an edge b->a of another (so no holes and one winding throughout), and the enclosed volume
// (divergence theorem, with the left-handed winding) is positive, i.e. the triangles face
// outward. Returns the volume.
inline float ExpectClosed(const host::Mesh& mesh, const std::string& what) {
    std::map<std::tuple<long, long, long>, int> ids;
    const auto id = [&](const util::Vec3& p) {
        const auto key = std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                         std::lround(p.z * 1e4f));
        return ids.emplace(key, static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    double volume = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const util::Vec3 p[3] = {mesh.positions[mesh.indices[t]],
                                 mesh.positions[mesh.indices[t + 1]],
                                 mesh.positions[mesh.indices[t + 2]]};
        const int v[3] = {id(p[0]), id(p[1]), id(p[2])};
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
        for (int e = 0; e < 3; ++e)
            ++edges[{v[e], v[(e + 1) % 3]}];
        volume -= util::Vec3::Dot(p[0], util::Vec3::Cross(p[1], p[2])) / 6.0;
    }
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) ++unmatched;
    }
    EXPECT_EQ(unmatched, 0) << what << ": open or inconsistently wound edges";
    EXPECT_GT(volume, 0) << what << ": faces point inward";
    return static_cast<float>(volume);
}

inline void ExpectSize(const host::Mesh& mesh, util::Vec3 size, const std::string& what,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(mesh.bounds.size.x, size.x, tolerance) << what;
    EXPECT_NEAR(mesh.bounds.size.y, size.y, tolerance) << what;
    EXPECT_NEAR(mesh.bounds.size.z, size.z, tolerance) << what;
}

}  // namespace mesh_checks
