#include "host/ui/ui_hit_test.h"

#include <algorithm>
#include <typeinfo>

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

// One pass over the components, making no lists: every UI object under a canvas is asked at
// every press. Every one of them has its element, whose class is final and none of these, so
// one exact type check spares it the casts (which were most of a press's time).
bool IsTarget(const SceneObject& o) {
    for (const auto& owned : o.components()) {
        const Component* c = owned.get();
        if (typeid(*c) == typeid(RectTransform)) continue;
        if (const auto* i = dynamic_cast<const UIImage*>(c); i && i->enabled() && i->raycastTarget)
            return true;
        if (const auto* t = dynamic_cast<const UIText*>(c); t && t->enabled() && t->raycastTarget)
            return true;
        if (const auto* b = dynamic_cast<const UIButton*>(c); b && b->enabled()) return true;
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
// whether the list still stands for whichever scene asks). When it has changed, only the roots
// whose subtree changed since their last walk are walked again: the world's objects come and go
// all through a level while the UI's canvases stay, and a full walk at every press cost more
// than the hit test itself.
struct RootCanvases {
    const SceneObject* root = nullptr;
    uint64_t changedAt = 0;
    std::vector<SceneObject*> canvases;
};

struct CanvasRoots {
    uint64_t structureVersion = 0;
    std::vector<SceneObject*> objects;
    std::vector<RootCanvases> perRoot;  // in the order of the scene's roots at the last look
};

void CollectCanvasRoots(SceneObject& o, std::vector<SceneObject*>& out) {
    if (o.GetComponent<Canvas>() != nullptr) {
        out.push_back(&o);
        return;
    }
    for (Node* c : o.node().children())
        CollectCanvasRoots(c->object(), out);
}

// The entry kept for this root when its subtree has not changed since (a subtree's change
// version is never given twice, so an object made at a freed one's address does not match).
RootCanvases* UnchangedEntry(std::vector<RootCanvases>& kept, size_t hint,
                             const SceneObject& root) {
    const auto matches = [&](const RootCanvases& e) {
        return e.root == &root && e.changedAt == root.changedAt();
    };
    if (hint < kept.size() && matches(kept[hint])) return &kept[hint];
    for (RootCanvases& e : kept) {
        if (matches(e)) return &e;
    }
    return nullptr;
}

const std::vector<SceneObject*>& CanvasRootsOf(Scene& scene) {
    thread_local CanvasRoots roots;
    if (roots.structureVersion == scene.structureVersion()) return roots.objects;
    std::vector<RootCanvases> perRoot;
    perRoot.reserve(scene.roots().size());
    roots.objects.clear();
    for (Node* r : scene.roots()) {
        SceneObject& root = r->object();
        RootCanvases entry;
        if (RootCanvases* kept = UnchangedEntry(roots.perRoot, perRoot.size(), root)) {
            entry = std::move(*kept);
        } else {
            entry.root = &root;
            entry.changedAt = root.changedAt();
            CollectCanvasRoots(root, entry.canvases);
        }
        roots.objects.insert(roots.objects.end(), entry.canvases.begin(), entry.canvases.end());
        perRoot.push_back(std::move(entry));
    }
    roots.perRoot = std::move(perRoot);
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
