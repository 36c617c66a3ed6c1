// Writes a loaded scene or prefab file back as scene data after an authoring tool changed its
// objects. It does not write the objects out from scratch: it keeps the file's own document and
// changes only what changed, so comments, key order, references and everything else the file
// says stay as they were:
// - objects made since the load are added to their parent's "children" (a copy of a prefab as
//   {"prefab": path} with its pose; an empty object with its name, pose and children);
// - objects of the file that were destroyed lose their entries;
// - fields that changed on a component of the file are written into its "fields" (references
//   to objects as {"ref": id}, giving the target an id when it has none; to a prefab's root as
//   {"prefab": path}).
// What it cannot say in scene data is an error and nothing is written: a component added to a
// new empty object, a changed reference to a component, removing an object that a prefab
// brought along.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/engine.h"
#include "host/core/object.h"
#include "host/core/scene_loader.h"

namespace host {

class SceneWriter {
  public:
    // Right after `loader` built `scene` from `doc` (the same text, read keeping key order) and
    // before anything changes: records what the file made.
    SceneWriter(Engine& engine, Scene& scene, const SceneLoader& loader,
                nlohmann::ordered_json doc);

    // The document as the objects now stand; false with `errors` when something cannot be
    // written.
    bool Write(nlohmann::ordered_json& out, std::vector<std::string>& errors);

    // Scene data as text in the content folder's layout: two-space indents, and a list or
    // object that fits on its line (100 columns) written on one line.
    static std::string Format(const nlohmann::ordered_json& doc);

  private:
    struct Known {
        Ref<SceneObject> object;
        Ref<SceneObject> parent;  // at the load; empty for a root
        std::string name;
        bool hasEntry;
    };
    struct ComponentEntry {
        Ref<Component> component;
        nlohmann::json::json_pointer where;
        std::vector<nlohmann::json> fieldsBefore;
    };

    bool IsKnown(const SceneObject& o) const;
    const nlohmann::json::json_pointer* EntryOf(const SceneObject& o) const;
    // The id to refer to `o` by, given to its entry (or to the new object) when it has none.
    bool IdOf(SceneObject& o, long long& id, std::string& err);
    nlohmann::ordered_json RefTo(SceneObject* target, std::string& err);
    void WriteFields(std::vector<std::string>& errors);
    nlohmann::ordered_json Emit(SceneObject& o, std::vector<std::string>& errors);
    nlohmann::ordered_json NewEntry(SceneObject& o, std::vector<std::string>& errors);
    std::vector<nlohmann::ordered_json> ChildEntries(SceneObject& o,
                                                     std::vector<std::string>& errors);

    Engine& engine_;
    Scene& scene_;
    nlohmann::ordered_json doc_;
    bool isScene_;
    std::map<const SceneObject*, Known> known_;
    std::map<const SceneObject*, nlohmann::json::json_pointer> entries_;
    std::vector<ComponentEntry> components_;
    std::map<const SceneObject*, long long> newIds_;
    long long lastId_ = 0;
};

}  // namespace host
