// The state of one level's play, held by the game controller and read by the player, the HUD and
// the posts.
#pragma once

enum class GameState {
    Idle = 0,      // the start screen: the level is set up and waits for the start control
    Gameplay = 1,  // the runner runs, steers and shoots
    Completed = 2,
    Failed = 3,
};

// "Idle", "Gameplay", "Completed" or "Failed" (scene data and the trace use these names).
const char* GameStateName(GameState state);
