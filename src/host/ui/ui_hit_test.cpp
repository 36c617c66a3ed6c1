#include "host/ui/ui_hit_test.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/scene_object.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_text.h"

namespace host {

namespace {

bool IsTarget(const SceneObject& o) {
    for (const UIImage* i : o.GetComponents<UIImage>()) {
        if (i->enabled() && i->raycastTarget) return true;
    }
    for (const UIText* t : o.GetComponents<UIText>()) {
        if (t->enabled() && t->raycastTarget) return true;
    }
    for (const UIButton* b : o.GetComponents<UIButton>()) {
        if (b->enabled()) return true;
    }
    return false;
}

struct Hit {
    int sortingOrder = 0;
    int drawIndex = 0;
    SceneObject* object = nullptr;
};

// The outermost objects with a canvas, in hierarchy order, inactive ones included: only their
// subtrees can hold a hit, so a press walks the UI and not the whole world. Kept per thread
// until the scene's structure changes (its version is never given twice, so one number tells
// whether the list still stands for whichever scene asks).
struct CanvasRoots {
    uint64_t structureVersion = 0;
    std::vector<SceneObject*> objects;
};

void CollectCanvasRoots(SceneObject& o, std::vector<SceneObject*>& out) {
    if (o.GetComponent<Canvas>() != nullptr) {
        out.push_back(&o);
        return;
    }
    for (Node* c : o.node().children())
        CollectCanvasRoots(c->object(), out);
}

const std::vector<SceneObject*>& CanvasRootsOf(Scene& scene) {
    thread_local CanvasRoots roots;
    if (roots.structureVersion == scene.structureVersion()) return roots.objects;
    roots.objects.clear();
    for (Node* r : scene.roots())
        CollectCanvasRoots(r->object(), roots.objects);
    roots.structureVersion = scene.structureVersion();
    return roots.objects;
}

}  // namespace

std::vector<SceneObject*> UIHitTest(util::Vec2 screenPosition) {
    std::vector<Hit> hits;
    int drawIndex = 0;
    const auto visit = [&](SceneObject& o) {
        ++drawIndex;
        const RectTransform* r = o.GetComponent<RectTransform>();
        if (r == nullptr || !IsTarget(o)) return true;
        const Canvas* canvas = r->canvas();
        if (canvas == nullptr || !CanvasGroup::BlocksRaycastsFor(o)) return true;
        if (!r->screenRect().Contains(screenPosition)) return true;
        if (const auto clip = RectMask::ClipFor(o); clip && !clip->Contains(screenPosition)) {
            return true;
        }
        hits.push_back({canvas->sortingOrder, drawIndex, &o});
        return true;
    };
    for (SceneObject* root : CanvasRootsOf(Engine::Current().scene())) {
        if (root->activeInHierarchy()) root->VisitSubtree(false, visit);
    }
    // Drawn last is on top: higher sorting order first, then later hierarchy position first.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.drawIndex > b.drawIndex;
    });
    std::vector<SceneObject*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits)
        out.push_back(h.object);
    return out;
}

bool IsOverUI(util::Vec2 screenPosition) {
    return !UIHitTest(screenPosition).empty();
}

bool ClickButton(SceneObject& object) {
    UIButton* button = object.GetComponent<UIButton>();
    if (button == nullptr) {
        Log::Warning("'" + object.name() + "' has no button to click");
        return false;
    }
    if (!button->Click()) {
        Log::Info("button '" + object.name() + "' is not interactable");
        return false;
    }
    return true;
}

}  // namespace host
