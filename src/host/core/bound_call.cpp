/*
 * Reads calls from scene data, copies them along with their object and runs them by name.
 * Reference arguments stay in the JSON as ids, and the objects they name are looked up once, at
 * load, and kept beside them in argObjects. Execute finds the component afresh on each run and
 * hands the operation an ArgumentObjects, which turns those ids back into the kept objects.
 */
#include "host/core/bound_call.h"

#include "host/core/log.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"

namespace host {

namespace {

// Answers the ids of a call's reference arguments with the objects found at load time.
class ArgumentObjects : public LoadContext {
  public:
    explicit ArgumentObjects(const BoundCall& call) : call_(call) {}
    // Returns the first entry with that id; an id that was not recorded at load gives null.
    SceneObject* ObjectById(long long id) override {
        for (const auto& [argId, object] : call_.argObjects) {
            if (argId == id) return object.get();
        }
        return nullptr;
    }

  private:
    const BoundCall& call_;
};

// Records the target of each argument shaped like {"ref": 12}. Plain values and refs that are not
// integers are skipped, to be judged when the call runs. A ref whose object cannot be found fails
// the whole read, with the entry's index, counted from 0, in the message.
bool ReadArgumentObjects(BoundCall& out, LoadContext& ctx, std::string& err) {
    for (size_t i = 0; i < out.args.size(); ++i) {
        const nlohmann::json& arg = out.args[i];
        if (!arg.is_object() || !arg.contains("ref") || !arg["ref"].is_number_integer()) continue;
        std::string component;
        bool isNull = false;
        SceneObject* object = ReadRefTarget(arg, ctx, component, isNull, err);
        if (object == nullptr) {
            err = "\"args\": entry " + std::to_string(i) + ": " + err;
            return false;
        }
        out.argObjects.emplace_back(arg["ref"].get<long long>(), object);
    }
    return true;
}

}  // namespace

// Walks the components in order and takes the first that fits. An empty component name accepts
// every type, and a component without type info is passed over.
Component* BoundCall::FindComponent() const {
    SceneObject* object = target.get();
    if (object == nullptr) return nullptr;
    for (const auto& c : object->components()) {
        const TypeInfo* type = c->typeInfo();
        if (type == nullptr) continue;
        if (!component.empty() && type->name != component) continue;
        if (type->FindOperation(operation) != nullptr) return c.get();
    }
    return nullptr;
}

std::string BoundCall::TargetTypeName() const {
    const Component* c = FindComponent();
    return c != nullptr ? c->typeInfo()->name : component;
}

bool BoundCall::Execute(std::string_view caller) const {
    const std::string what = std::string(caller) + ": '" + operation + "'";
    SceneObject* object = target.get();
    if (object == nullptr) {
        Log::Warning(what + ": the target object is gone");
        return false;
    }
    Component* c = FindComponent();
    if (c == nullptr) {
        Log::Error(what + ": no component" + (component.empty() ? "" : " '" + component + "'") +
                   " of '" + object->name() + "' has that operation");
        return false;
    }
    std::string err;
    // Needs no null check, because FindComponent returns just those components whose type has this
    // operation.
    const OperationInfo* op = c->typeInfo()->FindOperation(operation);
    // Refers to this call instead of copying it, so it must not outlive Execute.
    ArgumentObjects objects(*this);
    if (!op->call(*c, args, &objects, err)) {
        Log::Error(what + " on '" + object->name() + "' (" + c->typeInfo()->name + "): " + err);
        return false;
    }
    return true;
}

bool FieldTraits<BoundCall>::Read(BoundCall& v, const nlohmann::json& j, LoadContext& ctx,
                                  std::string& err) {
    if (!j.is_object()) {
        err = "expected a call object with \"target\" and \"operation\"";
        return false;
    }
    // Filled separately and moved into v at the end, so a failed read leaves v as it was.
    BoundCall out;
    if (!j.contains("operation") || !j["operation"].is_string()) {
        err = "\"operation\": expected the name of an operation";
        return false;
    }
    out.operation = j["operation"].get<std::string>();
    if (j.contains("component")) {
        if (!j["component"].is_string()) {
            err = "\"component\": expected a type name";
            return false;
        }
        out.component = j["component"].get<std::string>();
    }
    if (j.contains("args")) {
        if (!j["args"].is_array()) {
            err = "\"args\": expected a list";
            return false;
        }
        out.args = j["args"];
        if (!ReadArgumentObjects(out, ctx, err)) return false;
    }
    if (!j.contains("target")) {
        err = "\"target\": missing";
        return false;
    }
    if (!FieldTraits<Ref<SceneObject>>::Read(out.target, j["target"], ctx, err)) {
        err = "\"target\": " + err;
        return false;
    }
    v = std::move(out);
    return true;
}

void FieldTraits<BoundCall>::Copy(BoundCall& dst, const BoundCall& src, const RefRemap& remap) {
    dst.component = src.component;
    dst.operation = src.operation;
    dst.args = src.args;
    dst.argObjects = src.argObjects;
    // Remaps each object in place after the list is copied but keeps its id. The args are copied
    // unchanged, so an argument {"ref": 12} still finds entry 12, which now holds the remapped
    // object.
    for (auto& [id, object] : dst.argObjects)
        FieldTraits<Ref<SceneObject>>::Copy(object, object, remap);
    FieldTraits<Ref<SceneObject>>::Copy(dst.target, src.target, remap);
}

}  // namespace host
