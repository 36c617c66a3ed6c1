#include "host/core/bound_call.h"

#include "host/core/log.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"

namespace host {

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
    const OperationInfo* op = c->typeInfo()->FindOperation(operation);
    if (!op->call(*c, args, nullptr, err)) {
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
    FieldTraits<Ref<SceneObject>>::Copy(dst.target, src.target, remap);
}

}  // namespace host
