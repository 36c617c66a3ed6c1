/*
 * Builds a scene or prefab from a JSON document in two passes. BuildObject creates the hierarchy
 * with its ids and components and queues each block of field values; ReadFields then fills them
 * in, so a field may refer to an object that comes later in the document. Mistakes are collected
 * with their path and key while loading goes on where it can, and a load succeeds only when that
 * list is empty. The queue points into the document, which must therefore stay alive and unchanged
 * until the load returns.
 */
#include "host/core/scene_loader.h"

#include <set>

#include "host/core/registry.h"

namespace host {
namespace {

// A key that BuildObject learns to read must be added here too, or it is reported as unknown.
// "comment" is accepted and never read.
const std::set<std::string, std::less<>> kObjectKeys = {
    "id",       "name",  "tag",        "layer",    "active", "persistent", "position",
    "rotation", "scale", "components", "children", "prefab", "comment"};

// A vector refers to no other object, so an empty context is enough.
bool ReadVec3(const nlohmann::json& j, util::Vec3& out, std::string& err) {
    LoadContext none;
    return FieldTraits<util::Vec3>::Read(out, j, none, err);
}

}  // namespace

// Answers the references that field readers come across: ids from the objects this loader has
// built, prefabs through the engine.
class SceneLoader::Context : public LoadContext {
  public:
    explicit Context(SceneLoader& loader) : loader_(loader) {}
    SceneObject* ObjectById(long long id) override {
        auto it = loader_.ids_.find(id);
        // Null means that no object of this load has the id. ids_ is complete by the time fields
        // are read.
        return it == loader_.ids_.end() ? nullptr : it->second;
    }
    SceneObject* Prefab(std::string_view path, std::string& err) override {
        std::vector<LoadError> errors;
        SceneObject* root = loader_.engine_.LoadPrefab(std::string(path), errors);
        if (root == nullptr) {
            err = "prefab '" + std::string(path) + "' could not be loaded";
            // The prefab's own errors go straight to the loader's list, while err carries the one
            // line that ReadFields reports for the field.
            for (const LoadError& e : errors)
                loader_.errors_.push_back(e);
        }
        return root;
    }

  private:
    SceneLoader& loader_;
};

SceneLoader::SceneLoader(Engine& engine, Scene& into, std::string file)
    : engine_(engine), into_(into), file_(std::move(file)) {}

void SceneLoader::Error(const std::string& path, const std::string& field,
                        const std::string& message) {
    errors_.push_back({file_, path, field, message});
}

// A false result does not undo anything: objects built before or after a mistake remain in into_.
bool SceneLoader::LoadScene(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Error("", "objects", "a scene file is an object with a list \"objects\"");
        return false;
    }
    const nlohmann::json::json_pointer list("/objects");
    // A null result needs no check, since BuildObject has already recorded the error. The pointer
    // grows with each step, so the first entry is at /objects/0.
    for (size_t i = 0; i < doc["objects"].size(); ++i)
        BuildObject(doc["objects"][i], nullptr, "", list / i);
    ReadFields();
    return errors_.empty();
}

SceneObject* SceneLoader::LoadPrefab(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
        Error("", "root", "a prefab file is an object with one object \"root\"");
        return nullptr;
    }
    SceneObject* root =
        BuildObject(doc["root"], nullptr, "", nlohmann::json::json_pointer("/root"));
    ReadFields();
    // One error anywhere is enough to return null, even though the root itself was built.
    return errors_.empty() ? root : nullptr;
}

