/*
 * Puts the track's enum and component types in the global registry, each under a text name, then
 * installs the game assets.
 */
#include "game/track/track_types.h"

#include "game/assets/game_assets.h"
#include "game/track/bonus_tile.h"
#include "game/track/end_system_post.h"
#include "game/track/gate.h"
#include "game/track/like_item.h"
#include "game/track/limb_animation.h"
#include "game/track/mesh_size_measure.h"
#include "game/track/mover.h"
#include "game/track/multiplier_type.h"
#include "game/track/post_item.h"
#include "game/track/tile_childs.h"
#include "host/core/registry.h"

void RegisterTrackTypes() {
    host::Registry& r = host::Registry::Global();
    r.RegisterEnum<MultiplierType>(
        {"IncreaseRange", "DecreaseRange", "IncreaseFireRate", "DecreaseFireRate"});
    // The string is the name scene data uses for the type, so changing it breaks data that refers
    // to the old one; Describe supplies the type's fields.
    r.Register<MeshSizeMeasure>("MeshSizeMeasure", &MeshSizeMeasure::Describe);
    r.Register<Mover>("Mover", &Mover::Describe);
    r.Register<LimbAnimation>("LimbAnimation", &LimbAnimation::Describe);
    r.Register<Gate>("Gate", &Gate::Describe);
    r.Register<LikeItem>("LikeItem", &LikeItem::Describe);
    r.Register<PostItem>("PostItem", &PostItem::Describe);
    r.Register<BonusTile>("BonusTile", &BonusTile::Describe);
    r.Register<TileChilds>("TileChilds", &TileChilds::Describe);
    r.Register<EndSystemPost>("EndSystemPost", &EndSystemPost::Describe);
    // Part of the same call, so whoever registers the track types has the assets installed as well
    // when this returns.
    GameAssets::Install();
}
