/*
 * Maps each play state to its fixed name, with "Unknown" for a value outside the four enumerators.
 */
#include "game/flow/game_state.h"

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::Idle:
            return "Idle";
        case GameState::Gameplay:
            return "Gameplay";
        case GameState::Completed:
            return "Completed";
        case GameState::Failed:
            return "Failed";
    }
    return "Unknown";
}
