/*
 * Decides whether a list item is on the screen by counting which of its four corners lie inside
 * the screen rectangle, and sets the item's alpha to match. Start must run first, because it takes
 * the element, its height and the screen size that the later checks use; a screen resized
 * afterwards is not noticed.
 */
#include "ui/scroll_view_item.h"

#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/platform/input.h"

void ScrollViewItem::Start() {
    _AlphaGroup = gameObject().GetComponent<host::CanvasGroup>();
    rect = gameObject().GetComponent<host::RectTransform>();
    cam = nullptr;
    _SelfIndex = transform().GetSiblingIndex() + 1;
    if (const host::RectTransform* r = rect.get()) _Height = r->rect().height;
    const host::Input& input = host::Input::Current();
    screenBounds = {0, 0, static_cast<float>(input.screenWidth()),
                    static_cast<float>(input.screenHeight())};
}

int ScrollViewItem::CountCornersVisibleFrom(const host::RectTransform& element,
                                            const host::Camera* camera) {
    const util::Rect r = element.screenRect();
    // The order matters: CheckPosition reads index 1 as the top-left corner.
    objectCorners = {util::Vec3{r.x, r.y, 0}, util::Vec3{r.x, r.y + r.height, 0},
                     util::Vec3{r.x + r.width, r.y + r.height, 0},
                     util::Vec3{r.x + r.width, r.y, 0}};
    int count = 0;
    for (util::Vec3& corner : objectCorners) {
        // Each corner is overwritten by its screen point, so objectCorners holds screen points
        // once the loop is done.
        if (camera != nullptr) corner = camera->WorldToScreenPoint(corner);
        if (screenBounds.Contains({corner.x, corner.y})) ++count;
    }
    return count;
}

void ScrollViewItem::CheckPosition(float, float) {
    if (!gameObject().activeSelf()) return;
    const host::RectTransform* element = rect.get();
    if (element == nullptr) return;
    visibleCorners = CountCornersVisibleFrom(*element, cam.get());
    isInside = visibleCorners > 0;
    host::CanvasGroup* group = _AlphaGroup.get();
    if (group == nullptr) return;
    if (visibleCorners > 0) {
        group->alpha = 1;
        return;
    }
    // An element wider than the screen can cross it with every corner outside, so the vertical
    // position decides. With _Height 200 and a screen 1000 high, a top at 1100 stays shown and one
    // at 1250 is hidden.
    const float topLeftY = objectCorners[1].y;
    group->alpha = topLeftY > 0 && topLeftY < _Height + screenBounds.height ? 1 : 0;
}

// Overwrites objectCorners too, which is harmless to CheckPosition because it counts afresh before
// reading them.
bool ScrollViewItem::IsVisibleFrom(const host::RectTransform& element, const host::Camera* camera) {
    return CountCornersVisibleFrom(element, camera) > 0;
}

bool ScrollViewItem::IsFullyVisibleFrom(const host::RectTransform& element,
                                        const host::Camera* camera) {
    return CountCornersVisibleFrom(element, camera) == 4;
}

void ScrollViewItem::Describe(host::TypeBuilder<ScrollViewItem>& t) {
    t.Field("_SelfIndex", &ScrollViewItem::_SelfIndex);
    t.Field("_Height", &ScrollViewItem::_Height);
    t.Field("isInside", &ScrollViewItem::isInside);
    t.Field("_AlphaGroup", &ScrollViewItem::_AlphaGroup);
    t.Operation("CheckPosition", &ScrollViewItem::CheckPosition);
}
