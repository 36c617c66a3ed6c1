/*
 * Exposes the image's tint, sprite, fill and hit-test switch to scene data by name.
 */
#include "host/ui/ui_image.h"

namespace host {

void UIImage::Describe(TypeBuilder<UIImage>& t) {
    t.Field("color", &UIImage::color);
    t.Field("sprite", &UIImage::sprite);
    t.Field("fillAmount", &UIImage::fillAmount);
    t.Field("raycastTarget", &UIImage::raycastTarget);
}

}  // namespace host
