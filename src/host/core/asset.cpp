/*
 * Resolves assets by type and name from one shared store, and on a miss asks the type's maker and
 * keeps the result, so later lookups share the same object.
 */
#include "host/core/asset.h"

namespace host {

AssetStore& AssetStore::Global() {
    static AssetStore store;
    return store;
}

void AssetStore::Add(std::type_index type, std::shared_ptr<Asset> asset) {
    if (!asset) return;
    // An asset already stored under this type and name is replaced.
    assets_[{type, asset->name}] = std::move(asset);
}

void AssetStore::SetMaker(std::type_index type, Maker maker) {
    makers_[type] = std::move(maker);
}

std::shared_ptr<Asset> AssetStore::Find(std::type_index type, std::string_view name) {
    const auto key = std::make_pair(type, std::string(name));
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    const auto maker = makers_.find(type);
    if (maker == makers_.end()) return nullptr;
    std::shared_ptr<Asset> made = maker->second(name);
    // A null result is not stored, so the maker is asked again next time.
    if (!made) return nullptr;
    // Makes the asset's own name agree with its key, whatever the maker set.
    made->name = std::string(name);
    assets_[key] = made;
    return made;
}

void AssetStore::Clear() {
    assets_.clear();
    makers_.clear();
}

}  // namespace host
