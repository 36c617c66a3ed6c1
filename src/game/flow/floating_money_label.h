// The floating "$amount" label a post shows where a like pays: spawned from a template out of
// the runner's pool, styled for normal or viral money, then it rises, punches, fades and goes
// back to its pool.
#pragma once

#include <string>

#include "host/core/node.h"
#include "util/math.h"

// Sizes and where the label comes from; the colours come from ColorManager (a random one of
// its viral colours for viral money).
class FloatingMoneyLabel {
  public:
    struct Look {
        float normalSize = 4.5f;  // largest font size for normal money
        float viralSize = 5.75f;  // largest font size for viral money
    };

    // templ: a 3D text label with a DespawnToPool; its first child, if any, is shown only for
    // viral money. pool: the pool the label is spawned from and despawns to.
    FloatingMoneyLabel(const host::Node& templ, std::string pool, Look look);

    // Spawns one label near pos (a random sideways offset) showing money; nothing when the
    // pool gives no object.
    void Show(util::Vec3 pos, float money, bool isViral) const;

  private:
    void Style(host::SceneObject& label, float money, bool isViral) const;
    void Animate(host::SceneObject& label, util::Vec3 pos) const;

    const host::Node& templ_;
    std::string pool_;
    Look look_;
};