// Returns null only when no object could be made: the entry is not an object, or its prefab is
// missing or badly given. Other mistakes are recorded and the object is kept without that value.
SceneObject* SceneLoader::BuildObject(const nlohmann::json& data, Node* parent,
                                      const std::string& parentPath,
                                      const nlohmann::json::json_pointer& where) {
    if (!data.is_object()) {
        Error(parentPath, "", "an object entry must be a JSON object");
        return nullptr;
    }
    // A name that is not a text is an error on the object, which goes on as "Object".
    const auto nameEntry = data.find("name");
    const bool named = nameEntry != data.end() && nameEntry->is_string();
    const std::string name = named ? nameEntry->get<std::string>() : std::string("Object");
    // The path serves the error messages: "Lamp" under "Room" reads "Room/Lamp".
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (nameEntry != data.end() && !named) Error(path, "name", "expected a text");
    for (const auto& [key, value] : data.items()) {
        if (!kObjectKeys.contains(key)) Error(path, key, "unknown key");
    }

    // One lookup per key: each object entry is visited once, but a scene holds many.
    const auto member = [&data](const char* key) -> const nlohmann::json* {
        const auto it = data.find(key);
        return it == data.end() ? nullptr : &*it;
    };

    SceneObject* object = nullptr;
    const nlohmann::json* prefab = member("prefab");
    const bool fromPrefab = prefab != nullptr;
    if (fromPrefab) {
        if (!prefab->is_string()) {
            Error(path, "prefab", "expected a prefab path");
            return nullptr;
        }
        const std::string& prefabPath = prefab->get_ref<const std::string&>();
        std::vector<LoadError> errors;
        SceneObject* templ = engine_.LoadPrefab(prefabPath, errors);
        // Errors are taken over even when a template came back, so they still make the whole load
        // fail.
        errors_.insert(errors_.end(), errors.begin(), errors.end());
        if (templ == nullptr) {
            Error(path, "prefab", "prefab '" + prefabPath + "' could not be loaded");
            return nullptr;
        }
        object = into_.Instantiate(*templ, parent);
        // Without a name of its own the instance keeps the template's name, which the copy already
        // has.
        if (named) object->SetName(name);
    } else {
        object = into_.CreateObject(name, parent);
    }

    // Remembers where in the document the object came from, as a JSON pointer such as
    // /objects/0/children/2.
    objectEntries_[object] = where;
    // emplace keeps the first owner of an id, so when 7 is used twice, references to 7 lead to the
    // earlier object. A number written as 7.0 is not an integer here and is refused.
    if (const nlohmann::json* id = member("id")) {
        if (!id->is_number_integer()) {
            Error(path, "id", "expected an integer id");
        } else if (!ids_.emplace(id->get<long long>(), object).second) {
            Error(path, "id", "id " + std::to_string(id->get<long long>()) + " is used twice");
        }
    }
    if (const nlohmann::json* tag = member("tag")) {
        if (tag->is_string())
            object->SetTag(tag->get<std::string>());
        else
            Error(path, "tag", "expected a string");
    }
    if (const nlohmann::json* layer = member("layer")) {
        if (layer->is_number_integer())
            object->SetLayer(layer->get<int>());
        else
            Error(path, "layer", "expected an integer");
    }
    if (const nlohmann::json* active = member("active")) {
        if (active->is_boolean())
            object->SetActive(active->get<bool>());
        else
            Error(path, "active", "expected true or false");
    }
    // The mark lands on the root object, so setting it on a child entry keeps the whole tree.
    // False changes nothing and does not take back a mark already set.
    if (const nlohmann::json* persistent = member("persistent")) {
        if (!persistent->is_boolean())
            Error(path, "persistent", "expected true or false");
        else if (persistent->get<bool>())
            into_.DontDestroyOnLoad(*object);
    }
    std::string err;
    util::Vec3 v;
    // A pose key that is absent leaves what the object has, which on a prefab instance is the
    // template's pose.
    if (const nlohmann::json* position = member("position")) {
        if (ReadVec3(*position, v, err))
            object->node().SetLocalPosition(v);
        else
            Error(path, "position", err);
    }
    if (const nlohmann::json* rotation = member("rotation")) {
        if (ReadVec3(*rotation, v, err))
            object->node().SetLocalEulerAngles(v);
        else
            Error(path, "rotation", err);
    }
    if (const nlohmann::json* scale = member("scale")) {
        if (ReadVec3(*scale, v, err))
            object->node().SetLocalScale(v);
        else
            Error(path, "scale", err);
    }
    if (const nlohmann::json* components = member("components"))
        AddComponents(*object, *components, path, fromPrefab, where / "components");
    if (const nlohmann::json* children = member("children")) {
        // The top entries are at depth 0. With a limit of 3, objects at depths 0, 1 and 2 are
        // built, and children listed at depth 2 are refused. An empty list is accepted at any
        // depth.
        if (!children->is_array()) {
            Error(path, "children", "expected a list of objects");
        } else if (!children->empty() && depth_ + 1 >= kMaxDepth) {
            Error(path, "children",
                  "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        } else {
            // Raised only around the recursion, so siblings are all built at the same depth.
            ++depth_;
            // On a prefab instance these entries become new objects beside the template's
            // children; they are not matched to them by name.
            for (size_t i = 0; i < children->size(); ++i)
                BuildObject((*children)[i], &object->node(), path, where / "children" / i);
            --depth_;
        }
    }
    return object;
}

void SceneLoader::AddComponents(SceneObject& object, const nlohmann::json& list,
                                const std::string& path, bool fromPrefab,
                                const nlohmann::json::json_pointer& where) {
    if (!list.is_array()) {
        Error(path, "components", "expected a list of components");
        return;
    }
    // Each component can be matched by one entry only. If the template has two of a type, the
    // first entry changes the first, the second changes the second, and a third entry adds a new
    // one.
    std::set<const Component*> overridden;
    for (size_t index = 0; index < list.size(); ++index) {
        const nlohmann::json& entry = list[index];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Error(path, "components", "a component entry needs a \"type\" name");
            // A bad entry is skipped and the rest of the list is still read, so one load can
            // report several mistakes.
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        for (const auto& [key, value] : entry.items()) {
            // Errors about a component add its type to the object's path, as in "Room/Lamp:Light".
            if (key != "type" && key != "enabled" && key != "fields" && key != "comment") {
                Error(path + ":" + typeName, key, "unknown key");
            }
        }
        const TypeInfo* type = Registry::Global().Find(typeName);
        if (type == nullptr) {
            Error(path, typeName, "unknown component type '" + typeName + "'");
            continue;
        }
        Component* component = nullptr;
        // On a prefab instance an entry of a type the template already has changes that one.
        if (fromPrefab) {
            for (const auto& c : object.components()) {
                // Compares the exact registered type, so a component of a derived type is not
                // taken for its base.
                if (c->typeInfo() == type && !overridden.contains(c.get())) {
                    component = c.get();
                    break;
                }
            }
        }
        // Also reached on a prefab instance when the template has no unmatched component of this
        // type.
        if (component == nullptr) component = Registry::Global().AddTo(object, *type);
        // Recording a component that was just added keeps a later entry of the same type from
        // changing it instead of adding another.
        overridden.insert(component);
        componentEntries_[component] = where / index;
        if (entry.contains("enabled")) {
            if (entry["enabled"].is_boolean())
                component->SetEnabled(entry["enabled"].get<bool>());
            else
                Error(path + ":" + typeName, "enabled", "expected true or false");
        }
        if (entry.contains("fields")) {
            if (entry["fields"].is_object()) {
                // Stores the address of the JSON block, not a copy, and leaves the values unread
                // until all objects exist.
                pending_.push_back({component, &entry["fields"], path + ":" + typeName});
            } else {
                Error(path + ":" + typeName, "fields", "expected an object of field values");
            }
        }
    }
}

// Must run after the whole hierarchy is built, because ObjectById finds only ids that BuildObject
// has entered.
void SceneLoader::ReadFields() {
    Context ctx(*this);
    for (const PendingComponent& p : pending_) {
        const TypeInfo* type = p.component->typeInfo();
        // A JSON object lists its keys in sorted order, so fields are read alphabetically and not
        // as written in the document.
        for (const auto& [key, value] : p.data->items()) {
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                Error(p.path, key, "unknown field of " + type->name);
                continue;
            }
            std::string err;
            // A reader may fail without giving a reason; the message then names the type that was
            // expected. The remaining fields are still read.
            if (!field->read(*p.component, value, ctx, err)) {
                Error(p.path, key, err.empty() ? "cannot read a " + field->typeName : err);
            }
        }
    }
    // The entries point into the document, which the caller may free once the load is over.
    pending_.clear();
}

}  // namespace host
