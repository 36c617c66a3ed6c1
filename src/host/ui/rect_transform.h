// The screen-space layout of a UI element: where it hangs in its parent's rectangle (anchors),
// its size, and which of its points sits at its position (pivot). The element's position lives in
// its node, so node moves and anchored-position changes are one and the same state; under a
// Canvas the node's world position is in screen pixels.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class Canvas;

class RectTransform final : public Component {
  public:
    // Corners of the anchor rectangle as fractions of the parent's rectangle (0,0 bottom-left,
    // 1,1 top-right). Equal corners anchor to a point; different corners stretch.
    util::Vec2 anchorMin{0.5f, 0.5f};
    util::Vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle (fractions of its size) that sits at the node's position.
    util::Vec2 pivot{0.5f, 0.5f};
    // The size beyond the anchor rectangle's: the whole size when anchored to a point.
    util::Vec2 sizeDelta{100, 100};

    // The pivot's offset from the anchor reference point, in the parent's units. Reads and
    // writes the node's local position (x, y); z is left alone.
    util::Vec2 anchoredPosition() const;
    void SetAnchoredPosition(util::Vec2 position);

    // This element's rectangle in its own units, relative to its pivot.
    util::Rect rect() const;
    util::Vec2 size() const;
    // The rectangle on the screen in pixels: from the node's world position and world scale
    // (rotation is not applied). Outside a canvas the units are world units.
    util::Rect screenRect() const;
    util::Vec3 worldPosition() const;
    util::Vec3 worldScale() const;

    // The nearest enabled Canvas on this object or above, or nullptr.
    Canvas* canvas() const;

    // Places the node at the anchored position given by scene data. A copy applies the value of
    // its original's scene data, so copies of a template come out where the template says.
    void Awake() override;

    // Switches this element's object on or off: a button shows or hides a panel by naming the
    // panel's RectTransform and this operation, with no component of its own.
    void SetActive(bool active);

    static void Describe(TypeBuilder<RectTransform>& t);

  private:
    // The parent's rectangle in the parent's own units (a zero rectangle without a UI parent).
    util::Rect ParentRect() const;
    // Where anchoredPosition (0, 0) puts the pivot, in the parent's units.
    util::Vec2 AnchorReference() const;

    util::Vec2 initialAnchoredPosition_;
};

}  // namespace host
