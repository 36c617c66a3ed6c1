// The root of a screen-space UI tree. Its node sits at the screen centre, scaled by scaleFactor,
// so that every element below it has its world position in screen pixels.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class Canvas final : public Component {
  public:
    // Pixels per UI unit: a canvas of factor 2 on a 1080-pixel-wide screen is 540 units wide.
    float scaleFactor = 1;
    // When above 0, the width in UI units the screen always spans: the scale becomes
    // screen width / referenceWidth and scaleFactor is not used. A UI laid out for one screen
    // width then keeps its proportions in a window of any size.
    float referenceWidth = 0;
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
    // The pixels per UI unit in use.
    float SafeScale() const;
};

}  // namespace host
