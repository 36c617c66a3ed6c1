#include "host/ui/canvas.h"

#include <cmath>

#include "host/core/node.h"
#include "host/platform/input.h"

namespace host {

float Canvas::SafeScale() const {
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        const Input& input = Input::Current();
        const float w = static_cast<float>(input.screenWidth()) / referenceResolution.x;
        const float h = static_cast<float>(input.screenHeight()) / referenceResolution.y;
        const float m = util::Clamp01(matchHeight);
        const float factor = std::pow(w, 1 - m) * std::pow(h, m);
        if (factor > 0) return factor;
    }
    return scaleFactor > 0 ? scaleFactor : 1;
}

util::Rect Canvas::rect() const {
    const Input& input = Input::Current();
    const float w = static_cast<float>(input.screenWidth()) / SafeScale();
    const float h = static_cast<float>(input.screenHeight()) / SafeScale();
    return {-w / 2, -h / 2, w, h};
}

void Canvas::Apply() const {
    const Input& input = Input::Current();
    const util::Vec3 centre{static_cast<float>(input.screenWidth()) / 2,
                            static_cast<float>(input.screenHeight()) / 2, 0};
    const float s = SafeScale();
    Node& node = transform();
    // Only write what changed: a write marks the whole UI subtree for recomputation.
    if (!(node.position() == centre)) node.SetPosition(centre);
    if (!(node.localScale() == util::Vec3{s, s, s})) node.SetLocalScale({s, s, s});
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("scaleFactor", &Canvas::scaleFactor);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchHeight", &Canvas::matchHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace host
