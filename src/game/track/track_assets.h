// The named materials and meshes that the track objects' prefabs refer to. The content folder
// holds no model files: these assets are made by code and put in the asset store at registration,
// so scene data can name them ("materials/hand_green", "meshes/like_button", ...).
#pragma once

#include <string_view>
#include <vector>

class TrackAssets {
  public:
    // Adds every material and mesh to the global asset store. One already there under the same
    // name is kept, so the renderers that share it keep sharing it.
    static void Install();
    // The names of the assets Install adds, materials first.
    static std::vector<std::string_view> MaterialNames();
    static std::vector<std::string_view> MeshNames();
};
