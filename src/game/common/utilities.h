// Screen-space helpers for the coin animations.
#pragma once

#include "util/math.h"

namespace host {
class RectTransform;
}

class Utilities {
  public:
    // The element's rectangle in screen pixels: its size times its world scale, placed from its
    // world position by its pivot (x from the left by pivot x, y by 1 − pivot y). With the pivot
    // at the centre, the rectangle's centre is the element's own position.
    static util::Rect RectToScreenSpace(const host::RectTransform& element);
};
