/*
 * Derives an element's rectangle from its parent's on every call, while its position is kept in
 * the node alone. Sizes recurse through ParentRect until a canvas, or a parent that is no UI
 * element, ends the chain. The screen queries let the canvas update its node first, because world
 * position and scale depend on it.
 */
#include "host/ui/rect_transform.h"

#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/ui/canvas.h"

namespace host {

namespace {

util::Vec2 Scale2(util::Vec2 a, util::Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

Canvas* RectTransform::canvas() const {
    for (Node* n = &transform(); n != nullptr; n = n->parent()) {
        Canvas* c = n->object().GetComponent<Canvas>();
        if (c != nullptr && c->enabled()) return c;
    }
    return nullptr;
}

util::Rect RectTransform::ParentRect() const {
    const Node* parent = transform().parent();
    if (parent == nullptr) return {};
    // A canvas is asked before a RectTransform on the same object.
    if (const auto* c = parent->object().GetComponent<Canvas>()) {
        c->Apply();
        return c->rect();
    }
    if (const auto* r = parent->object().GetComponent<RectTransform>()) return r->rect();
    return {};
}

util::Vec2 RectTransform::AnchorReference() const {
    const util::Rect p = ParentRect();
    // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.5 give 0.5,
    // which in a parent from -400 to 400 is 0.
    const util::Vec2 anchor = anchorMin + Scale2(anchorMax - anchorMin, pivot);
    return util::Vec2{p.x, p.y} + Scale2({p.width, p.height}, anchor);
}

util::Vec2 RectTransform::size() const {
    const util::Rect p = ParentRect();
    // Parent width 800, anchors 0 and 1 and sizeDelta -20 give 780.
    return Scale2({p.width, p.height}, anchorMax - anchorMin) + sizeDelta;
}

util::Rect RectTransform::rect() const {
    const util::Vec2 s = size();
    // Size 100 by 40 with pivot (0.5, 1) gives x -50, y -40.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

util::Vec2 RectTransform::anchoredPosition() const {
    const util::Vec3 local = transform().localPosition();
    return util::Vec2{local.x, local.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(util::Vec2 position) {
    // The reference depends on anchors and pivot, so set those first; changing them later does not
    // move the node.
    const util::Vec2 at = AnchorReference() + position;
    const util::Vec3 local = transform().localPosition();
    transform().SetLocalPosition({at.x, at.y, local.z});
}

util::Vec3 RectTransform::worldPosition() const {
    if (const Canvas* c = canvas()) c->Apply();
    return transform().position();
}

util::Vec3 RectTransform::worldScale() const {
    if (const Canvas* c = canvas()) c->Apply();
    return transform().lossyScale();
}

util::Rect RectTransform::screenRect() const {
    const util::Vec3 p = worldPosition();
    const util::Vec3 s = worldScale();
    const util::Rect r = rect();
    return {p.x + r.x * s.x, p.y + r.y * s.y, r.width * s.x, r.height * s.y};
}

void RectTransform::Awake() {
    SetAnchoredPosition(initialAnchoredPosition_);
}

void RectTransform::SetActive(bool active) {
    gameObject().SetActive(active);
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::initialAnchoredPosition_);
    t.Operation("SetActive", &RectTransform::SetActive);
}

}  // namespace host
