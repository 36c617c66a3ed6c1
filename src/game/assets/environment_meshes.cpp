/*
 * Builds the scenery beside the road as named meshes, each made of simple boxes, cylinders and
 * spheres. Build looks a name up in the table of Entries and runs its layout function, which sets
 * copies of a prop along the road through Place or adds boxes directly. Layouts that vary draw
 * their numbers from a Scatter with a fixed seed. Trunks and crowns, or the two building colours,
 * are separate meshes that must line up, so their layouts have to draw the same numbers in the
 * same order.
 */
#include "game/assets/environment_meshes.h"

#include <cstdint>
#include <functional>

namespace {

using host::MeshBuilder;
using util::Vec3;

// A small fixed sequence of numbers, so that the layouts are the same on every run and machine.
class Scatter {
  public:
    explicit Scatter(uint32_t seed) : state_(seed) {}
    float Next() {
        // A linear congruential step; the unsigned arithmetic wraps at 32 bits by definition.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits and keeps 24, which a float holds exactly, so the result is at
        // least 0 and below 1. A state of 0x80000000 gives 0.5.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
    float Side() { return Next() < 0.5f ? -1.0f : 1.0f; }

  private:
    uint32_t state_;
};

// Adds a prop built at the origin, scaled, turned about y and set down at `at`.
void Place(MeshBuilder& b, void (*prop)(MeshBuilder&), Vec3 at, float turnDegrees = 0,
           float scale = 1) {
    // Only vertices from here on are transformed, so props already in the builder stay where they
    // are.
    const size_t first = b.vertexCount();
    prop(b);
    b.Transform(first, util::Quat::Euler(0, turnDegrees, 0), at, scale);
}

// Lamps every 16 m on both sides of the city road, their arms over it.
void CityLamps(MeshBuilder& b) {
    for (int i = 0; i < 19; ++i) {
        const float z = -8 + 16 * static_cast<float>(i);
        Place(b, EnvironmentMeshes::Lamp, {4.4f, -0.15f, z});
        // The lamp's arm points towards -x, which is over the road from the right side; the left
        // side needs the half turn.
        Place(b, EnvironmentMeshes::Lamp, {-4.4f, -0.15f, z}, 180);
    }
}

// Street trees between the lamps.
void CityTrees(MeshBuilder& b, void (*part)(MeshBuilder&)) {
    // Made anew in each call, so the trunk and the crown of a tree get the same turn although they
    // go into different meshes.
    Scatter turn(3);
    for (int i = 0; i < 18; ++i) {
        const float z = 16 * static_cast<float>(i);
        for (const float side : {-1.0f, 1.0f})
            Place(b, part, {side * 7.6f, -0.1f, z}, turn.Range(0, 360), 0.9f);
    }
}

// Blocks of buildings behind the sidewalks, in two colours: `colour` 0 or 1 takes every block
// of that colour of the one fixed row.
void CityBuildings(MeshBuilder& b, int colour) {
    for (const float side : {-1.0f, 1.0f}) {
        // The seed depends on the side but not on the colour: both colour meshes walk the same row
        // and fill each other's gaps.
        Scatter s(side < 0 ? 11 : 12);
        for (float z = -20; z < 280;) {
            const float w = s.Range(6, 9), h = s.Range(8, 22), d = s.Range(6, 10);
            // Adding half the depth keeps the front between 9.5 and 11 m from the middle of the
            // road, however deep the block is. With d = 8 and an offset of 1 the centre is at 14.5
            // and the front at 10.5.
            const float x = side * (9.5f + d / 2 + s.Range(0, 1.5f));
            const int c = s.Next() < 0.5f ? 0 : 1;
            // Tested only after the block's numbers are drawn, and z moves on for skipped blocks
            // too; leaving early would shift the rest of the row.
            if (c == colour) b.AddBox({d, h, w}, {x, -0.45f + h / 2, z + w / 2});
            z += w + s.Range(0.6f, 2.5f);
        }
    }
}

// Park trees and pines scattered over the lawns, away from the pond.
void ParkTrees(MeshBuilder& b, void (*part)(MeshBuilder&), bool pines) {
    Scatter s(7);
    for (int i = 0; i < 46; ++i) {
        const float x = s.Side() * s.Range(6.5f, 24), z = s.Range(-15, 275);
        const float size = s.Range(0.9f, 1.5f), turn = s.Range(0, 360);
        const bool pine = s.Next() < 0.35f;
        // Skips come after all the draws for this tree, so the later trees keep their places in
        // each of the three meshes.
        if (x > -20 && x < -8 && z > 40 && z < 80) continue;
        // Trunks are taken for both kinds of tree, whatever `pines` says; crowns only for their
        // own kind.
        if (pine != pines && part != EnvironmentMeshes::TreeTrunk) continue;
        Place(b, part, {x, -0.45f, z}, turn, size);
    }
}

void ParkBushes(MeshBuilder& b) {
    Scatter s(8);
    for (int i = 0; i < 30; ++i) {
        const float x = s.Side() * s.Range(4.3f, 6), z = s.Range(-15, 275);
        const float size = s.Range(0.7f, 1.2f), turn = s.Range(0, 360);
        Place(b, EnvironmentMeshes::Bush, {x, -0.45f, z}, turn, size);
    }
}

// Benches facing the road every 24 m on both sides.
void ParkBenches(MeshBuilder& b) {
    for (int i = 0; i < 12; ++i) {
        const float z = 6 + 24 * static_cast<float>(i);
        Place(b, EnvironmentMeshes::Bench, {4.6f, -0.45f, z}, 90);
        Place(b, EnvironmentMeshes::Bench, {-4.6f, -0.45f, z}, -90);
    }
}

void ParkLamps(MeshBuilder& b) {
    for (int i = 0; i < 12; ++i) {
        // Starts 12 m after the first bench with the same 24 m spacing, so each lamp stands midway
        // between two benches or just past the last.
        const float z = 18 + 24 * static_cast<float>(i);
        Place(b, EnvironmentMeshes::Lamp, {4.2f, -0.15f, z});
        Place(b, EnvironmentMeshes::Lamp, {-4.2f, -0.15f, z}, 180);
    }
}

void ParkHouses(MeshBuilder& b) {
    Scatter s(9);
    for (int i = 0; i < 5; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float x = side * s.Range(20, 26), z = 30 + 55 * static_cast<float>(i);
        b.AddBox({7, 4.5f, 6}, {x, -0.45f + 2.25f, z});
        // The roof slab is 0.5 thick and centred 4.75 above the ground, so it rests exactly on the
        // walls, which are 4.5 high.
        b.AddBox({7.7f, 0.5f, 6.6f}, {x, -0.45f + 4.75f, z});
    }
}

struct Entry {
    // Views of string literals, so the names that Names returns stay valid for the whole run.
    std::string_view name;
    std::function<void(MeshBuilder&)> build;
};

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"meshes/city_lamps", CityLamps},
        {"meshes/city_trees_trunks",
         [](MeshBuilder& b) { CityTrees(b, EnvironmentMeshes::TreeTrunk); }},
        {"meshes/city_trees_crowns",
         [](MeshBuilder& b) { CityTrees(b, EnvironmentMeshes::TreeCrown); }},
        {"meshes/city_buildings_a", [](MeshBuilder& b) { CityBuildings(b, 0); }},
        {"meshes/city_buildings_b", [](MeshBuilder& b) { CityBuildings(b, 1); }},
        {"meshes/park_trees_trunks",
         [](MeshBuilder& b) { ParkTrees(b, EnvironmentMeshes::TreeTrunk, false); }},
        {"meshes/park_trees_crowns",
         [](MeshBuilder& b) { ParkTrees(b, EnvironmentMeshes::TreeCrown, false); }},
        {"meshes/park_trees_pines",
         [](MeshBuilder& b) { ParkTrees(b, EnvironmentMeshes::PineCrown, true); }},
        {"meshes/park_bushes", ParkBushes},
        {"meshes/park_benches", ParkBenches},
        {"meshes/park_lamps", ParkLamps},
        {"meshes/park_houses", ParkHouses},
    };
    return entries;
}

}  // namespace

