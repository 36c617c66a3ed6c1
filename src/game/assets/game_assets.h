// The one place that makes the game's meshes, textures and materials. The content folder holds no
// model or image files: everything scene data names ("meshes/like_button", "materials/hand_green",
// "textures/post_cat", ...) is made by code here, by the asset store's makers, the first time it
// is asked for.
#pragma once

#include <string_view>
#include <vector>

class GameAssets {
  public:
    // Lets the global asset store make every mesh, texture and material listed here on its first
    // request. One already in the store under the same name is kept, so the renderers that share
    // it keep sharing it; a name not listed stays unknown (nullptr).
    static void Install();
    // The names of the assets Install adds, by kind.
    static std::vector<std::string_view> MaterialNames();
    static std::vector<std::string_view> MeshNames();
    static std::vector<std::string_view> TextureNames();
};
