/*
 * Pairs the name GameSaveHelper with its Describe in the global registry.
 */
#include "game/economy/save_types.h"

#include "game/economy/game_save_helper.h"
#include "host/core/registry.h"

void RegisterSaveTypes() {
    host::Registry::Global().Register<GameSaveHelper>("GameSaveHelper", &GameSaveHelper::Describe);
}
