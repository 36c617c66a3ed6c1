/*
 * Runs a click in two stages, bound calls and then code listeners, after one check that the button
 * can be used. The check is not repeated, so a call that switches the button off does not stop the
 * rest.
 */
#include "host/ui/ui_button.h"

#include "host/core/engine.h"
#include "host/ui/pointer_clicks.h"

#include "host/core/scene_object.h"
#include "host/ui/canvas_group.h"

namespace host {

bool UIButton::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableFor(gameObject());
}

bool UIButton::Click() {
    if (!IsInteractable()) return false;
    // Copies: a call may change this button or destroy it.
    const std::vector<BoundCall> calls = onClick;
    const std::vector<std::function<void()>> listeners = listeners_;
    // Built before the first call, since the name cannot be read from a destroyed button.
    const std::string caller = "button '" + gameObject().name() + "' onClick";
    for (const BoundCall& call : calls)
        call.Execute(caller);
    for (const auto& listener : listeners)
        listener();
    return true;
}

void UIButton::Awake() {
    PointerClicks::Current();
}

void UIButton::Describe(TypeBuilder<UIButton>& t) {
    t.Field("interactable", &UIButton::interactable);
    t.Field("onClick", &UIButton::onClick);
}

}  // namespace host
