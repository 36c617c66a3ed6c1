// The props of the environments, each kind gathered into one mesh: every lamp of the city street
// is one mesh, every tree crown of the park another. A scene then holds a handful of objects for
// hundreds of props (they never move and nothing touches them), and a renderer draws each kind at
// once. The layouts are fixed (the same on every run) and span z -20 to 280 beside a road 7 m
// wide centred on x 0.
#pragma once

#include <string_view>
#include <vector>

#include "host/render/mesh_builder.h"

class EnvironmentMeshes {
  public:
    // "meshes/city_lamps", "meshes/park_trees_crowns", ...
    static std::vector<std::string_view> Names();
    // Adds the props of that name; false for a name not listed.
    static bool Build(std::string_view name, host::MeshBuilder& builder);

    // The single props, built at the origin standing on y 0 (also meshes of their own).
    static void TreeTrunk(host::MeshBuilder& b);
    static void TreeCrown(host::MeshBuilder& b);
    static void PineCrown(host::MeshBuilder& b);
    static void Bush(host::MeshBuilder& b);
    // 1.6 m long along x, its back at +z.
    static void Bench(host::MeshBuilder& b);
    // 4 m tall, its arm reaching towards -x.
    static void Lamp(host::MeshBuilder& b);
    // A body with a roof slab in a unit box on its foot.
    static void House(host::MeshBuilder& b);
};
