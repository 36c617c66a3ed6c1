/*
 * Switches a digit's limbs on or off once, at Awake; changing showLimbs later has no effect by
 * itself.
 */
#include "game/player/number.h"

#include "game/track/limb_animation.h"
#include "host/core/scene_object.h"

void Number::Awake() {
    LimbAnimation* limbs = gameObject().GetComponentInChildren<LimbAnimation>(true);
    if (limbs == nullptr) return;
    limbs->gameObject().SetActive(showLimbs);
}

void Number::Describe(host::TypeBuilder<Number>& t) {
    t.Field("showLimbs", &Number::showLimbs);
    t.Field("_Value", &Number::_Value);
}
