/*
 * Answers which opacity and pointer settings hold for an object by walking from its own node up
 * through its parents and folding in the enabled groups it meets. The three queries share that
 * walk, and nothing is cached, so each call reflects the tree as it stands.
 */
#include "host/ui/canvas_group.h"

#include "host/core/node.h"
#include "host/core/scene_object.h"

namespace host {

namespace {

// Calls visit for every enabled group from the object up; stops when visit returns false.
template <class F>
void ForEachGroup(const SceneObject& object, F&& visit) {
    for (const Node* n = &object.node(); n != nullptr; n = n->parent()) {
        for (const CanvasGroup* g : n->object().GetComponents<CanvasGroup>()) {
            if (g->enabled() && !visit(*g)) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaFor(const SceneObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Never stops early, since every group scales the result: 0.5 inside 0.5 gives 0.25.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableFor(const SceneObject& object) {
    bool ok = true;
    // The assigned value is also the visitor's answer, so the first false ends the walk.
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsFor(const SceneObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace host