std::vector<std::string_view> EnvironmentMeshes::Names() {
    std::vector<std::string_view> names;
    for (const Entry& entry : Entries())
        names.push_back(entry.name);
    return names;
}

// Appends to whatever the builder already holds. An unknown name gives false and leaves the
// builder untouched.
bool EnvironmentMeshes::Build(std::string_view name, MeshBuilder& builder) {
    for (const Entry& entry : Entries()) {
        if (entry.name != name) continue;
        entry.build(builder);
        return true;
    }
    return false;
}

void EnvironmentMeshes::TreeTrunk(MeshBuilder& b) {
    b.AddCylinder(0.16f, 0.11f, 1.4f, 10, {0, 0.7f, 0});
}

// The spheres reach below the trunk's top at 1.4, the largest down to 1.25, so no gap shows
// between the two meshes.
void EnvironmentMeshes::TreeCrown(MeshBuilder& b) {
    b.AddSphere(0.75f, 10, 6, {0, 2.0f, 0});
    b.AddSphere(0.55f, 8, 5, {0.45f, 1.75f, 0.15f});
    b.AddSphere(0.5f, 8, 5, {-0.4f, 1.8f, -0.2f});
}

void EnvironmentMeshes::PineCrown(MeshBuilder& b) {
    b.AddCylinder(0.85f, 0.2f, 1.1f, 12, {0, 1.5f, 0});
    b.AddCylinder(0.65f, 0.12f, 1.0f, 12, {0, 2.2f, 0});
    b.AddCylinder(0.45f, 0, 0.9f, 12, {0, 2.85f, 0});
}

