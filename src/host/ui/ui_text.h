// A text drawn on a UI element.
#pragma once

#include <string>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class UIText : public Component {
  public:
    std::string text;
    float fontSize = 36;  // in UI units
    util::Color color = util::Color::White();
    // Whether the UI hit test sees this text.
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    static void Describe(TypeBuilder<UIText>& t);
};

}  // namespace host
