// The colours of the floating money label, shared by every post through the static Instance.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

class ColorManager : public host::Component {
  public:
    // The first one created; later ones do not replace it.
    inline static host::Ref<ColorManager> Instance;

    util::Color _NormalMoneyCountColor = util::Color::White();  // label of normal money
    // Labels of viral money take one of these at random; the list must not be empty.
    std::vector<util::Color> _ViralMoneyCountColor;

    void Awake() override;

    static void Describe(host::TypeBuilder<ColorManager>& t);
};
