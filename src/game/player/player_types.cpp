/*
 * Enters the player's component types in the global registry, pairing each text name with the
 * type's Describe function, and then has the track types registered too, so one call covers both
 * groups.
 */
#include "game/player/player_types.h"

#include "game/player/anim_param_manager.h"
#include "game/player/material_with_string.h"
#include "game/player/number.h"
#include "game/player/testing_script.h"
#include "game/player/throw_item.h"
#include "game/track/track_types.h"
#include "host/core/registry.h"

void RegisterPlayerTypes() {
    host::Registry& r = host::Registry::Global();
    // The text name is given separately from the C++ type, so renaming the class alone leaves the
    // registered name unchanged.
    r.Register<Number>("Number", &Number::Describe);
    r.Register<TestingScript>("TestingScript", &TestingScript::Describe);
    r.Register<MaterialWithString>("MaterialWithString", &MaterialWithString::Describe);
    r.Register<ThrowItem>("ThrowItem", &ThrowItem::Describe);
    r.Register<AnimParamManager>("AnimParamManager", &AnimParamManager::Describe);
    // The track objects the player runs into and shoots at.
    RegisterTrackTypes();
}
