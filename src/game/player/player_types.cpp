#include "game/player/player_types.h"

#include "game/player/anim_param_manager.h"
#include "game/player/material_with_string.h"
#include "game/player/number.h"
#include "game/player/testing_script.h"
#include "game/player/throw_item.h"
#include "game/track/bonus_tile.h"
#include "game/track/gate.h"
#include "game/track/like_item.h"
#include "game/track/limb_animation.h"
#include "game/track/mesh_size_measure.h"
#include "game/track/multiplier_type.h"
#include "host/registry.h"

void RegisterPlayerTypes() {
    host::Registry& r = host::Registry::Global();
    r.Register<Number>("Number", &Number::Describe);
    r.Register<TestingScript>("TestingScript", &TestingScript::Describe);
    r.Register<MaterialWithString>("MaterialWithString", &MaterialWithString::Describe);
    r.Register<MeshSizeMeasure>("MeshSizeMeasure", &MeshSizeMeasure::Describe);
    r.RegisterEnum<MultiplierType>(
        {"IncreaseRange", "DecreaseRange", "IncreaseFireRate", "DecreaseFireRate"});
    r.Register<Gate>("Gate", &Gate::Describe);
    r.Register<ThrowItem>("ThrowItem", &ThrowItem::Describe);
    r.Register<LikeItem>("LikeItem", &LikeItem::Describe);
    r.Register<BonusTile>("BonusTile", &BonusTile::Describe);
    r.Register<AnimParamManager>("AnimParamManager", &AnimParamManager::Describe);
    r.Register<LimbAnimation>("LimbAnimation", &LimbAnimation::Describe);
}
