/*
 * Fills the global registry with the game's component types, some directly and the rest through
 * one helper per area. Each direct entry ties a name to a class and to the Describe function that
 * lists its fields and operations.
 */
#include "game/game_types.h"

#include "ads/ads_types.h"
#include "audio/audio_types.h"
#include "game/economy/save_types.h"
#include "game/flow/flow_types.h"
#include "game/player/input_types.h"
#include "game/player/player_types.h"
#include "host/core/registry.h"
#include "scene/despawn_to_pool.h"
#include "scene/destroy_by_time.h"
#include "scene/return_to_pool.h"
#include "scene/scene_types.h"
#include "ui/app_rating_script.h"
#include "ui/fake_leaderboard.h"
#include "ui/gui_manager.h"
#include "ui/leaderboard_row.h"
#include "ui/name_types.h"
#include "ui/random_reward_meter.h"
#include "ui/scroll_view_item.h"
#include "ui/scroll_view_performance_helper.h"
#include "ui/table_layout_helper.h"

void RegisterGameTypes() {
    host::Registry& r = host::Registry::Global();
    // The string is the name scene data uses for the type, so it must stay the same even if the
    // class is renamed. The template argument and the Describe function have to belong to the same
    // class.
    r.Register<AppRatingScript>("AppRatingScript", &AppRatingScript::Describe);
    r.Register<GUIManager>("GUIManager", &GUIManager::Describe);
    r.Register<ReturnToPool>("ReturnToPool", &ReturnToPool::Describe);
    r.Register<DespawnToPool>("DespawnToPool", &DespawnToPool::Describe);
    r.Register<DestroyByTime>("DestroyByTime", &DestroyByTime::Describe);
    // The helpers take no registry argument. A new type in one of these areas belongs in its
    // helper, while the types listed by name here have none.
    RegisterSceneTypes();
    RegisterSaveTypes();
    RegisterAdsTypes();
    RegisterInputTypes();
    RegisterFlowTypes();
    RegisterAudioTypes();
    RegisterPlayerTypes();
    RegisterNameTypes();
    r.Register<FakeLeaderboard>("FakeLeaderboard", &FakeLeaderboard::Describe);
    r.Register<LeaderboardRow>("LeaderboardRow", &LeaderboardRow::Describe);
    r.Register<RandomRewardMeter>("RandomRewardMeter", &RandomRewardMeter::Describe);
    r.Register<ScrollViewItem>("ScrollViewItem", &ScrollViewItem::Describe);
    r.Register<ScrollViewPerformanceHelper>("ScrollViewPerformanceHelper",
                                            &ScrollViewPerformanceHelper::Describe);
    r.Register<TableLayoutHelper>("TableLayoutHelper", &TableLayoutHelper::Describe);
}
