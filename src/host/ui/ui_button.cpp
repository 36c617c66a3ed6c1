#include "host/ui/ui_button.h"

#include "host/core/engine.h"
#include "host/ui/pointer_clicks.h"

#include "host/core/log.h"
#include "host/core/scene_object.h"
#include "host/ui/canvas_group.h"

namespace host {

namespace {

Component* FindTargetComponent(SceneObject& target, const ButtonCall& call) {
    for (const auto& c : target.components()) {
        const TypeInfo* type = c->typeInfo();
        if (type == nullptr) continue;
        if (!call.component.empty() && type->name != call.component) continue;
        if (type->FindOperation(call.operation) != nullptr) return c.get();
    }
    return nullptr;
}

void RunCall(const std::string& button, const ButtonCall& call) {
    const std::string what = "button '" + button + "': onClick '" + call.operation + "'";
    SceneObject* target = call.target.get();
    if (target == nullptr) {
        Log::Warning(what + ": the target object is gone");
        return;
    }
    Component* component = FindTargetComponent(*target, call);
    if (component == nullptr) {
        Log::Error(what + ": no component" +
                   (call.component.empty() ? std::string() : " '" + call.component + "'") +
                   " of '" + target->name() + "' has that operation");
        return;
    }
    std::string err;
    const OperationInfo* op = component->typeInfo()->FindOperation(call.operation);
    if (!op->call(*component, call.args, nullptr, err)) Log::Error(what + ": " + err);
}

}  // namespace

bool FieldTraits<ButtonCall>::Read(ButtonCall& v, const nlohmann::json& j, LoadContext& ctx,
                                   std::string& err) {
    if (!j.is_object()) {
        err = "expected a call object with \"target\" and \"operation\"";
        return false;
    }
    ButtonCall out;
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

void FieldTraits<ButtonCall>::Copy(ButtonCall& dst, const ButtonCall& src, const RefRemap& remap) {
    dst.component = src.component;
    dst.operation = src.operation;
    dst.args = src.args;
    FieldTraits<Ref<SceneObject>>::Copy(dst.target, src.target, remap);
}

bool UIButton::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableFor(gameObject());
}

bool UIButton::Click() {
    if (!IsInteractable()) return false;
    // Copies: a call may change this button or destroy it.
    const std::vector<ButtonCall> calls = onClick;
    const std::vector<std::function<void()>> listeners = listeners_;
    const std::string button = gameObject().name();
    for (const ButtonCall& call : calls)
        RunCall(button, call);
    for (const auto& listener : listeners)
        listener();
    return true;
}

void UIButton::Awake() {
    Engine::Current().Service<PointerClicks>();
}

void UIButton::Describe(TypeBuilder<UIButton>& t) {
    t.Field("interactable", &UIButton::interactable);
    t.Field("onClick", &UIButton::onClick);
}

}  // namespace host
