// A clickable UI element. A click runs the bound calls of onClick in order: each names a target
// object, optionally the component type on it, an operation registered for that type and its
// arguments, so scene data decides what a button does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/component.h"
#include "host/core/field_traits.h"
#include "host/core/object.h"
#include "host/core/registry.h"

namespace host {

class SceneObject;

// One bound call. In scene data:
//   {"target": {"ref": 12}, "component": "UIManager", "operation": "StartLevel", "args": []}
// "component" may be left out: the first component of the target whose type has the operation
// is called. "args" defaults to no arguments.
struct ButtonCall {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    nlohmann::json args = nlohmann::json::array();
};

template <>
struct FieldTraits<ButtonCall> {
    static const char* Name() { return "call"; }
    static bool Read(ButtonCall& v, const nlohmann::json& j, LoadContext& ctx, std::string& err);
    static void Copy(ButtonCall& dst, const ButtonCall& src, const RefRemap& remap);
};

class UIButton : public Component {
  public:
    // A button that is not interactable ignores clicks.
    bool interactable = true;
    std::vector<ButtonCall> onClick;

    // Calls added by code; they run after the bound calls and are not copied with the object.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }

    // A pointer press and release over the button click it (see PointerClicks).
    void Awake() override;

    // Interactable, enabled, active, and not under a group that is not interactable.
    bool IsInteractable() const;
    // Runs onClick and the listeners when the button is interactable; false otherwise. A bound
    // call whose target is gone or whose operation fails is logged and the rest still run.
    bool Click();

    static void Describe(TypeBuilder<UIButton>& t);

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace host