void EnvironmentMeshes::Bush(MeshBuilder& b) {
    b.AddSphere(0.5f, 8, 5, {0, 0.4f, 0});
    b.AddSphere(0.38f, 7, 4, {0.45f, 0.32f, 0.1f});
    b.AddSphere(0.35f, 7, 4, {-0.42f, 0.3f, -0.05f});
}

// The back is on the +z side, which the turns in ParkBenches put away from the road.
void EnvironmentMeshes::Bench(MeshBuilder& b) {
    b.AddBox({1.6f, 0.08f, 0.45f}, {0, 0.45f, 0});
    b.AddBox({1.6f, 0.35f, 0.06f}, {0, 0.75f, 0.22f});
    for (const float x : {-0.7f, 0.7f}) {
        b.AddBox({0.08f, 0.45f, 0.4f}, {x, 0.225f, 0});
        b.AddBox({0.08f, 0.4f, 0.06f}, {x, 0.7f, 0.22f});
    }
}

void EnvironmentMeshes::Lamp(MeshBuilder& b) {
    b.AddCylinder(0.14f, 0.14f, 0.3f, 8, {0, 0.15f, 0});
    b.AddCylinder(0.07f, 0.06f, 4, 8, {0, 2, 0});
    b.AddBox({0.9f, 0.08f, 0.08f}, {-0.45f, 3.95f, 0});
    b.AddBox({0.45f, 0.16f, 0.3f}, {-0.85f, 3.85f, 0});
}

// One unit high in all, walls to 0.9 and the slab to 1, with the slab standing out 0.05 on each
// side.
void EnvironmentMeshes::House(MeshBuilder& b) {
    b.AddBox({1, 0.9f, 1}, {0, 0.45f, 0});
    b.AddBox({1.1f, 0.1f, 1.1f}, {0, 0.95f, 0});
}
