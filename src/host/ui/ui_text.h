// A text drawn on a UI element: centred in its rectangle, one line per '\n', made smaller when
// the widest line would not fit the width.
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
    // A rim around the glyphs (a tenth of the line height thick), so the text reads over any
    // picture; none while its alpha is 0.
    util::Color outline{0, 0, 0, 0};
    // Whether the UI hit test sees this text.
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    static void Describe(TypeBuilder<UIText>& t);
};

}  // namespace host
