// Every mesh of the game, made by code: the glyphs (digits, minus sign, like hand), shapes that
// scene data scales into boards, tracks and frames, and the props of the environments. Sizes are
// in the mesh's own units; scene data scales them.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "host/render/mesh.h"

class GameMeshes {
  public:
    // The names in the order Install adds them ("meshes/digit_0", "meshes/like_button", ...).
    static std::vector<std::string_view> Names();
    // The mesh of that name with its geometry, or nullptr for a name not listed.
    static std::shared_ptr<host::Mesh> Make(std::string_view name);
};
