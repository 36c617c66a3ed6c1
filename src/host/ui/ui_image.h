// An image drawn over a UI element's rectangle, optionally filled only in part (a progress bar).
#pragma once

#include <memory>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/render/texture.h"
#include "util/math.h"

namespace host {

class UIImage : public Component {
  public:
    // Tint; its alpha is the image's opacity. White with no sprite draws a plain rectangle.
    util::Color color = util::Color::White();
    std::shared_ptr<Texture> sprite;
    // The filled share of the image, 0 (nothing) to 1 (all), filled from the left; the backend
    // draws values outside that range clamped.
    float fillAmount = 1;
    // Whether the UI hit test sees this image.
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    void SetFillAmount(float amount) { fillAmount = util::Clamp01(amount); }

    static void Describe(TypeBuilder<UIImage>& t);
};

}  // namespace host
