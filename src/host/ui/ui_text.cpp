/*
 * Exposes the text, its size, its two colours and its hit-test switch to scene data.
 */
#include "host/ui/ui_text.h"

namespace host {

void UIText::Describe(TypeBuilder<UIText>& t) {
    t.Field("text", &UIText::text);
    t.Field("fontSize", &UIText::fontSize);
    t.Field("color", &UIText::color);
    t.Field("outline", &UIText::outline);
    t.Field("raycastTarget", &UIText::raycastTarget);
}

}  // namespace host
