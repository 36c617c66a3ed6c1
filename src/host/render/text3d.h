// A text label placed in the 3D world (gate values, floating scores).
#pragma once

#include <string>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

enum class FontStyle { Normal, Bold };

class Text3D : public Component {
  public:
    std::string text;
    util::Color color = util::Color::White();
    FontStyle fontStyle = FontStyle::Normal;
    // The largest font size the label may grow to when it fits its text to its box.
    float fontSizeMax = 72;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    static void Describe(TypeBuilder<Text3D>& t);
};

}  // namespace host
