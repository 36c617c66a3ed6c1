// Settings shared by a UI subtree: its opacity and whether it takes pointer input. Nested groups
// multiply their alphas; any group that is not interactable or does not block raycasts switches
// that off for everything below it.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"

namespace host {

class SceneObject;

class CanvasGroup final : public Component {
  public:
    float alpha = 1;
    // Buttons below a group that is not interactable do not click.
    bool interactable = true;
    // Elements below a group that does not block raycasts are invisible to the UI hit test.
    bool blocksRaycasts = true;

    // What the enabled groups on the object and its ancestors give together.
    static float AlphaFor(const SceneObject& object);
    static bool InteractableFor(const SceneObject& object);
    static bool BlocksRaycastsFor(const SceneObject& object);

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace host
