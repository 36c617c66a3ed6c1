#include "game/player/player_controller.h"

#include "game/economy/incremental_system.h"
#include "game/flow/game_controller.h"
#include "host/trace.h"

void PlayerController::Awake() {
    if (Instance.get() == nullptr) Instance = this;
    _Dragging = false;
}

void PlayerController::Start() {
    UpdateStartCount();
}

void PlayerController::UpdateStartCount() {
    const GameController* controller = GameController::Instance.get();
    const IncrementalSystem* upgrades =
        controller != nullptr ? controller->_IncrementalSystem.get() : nullptr;
    const int startCount = upgrades != nullptr ? upgrades->CurrentPostCount() : 0;
    if (controller != nullptr && controller->_State == GameState::Gameplay) {
        _CurrentCount += startCount;
    } else {
        _CurrentCount = startCount;
    }
    // The digit models follow the count (SetNumberModels) once the player's digits are built.
    host::Trace::Emit("count", {{"value", _CurrentCount}});
}

void PlayerController::SetLevel() {
    UpdateStartCount();
}

void PlayerController::OnStartLevel() {
    move = true;
    // The fire rate, the turn of the model to its play rotation and the Shoot routine start
    // here once shooting is built.
}

void PlayerController::ShowUpgradeParticles() {
    // The digit flip and the upgrade particles at the runner come with the player's effects.
    host::Trace::Emit("upgrade_effect", {{"count", _CurrentCount}});
}

void PlayerController::Describe(host::TypeBuilder<PlayerController>& t) {
    t.Field("_CurrentCount", &PlayerController::_CurrentCount);
    t.Field("_ThrowValue", &PlayerController::_ThrowValue);
    t.Field("_3DPool", &PlayerController::_3DPool);
    t.Operation("UpdateStartCount", &PlayerController::UpdateStartCount);
    t.Operation("SetLevel", &PlayerController::SetLevel);
    t.Operation("OnStartLevel", &PlayerController::OnStartLevel);
    t.Operation("ShowUpgradeParticles", &PlayerController::ShowUpgradeParticles);
}
