/*
 * Plays the run and idle animations on two leg animators, using parameter names read from the
 * shared AnimParamManager at each call. Enabling the component starts the run only when
 * playOnStart is set; otherwise a caller has to ask for it.
 */
#include "game/track/limb_animation.h"

#include "game/player/anim_param_manager.h"

void LimbAnimation::OnEnable() {
    if (playOnStart) PlayRunAnim();
}

void LimbAnimation::PlayRunAnim() {
    const AnimParamManager* names = AnimParamManager::Instance.get();
    if (names == nullptr) return;
    for (host::Animator* leg : {_LeftLegAnim.get(), _RightLegAnim.get()}) {
        if (leg == nullptr) continue;
        // The speed is set before the trigger, so the run begins at _Speed. An unset leg is
        // skipped and the other still plays.
        leg->SetFloat(names->_RunSpeed, _Speed);
        leg->SetTrigger(names->_RunParam);
    }
}

void LimbAnimation::PlayIdleAnim() {
    const AnimParamManager* names = AnimParamManager::Instance.get();
    if (names == nullptr) return;
    for (host::Animator* leg : {_LeftLegAnim.get(), _RightLegAnim.get()}) {
        if (leg != nullptr) leg->SetTrigger(names->_IdleParam);
    }
}

void LimbAnimation::Describe(host::TypeBuilder<LimbAnimation>& t) {
    t.Field("playOnStart", &LimbAnimation::playOnStart);
    t.Field("_LeftLegAnim", &LimbAnimation::_LeftLegAnim);
    t.Field("_RightLegAnim", &LimbAnimation::_RightLegAnim);
    t.Field("_Speed", &LimbAnimation::_Speed);
    t.Operation("PlayRunAnim", &LimbAnimation::PlayRunAnim);
    t.Operation("PlayIdleAnim", &LimbAnimation::PlayIdleAnim);
}
