// Builds objects from scene data (JSON) into a scene that is not running yet, so that a file with
// any error leaves the running game untouched. The format is documented in docs/content.md.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/engine.h"

namespace host {

class SceneLoader {
  public:
    // `file` names the source in error messages.
    SceneLoader(Engine& engine, Scene& into, std::string file);

    // {"objects": [object, ...]}: every root object, in order.
    bool LoadScene(const nlohmann::json& doc);
    // {"root": object}: the template's root object.
    SceneObject* LoadPrefab(const nlohmann::json& doc);

    const std::vector<LoadError>& errors() const { return errors_; }

    // Where in the document each object and component built from an entry of it came from (a
    // JSON pointer), for tools that write a loaded file back. Objects and components that a
    // prefab brought along have no entry here.
    const std::map<const SceneObject*, nlohmann::json::json_pointer>& objectEntries() const {
        return objectEntries_;
    }
    const std::map<const Component*, nlohmann::json::json_pointer>& componentEntries() const {
        return componentEntries_;
    }

    // How deep objects may nest in one file: a root is at depth 1. Deeper content is refused
    // with an error on the child that goes too deep (the walks over the hierarchy recurse, and
    // no real scene comes near this).
    static constexpr int kMaxDepth = 64;

  private:
    struct PendingComponent {
        Component* component;
        const nlohmann::json* data;
        std::string path;
    };

    SceneObject* BuildObject(const nlohmann::json& data, Node* parent,
                             const std::string& parentPath,
                             const nlohmann::json::json_pointer& where);
    void AddComponents(SceneObject& object, const nlohmann::json& list, const std::string& path,
                       bool fromPrefab, const nlohmann::json::json_pointer& where);
    void ReadFields();
    void Error(const std::string& path, const std::string& field, const std::string& message);

    class Context;

    Engine& engine_;
    Scene& into_;
    std::string file_;
    std::vector<LoadError> errors_;
    std::map<long long, SceneObject*> ids_;
    std::vector<PendingComponent> pending_;
    std::map<const SceneObject*, nlohmann::json::json_pointer> objectEntries_;
    std::map<const Component*, nlohmann::json::json_pointer> componentEntries_;
    int depth_ = 0;  // ancestors of the object being built
};

}  // namespace host
