// The root of a screen-space UI tree. Its node sits at the screen centre, scaled by scaleFactor,
// so that every element below it has its world position in screen pixels.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class Input;

class Canvas final : public Component {
  public:
    // Pixels per UI unit: a canvas of factor 2 on a 1080-pixel-wide screen is 540 units wide.
    float scaleFactor = 1;
    // When both are above zero the screen decides the factor instead of scaleFactor, so that a
    // layout made for this many pixels fills any screen alike: the factor is the ratio of the
    // widths (matchHeight 0), of the heights (1), or the geometric blend of both between.
    util::Vec2 referenceResolution{0, 0};
    float matchHeight = 0;
    // Canvases draw in ascending order (later ones on top); equal orders draw in hierarchy order.
    int sortingOrder = 0;

    // The canvas's own rectangle in UI units, centred on its node (size = screen / scaleFactor).
    util::Rect rect() const;
    // Puts the node at the screen centre with the scale factor; elements call it before they
    // measure themselves, so a changed screen size or factor takes effect at once.
    void Apply() const;

    void Awake() override { Apply(); }

    static void Describe(TypeBuilder<Canvas>& t);

  private:
    // The factor in use: from the reference resolution when there is one, else scaleFactor
    // (1 when that is not above zero).
    float SafeScale(const Input& input) const;
};

}  // namespace host
