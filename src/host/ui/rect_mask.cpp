/*
 * Finds the part of the screen an object may show in by intersecting the rectangles of the enabled
 * masks above it, worked out anew on each call.
 */
#include "host/ui/rect_mask.h"

#include <algorithm>

#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/ui/rect_transform.h"

namespace host {

namespace {

util::Rect Intersect(const util::Rect& a, const util::Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that don't meet get size zero, not a negative one: spans 0 to 10 and 20 to 30
    // give x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

std::optional<util::Rect> RectMask::ClipFor(const SceneObject& object) {
    std::optional<util::Rect> clip;
    for (const Node* n = object.node().parent(); n != nullptr; n = n->parent()) {
        const RectMask* mask = n->object().GetComponent<RectMask>();
        if (mask == nullptr || !mask->enabled()) continue;
        const RectTransform* rect = n->object().GetComponent<RectTransform>();
        if (rect == nullptr) continue;
        const util::Rect r = rect->screenRect();
        // The first mask sets the clip as it is, so "no mask" stays distinct from an empty clip.
        clip = clip ? Intersect(*clip, r) : r;
    }
    return clip;
}

void RectMask::Describe(TypeBuilder<RectMask>&) {}

}  // namespace host
