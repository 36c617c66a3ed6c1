// A clickable UI element. A click runs the bound calls of onClick in order (host::BoundCall: a
// target object, optionally the component type on it, an operation and its arguments), so scene
// data decides what a button does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/core/bound_call.h"
#include "host/core/component.h"
#include "host/core/field_traits.h"
#include "host/core/object.h"
#include "host/core/registry.h"

namespace host {

class SceneObject;

class UIButton : public Component {
  public:
    // A button that is not interactable ignores clicks.
    bool interactable = true;
    std::vector<BoundCall> onClick;

    // Calls added by code; they run after the bound calls and are not copied with the object.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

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
