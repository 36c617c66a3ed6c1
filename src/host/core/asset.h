// Assets: shared, immutable-by-convention resources that components refer to by name (textures,
// meshes, clips, materials, controllers). Scene data names them; the asset store resolves the name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace host {

class Asset {
  public:
    virtual ~Asset() = default;
    std::string name;
};

// Named assets of the running game. Assets are made by code (procedurally) at start-up and added
// here, or made on first request by a maker registered for their type.
class AssetStore {
  public:
    using Maker = std::function<std::shared_ptr<Asset>(std::string_view name)>;

    static AssetStore& Global();

    void Add(std::type_index type, std::shared_ptr<Asset> asset);
    void SetMaker(std::type_index type, Maker maker);
    // The asset of that type and name (made on first request when a maker exists), or nullptr.
    std::shared_ptr<Asset> Find(std::type_index type, std::string_view name);
    template <class T>
    std::shared_ptr<T> Find(std::string_view name) {
        return std::dynamic_pointer_cast<T>(Find(typeid(T), name));
    }
    void Clear();

  private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>, std::less<>> assets_;
    std::map<std::type_index, Maker> makers_;
};

}  // namespace host
