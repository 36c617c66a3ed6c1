// The legs of a running post (and the limbs a digit may show): two leg animators played through
// the parameter names that AnimParamManager holds. Number looks it up as the marker of the limbs
// it shows or hides.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/render/animator.h"

class LimbAnimation : public host::Component {
  public:
    // ---- tuning ----
    bool playOnStart = false;  // start running whenever activated
    float _Speed = 1;          // the legs' animation speed

    // ---- references ----
    host::Ref<host::Animator> _LeftLegAnim;
    host::Ref<host::Animator> _RightLegAnim;

    // PlayRunAnim() when playOnStart. An animator that becomes active after this component (a
    // child activated with it) starts afresh and drops that trigger; with playOnStart, keep the
    // leg animators ahead of it in hierarchy order. Posts leave it off and call PlayRunAnim.
    void OnEnable() override;

    // On both legs: the float named by AnimParamManager's _RunSpeed = _Speed, then its _RunParam
    // trigger. Nothing without a registered AnimParamManager.
    void PlayRunAnim();
    // The _IdleParam trigger on both legs.
    void PlayIdleAnim();

    static void Describe(host::TypeBuilder<LimbAnimation>& t);
};
