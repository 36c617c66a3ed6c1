#include "game/assets/game_assets.h"

#include <memory>
#include <string>

#include "game/assets/game_meshes.h"
#include "game/assets/game_textures.h"
#include "host/core/asset.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/texture.h"
#include "util/math.h"

namespace {

struct MaterialEntry {
    std::string_view name;
    util::Color color;
    std::string_view texture;  // empty: plain colour
};

constexpr util::Color Rgb(uint32_t rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255,
            static_cast<float>((rgb >> 8) & 0xFF) / 255, static_cast<float>(rgb & 0xFF) / 255, a};
}

const MaterialEntry kMaterials[] = {
    // The like button and the digits.
    {"materials/hand_green", Rgb(0x33CC59), {}},    // the like button of a gain (and the runner's)
    {"materials/hand_red", Rgb(0xE63333), {}},      // the like button of a loss
    {"materials/hand_outline", Rgb(0xFFFFFF), {}},  // the button's rim, second in both hand lists
    {"materials/number_blue", Rgb(0x3373F2), {}},   // digits of a count of zero or more
    {"materials/number_red", Rgb(0xE63333), {}},    // digits of a negative count
    {"materials/throw_like", Rgb(0x4FA8FF), {}},    // a thrown like
    // The track.
    {"materials/track", Rgb(0x4A4F5C), {}},
    {"materials/track_line", Rgb(0xF2F2F2), {}},
    {"materials/track_edge", Rgb(0xF25C54), {}},
    {"materials/finish_line", Rgb(0xFFFFFF), {}},
    // Gates.
    {"materials/gate_frame", Rgb(0xF5F7FA), {}},
    {"materials/gate_panel", Rgb(0x9FD4FF, 0.35f), {}},
    // Posts.
    {"materials/post_board", Rgb(0xFFFFFF), {}},
    {"materials/post_picture", Rgb(0xFFFFFF), "textures/post_sunset"},
    {"materials/post_leg", Rgb(0x2D3142), {}},
    {"materials/meter_back", Rgb(0x3A3F4B), {}},
    {"materials/meter_fill", Rgb(0xFF4F9A), {}},
    {"materials/thumbs_up", Rgb(0x2E9BFF), {}},
    {"materials/thumbs_down", Rgb(0xFF3B3B), {}},
    {"materials/viral_stamp", Rgb(0xFFFFFF), "textures/viral_stamp"},
    // The end section: the tiles in the holder's colour cycle, their doors and the end posts.
    {"materials/tile_0", Rgb(0x2E9BFF), {}},
    {"materials/tile_1", Rgb(0x7B61FF), {}},
    {"materials/tile_2", Rgb(0xFF4FA3), {}},
    {"materials/tile_3", Rgb(0xFF9F1C), {}},
    {"materials/tile_4", Rgb(0x2EC4B6), {}},
    {"materials/tile_arch", Rgb(0xFFFFFF), {}},
    {"materials/end_post", Rgb(0xFFC83D), {}},
    {"materials/coin", Rgb(0xFFC83D), {}},
    // The environments.
    {"materials/ground_city", Rgb(0xB8BCC6), {}},
    {"materials/ground_park", Rgb(0x7CC46A), {}},
    {"materials/sidewalk", Rgb(0xD9D4C7), {}},
    {"materials/building_sand", Rgb(0xF2D8A7), "textures/windows"},
    {"materials/building_blue", Rgb(0xA9C7E8), "textures/windows"},
    {"materials/building_rose", Rgb(0xE8A9A9), "textures/windows"},
    {"materials/roof", Rgb(0x6B4F4F), {}},
    {"materials/trunk", Rgb(0x8B5A2B), {}},
    {"materials/leaves", Rgb(0x4CAF50), {}},
    {"materials/pine", Rgb(0x2E7D32), {}},
    {"materials/bush", Rgb(0x66BB6A), {}},
    {"materials/bench", Rgb(0xB07B4F), {}},
    {"materials/lamp", Rgb(0x37474F), {}},
    {"materials/water", Rgb(0x4FC3F7), {}},
    // Flat fills for sprites and UI images that want one.
    {"materials/gradient_blue", Rgb(0xFFFFFF), "textures/gradient_blue"},
    {"materials/gradient_pink", Rgb(0xFFFFFF), "textures/gradient_pink"},
};

std::shared_ptr<host::Asset> MakeMaterial(std::string_view name) {
    for (const MaterialEntry& entry : kMaterials) {
        if (entry.name != name) continue;
        auto material = std::make_shared<host::Material>();
        material->name = std::string(entry.name);
        material->color = entry.color;
        if (!entry.texture.empty())
            material->mainTexture = host::AssetStore::Global().Find<host::Texture>(entry.texture);
        return material;
    }
    return nullptr;
}

}  // namespace

// Made on first request: a scene names a few dozen of these, and a test that loads none of them
// pays for none.
void GameAssets::Install() {
    host::AssetStore& store = host::AssetStore::Global();
    store.SetMaker(typeid(host::Mesh), [](std::string_view name) -> std::shared_ptr<host::Asset> {
        return GameMeshes::Make(name);
    });
    store.SetMaker(typeid(host::Texture),
                   [](std::string_view name) -> std::shared_ptr<host::Asset> {
                       return GameTextures::Make(name);
                   });
    store.SetMaker(typeid(host::Material), MakeMaterial);
}

std::vector<std::string_view> GameAssets::MaterialNames() {
    std::vector<std::string_view> names;
    for (const MaterialEntry& entry : kMaterials)
        names.push_back(entry.name);
    return names;
}

std::vector<std::string_view> GameAssets::MeshNames() {
    return GameMeshes::Names();
}

std::vector<std::string_view> GameAssets::TextureNames() {
    return GameTextures::Names();
}
