// The one place that makes the game's meshes, textures and materials. The content folder holds no
// model or image files: everything scene data names ("meshes/like_button", "materials/hand_green",
// "textures/post_cat", ...) is made by code here and put in the asset store at registration.
#pragma once

#include <string_view>
#include <vector>

class GameAssets {
  public:
    // Adds every mesh, texture and material to the global asset store. One already there under
    // the same name is kept, so the renderers that share it keep sharing it.
    static void Install();
    // The names of the assets Install adds, by kind.
    static std::vector<std::string_view> MaterialNames();
    static std::vector<std::string_view> MeshNames();
    static std::vector<std::string_view> TextureNames();
};
