#include "game/track/track_assets.h"

#include <memory>
#include <string>

#include "host/core/asset.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "util/math.h"

namespace {

struct MaterialEntry {
    std::string_view name;
    util::Color color;
};

struct MeshEntry {
    std::string_view name;
    util::Vec3 size;  // bounds size in the mesh's own units, centred on its origin
};

const MaterialEntry kMaterials[] = {
    {"materials/hand_green", {0.2f, 0.8f, 0.35f}},    // the like button of a gain
    {"materials/hand_red", {0.9f, 0.2f, 0.2f}},       // the like button of a loss
    {"materials/hand_outline", {1, 1, 1}},            // the button's rim, on both hands
    {"materials/number_blue", {0.2f, 0.45f, 0.95f}},  // digits of a count of zero or more
    {"materials/number_red", {0.9f, 0.2f, 0.2f}},     // digits of a negative count
};

const MeshEntry kMeshes[] = {
    {"meshes/like_button", {1.2f, 1.2f, 0.3f}},
    {"meshes/minus", {0.5f, 0.15f, 0.2f}},
};

}  // namespace

void TrackAssets::Install() {
    host::AssetStore& store = host::AssetStore::Global();
    for (const MaterialEntry& entry : kMaterials) {
        if (store.Find<host::Material>(entry.name) != nullptr) continue;
        auto material = std::make_shared<host::Material>();
        material->name = std::string(entry.name);
        material->color = entry.color;
        store.Add(typeid(host::Material), material);
    }
    for (const MeshEntry& entry : kMeshes) {
        if (store.Find<host::Mesh>(entry.name) != nullptr) continue;
        auto mesh = std::make_shared<host::Mesh>();
        mesh->name = std::string(entry.name);
        mesh->bounds.size = entry.size;
        store.Add(typeid(host::Mesh), mesh);
    }
}

std::vector<std::string_view> TrackAssets::MaterialNames() {
    std::vector<std::string_view> names;
    for (const MaterialEntry& entry : kMaterials)
        names.push_back(entry.name);
    return names;
}

std::vector<std::string_view> TrackAssets::MeshNames() {
    std::vector<std::string_view> names;
    for (const MeshEntry& entry : kMeshes)
        names.push_back(entry.name);
    return names;
}
