// Clips what the descendants of its element draw to the element's rectangle, and keeps the
// pointer from reaching their parts outside it: a scrolling list shows its rows only inside its
// window. The element's own images and texts are not clipped. Turned elements are clipped as if
// they were not turned.
#pragma once

#include <optional>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class SceneObject;

class RectMask final : public Component {
  public:
    // The screen rectangle (pixels) that the enabled masks on the object's ancestors leave
    // visible, or nullopt when no mask is above it. An empty rectangle hides everything.
    static std::optional<util::Rect> ClipFor(const SceneObject& object);

    static void Describe(TypeBuilder<RectMask>& t);
};

}  // namespace host
