// An item of a plain (not recycling) scrolling list that fades itself out while it is wholly off
// the screen, so that a long list draws only what can be seen. Checked by
// ScrollViewPerformanceHelper whenever the list moves.
#pragma once

#include <array>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/render/camera.h"
#include "host/ui/canvas_group.h"
#include "host/ui/rect_transform.h"
#include "util/math.h"

class ScrollViewItem : public host::Component {
  public:
    // ---- measured at Start (registered as the item's public face) ----
    int _SelfIndex = 0;  // place among its siblings + 1, from Start
    float _Height = 0;   // the element's height, from Start
    host::Ref<host::CanvasGroup> _AlphaGroup;

    // Takes the group and the element, its place and height, and the screen's rectangle.
    void Start() override;
    // Nothing while its object is switched off itself. Otherwise alpha 1 while a corner is on
    // the screen, else 1 while the top-left corner's y is above 0 and below _Height + the screen
    // height, else 0. Both arguments are ignored.
    void CheckPosition(float scrollRectPos, float stepVal);
    // Whether some / all four corners of the element are on the screen.
    bool IsVisibleFrom(const host::RectTransform& element, const host::Camera* camera);
    bool IsFullyVisibleFrom(const host::RectTransform& element, const host::Camera* camera);

    static void Describe(host::TypeBuilder<ScrollViewItem>& t);

  private:
    // Corners bottom-left, top-left, top-right, bottom-right into objectCorners; returns how
    // many lie inside screenBounds.
    int CountCornersVisibleFrom(const host::RectTransform& element, const host::Camera* camera);

    // ---- state (isInside registered) ----
    bool isInside = false;                // some corner was on the screen at the last check
    host::Ref<host::RectTransform> rect;  // its own element
    host::Ref<host::Camera> cam;          // none: corners are screen points already
    util::Rect screenBounds;              // the screen's rectangle, from Start
    std::array<util::Vec3, 4> objectCorners{};
    int visibleCorners = 0;  // corners on the screen at the last check
};
