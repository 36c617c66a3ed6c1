#include "host/ui/canvas.h"

#include <cmath>

#include "host/core/node.h"
#include "host/platform/input.h"

namespace host {

namespace {

// The geometric blend of the two ratios; the ends are the ratios themselves, exactly as the blend
// gives them, without the two powers that every element's layout would pay.
float Blend(float widthRatio, float heightRatio, float m) {
    if (m <= 0) return widthRatio;
    if (m >= 1) return heightRatio;
    return std::pow(widthRatio, 1 - m) * std::pow(heightRatio, m);
}

}  // namespace

float Canvas::SafeScale(const Input& input) const {
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        const float w = static_cast<float>(input.screenWidth()) / referenceResolution.x;
        const float h = static_cast<float>(input.screenHeight()) / referenceResolution.y;
        const float factor = Blend(w, h, util::Clamp01(matchHeight));
        if (factor > 0) return factor;
    }
    return scaleFactor > 0 ? scaleFactor : 1;
}

util::Rect Canvas::rect() const {
    const Input& input = Input::Current();
    const float scale = SafeScale(input);
    const float w = static_cast<float>(input.screenWidth()) / scale;
    const float h = static_cast<float>(input.screenHeight()) / scale;
    return {-w / 2, -h / 2, w, h};
}

void Canvas::Apply() const {
    const Input& input = Input::Current();
    const util::Vec3 centre{static_cast<float>(input.screenWidth()) / 2,
                            static_cast<float>(input.screenHeight()) / 2, 0};
    const float s = SafeScale(input);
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
