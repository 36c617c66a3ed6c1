// The scene's sun: one directional light shining along its node's forward axis (+z), with the
// ambient light that fills the shadowed sides. A scene without one is drawn under a default sun.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class Light : public Component {
  public:
    util::Color color = util::Color::White();
    float intensity = 1;
    util::Color ambient = {0.45f, 0.45f, 0.5f, 1};
    // Distance fog: the colour far objects fade into, from fogStart to fogEnd along the view.
    util::Color fogColor = {0.75f, 0.85f, 1, 1};
    float fogStart = 60;
    float fogEnd = 160;

    // The first enabled light active in the scene (hierarchy order), or nullptr.
    static Light* main();

    static void Describe(TypeBuilder<Light>& t);
};

}  // namespace host
