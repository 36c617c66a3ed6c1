/*
 * Ties type names to the C++ types and their Describe functions in the global registry. GameState
 * goes in first, and GameController's Describe later binds a field of that enum.
 */
#include "game/flow/flow_types.h"

#include "game/economy/incremental_system.h"
#include "game/flow/color_manager.h"
#include "game/flow/env_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_state.h"
#include "game/flow/level_detail_script.h"
#include "game/flow/level_manager.h"
#include "game/flow/path_manager.h"
#include "game/player/player_controller.h"
#include "host/core/registry.h"
#include "ui/ui_manager.h"

void RegisterFlowTypes() {
    host::Registry& r = host::Registry::Global();
    // Listed in the order of the enum's values, 0 to 3, and spelled as GameStateName returns them;
    // a new state has to be added in both places.
    r.RegisterEnum<GameState>({"Idle", "Gameplay", "Completed", "Failed"});
    r.Register<GameController>("GameController", &GameController::Describe);
    r.Register<ColorManager>("ColorManager", &ColorManager::Describe);
    r.Register<LevelManager>("LevelManager", &LevelManager::Describe);
    r.Register<LevelDetailScript>("LevelDetailScript", &LevelDetailScript::Describe);
    r.Register<EnvManager>("EnvManager", &EnvManager::Describe);
    r.Register<PathManager>("PathManager", &PathManager::Describe);
    r.Register<IncrementalSystem>("IncrementalSystem", &IncrementalSystem::Describe);
    r.Register<UIManager>("UIManager", &UIManager::Describe);
    r.Register<PlayerController>("PlayerController", &PlayerController::Describe);
}
