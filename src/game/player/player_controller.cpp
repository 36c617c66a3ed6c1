/*
 * Runs the player along the track, steers it, sets its start count and registers the fields of
 * every area. Touch events only record a target in moveX; Update turns it into a position once a
 * frame. Awake derives the drain timing, Start shows the first count, and OnStartLevel sets
 * `move`, which opens the way for touches, the run and the shooting. The run and the start and end
 * of a drag also need the Gameplay state, so without a game controller the player neither runs nor
 * steers.
 */
#include "game/player/player_controller.h"

#include <string>

#include "game/common/util.h"
#include "game/economy/incremental_system.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_manager.h"
#include "game/player/anim_param_manager.h"
#include "game/player/touch_manager.h"
#include "host/core/log.h"
#include "host/core/scene_object.h"
#include "host/core/time.h"
#include "host/core/trace.h"
#include "host/render/animator.h"
#include "host/render/skinned_mesh_renderer.h"
#include "host/tween/tweens.h"
#include "ui/ui_manager.h"
#include "util/math.h"

namespace {

// Null without a controller or when it has no UI manager, so callers test the result.
UIManager* Ui() {
    const GameController* controller = GameController::Instance.get();
    return controller != nullptr ? controller->_UIManager.get() : nullptr;
}

}  // namespace

void PlayerController::Awake() {
    if (Instance.get() == nullptr) Instance = this;
    _Dragging = false;
    score = 0;
    // Checked before the divisions below: zero would give an infinite wait, a negative value a
    // negative one.
    if (_StepPerSecond <= 0) {
        host::Log::Warning("PlayerController: _StepPerSecond must be above 0, not " +
                           std::to_string(_StepPerSecond) + "; draining one step per second");
        _StepPerSecond = 1;
    }
    // With 20 likes a second in 10 steps, a step takes 2 likes and the wait is 0.1 s.
    _DecreasePerStep = _DecreasePerSecond / static_cast<float>(_StepPerSecond);
    _FinishLineDecreaseWait = 1.0f / static_cast<float>(_StepPerSecond);
}

void PlayerController::OnEnable() {
    // `this` is the key OnDisable removes the handlers by; they capture the raw pointer, so they
    // must not outlive the player.
    TouchManager::OnTouchDown.Subscribe(this, [this](util::Vec3 p) { OnTouchDown(p); });
    TouchManager::OnTouchUp.Subscribe(this, [this](util::Vec3 p) { OnTouchUp(p); });
    TouchManager::OnTouchDrag.Subscribe(this, [this](util::Vec3 p) { OnTouchDrag(p); });
}

void PlayerController::OnDisable() {
    TouchManager::OnTouchDown.Unsubscribe(this);
    TouchManager::OnTouchUp.Unsubscribe(this);
    TouchManager::OnTouchDrag.Unsubscribe(this);
}

void PlayerController::Start() {
    const host::Node* button = _LikeBtn.get();
    const host::SkinnedMeshRenderer* mesh = _LikeBtnMesh.get();
    if (button != nullptr && mesh != nullptr && mesh->mesh != nullptr) {
        likeBtnSize = util::Vec3::Scale(button->localScale(), mesh->mesh->bounds.size);
    }
    UpdateStartCount();
}

bool PlayerController::InGameplay() const {
    const GameController* controller = GameController::Instance.get();
    return controller != nullptr && controller->_State == GameState::Gameplay;
}

void PlayerController::Update() {
    if (!InGameplay() || !(move || finishLineReached)) return;
    host::Node& node = transform();
    util::Vec3 p = node.position();
    // At speed 5, a frame of 0.02 s facing straight along +z advances 0.1 unit.
    p.z += _ForwardMaxSpeed * host::Time::deltaTime() * node.forward().z;
    if (moveX != 0) p.x = moveX;
    node.SetPosition(p);
}

void PlayerController::UpdateStartCount() {
    const GameController* controller = GameController::Instance.get();
    const IncrementalSystem* upgrades =
        controller != nullptr ? controller->_IncrementalSystem.get() : nullptr;
    const int startCount = upgrades != nullptr ? upgrades->CurrentPostCount() : 0;
    if (InGameplay()) {
        // A repeated call adds the whole post count again: 30 with a post count of 12 becomes 42,
        // then 54.
        _CurrentCount = util::SaturatingAdd(_CurrentCount, startCount);
    } else {
        _CurrentCount = startCount;
    }
    SetNumberModels();
}

void PlayerController::SetLevel() {
    UpdateStartCount();
}

void PlayerController::OnStartLevel() {
    // Set before Shoot starts, because its loop runs only while this holds; the fire rate and its
    // waits must be ready by then too.
    move = true;
    _CurrentFireRate = _BaseFireRate;
    SetThrowInterval();
    if (host::Node* model = _AnimRotateParent.get()) {
        host::Tweens::Current().Rotate(*model, _PlayRotation, 0.25f);
    }
    PlayRunAnimation();
    StartRoutine(Shoot());
}

void PlayerController::PlayRunAnimation() {
    const AnimParamManager* names = AnimParamManager::Instance.get();
    // Without a manager or a trigger name the run still starts, just with no animation trigger.
    if (names == nullptr || names->_RunParam.empty()) return;
    for (host::Animator* animator : gameObject().GetComponentsInChildren<host::Animator>()) {
        animator->SetTrigger(names->_RunParam);
    }
}

void PlayerController::OnTouchDown(util::Vec3 pos) {
    // Refusing a second touch during a drag keeps the first anchor; replacing it would make the
    // player jump sideways.
    if (!move || Util::IsPointerOverUIObject() || _Dragging) return;
    if (!InGameplay()) return;
    touchStartPos = pos;
    _Dragging = true;
    startTransformX = transform().position().x;
    if (UIManager* ui = Ui()) ui->HideIncrementSystem();
}

void PlayerController::OnTouchDrag(util::Vec3 pos) {
    if (!_Dragging) return;
    // Measured from the drag's start, not the last event, so returning the finger returns the
    // player. From x = 1 with a factor of 0.01, 150 pixels right gives 2.5, which a maximum of 2
    // cuts to 2.
    const float target = startTransformX + (pos.x - touchStartPos.x) * _DistTravelledPerScreenWidth;
    moveX = util::Clamp(target, _XRange.min, _XRange.max);
}

void PlayerController::OnTouchUp(util::Vec3 /*pos*/) {
    // OnGameOver calls this before it fails the level, while the state can still read Gameplay and
    // the drag can be cleared.
    if (!InGameplay()) return;
    moveX = 0;
    _Dragging = false;
    const LevelManager* levels = LevelManager::Instance.get();
    // No drag is required to get here: a release after an ignored touch also counts for the
    // tutorial.
    if (levels == nullptr || levels->_ExternalLevel != 1) return;
    if (GameController* controller = GameController::Instance.get()) controller->ResetTutTimer();
    if (UIManager* ui = Ui()) ui->CompleteTapReleaseTutorial();
}

void PlayerController::OnCloseTutorialClicked() {
    // The checks of OnTouchDown still apply; once accepted, drag offsets count from pixel x = 0.
    OnTouchDown(util::Vec3{0, 0, 0});
}

void PlayerController::BackDown() {
    // The target is fixed at the call: from z = 40 with a distance of 10 the tween heads for 30,
    // whatever Update adds meanwhile.
    const float z = transform().position().z - _BackingDistance;
    host::Tweens::Current().MoveAxis(transform(), host::Tweens::Axis::Z, z, _BackingTime);
}

// The state hash and the trace read the fields in the order they are registered: the area
// steps run in the header's order, and each keeps its fields' order.
void PlayerController::Describe(host::TypeBuilder<PlayerController>& t) {
    // The three fields shared by all areas are registered between the run's and the shooting
    // fields, as in the header.
    DescribeRun(t);
    t.Field("_CurrentCount", &PlayerController::_CurrentCount);
    t.Field("_ThrowValue", &PlayerController::_ThrowValue);
    t.Field("_3DPool", &PlayerController::_3DPool);
    DescribeShooting(t);
    DescribeContacts(t);
    DescribeDigits(t);
}

// Inserting or moving a field here changes the order the state hash reads; `move`, moveX and the
// drag state are not among these fields.
void PlayerController::DescribeRun(host::TypeBuilder<PlayerController>& t) {
    t.Field("_ForwardMaxSpeed", &PlayerController::_ForwardMaxSpeed);
    t.Field("_DistTravelledPerScreenWidth", &PlayerController::_DistTravelledPerScreenWidth);
    t.Field("_XRange", &PlayerController::_XRange);
    t.Field("_MinPointForBacking", &PlayerController::_MinPointForBacking);
    t.Field("_BackingDistance", &PlayerController::_BackingDistance);
    t.Field("_BackingTime", &PlayerController::_BackingTime);
    t.Field("_PlayRotation", &PlayerController::_PlayRotation);
    t.Field("_AnimRotateParent", &PlayerController::_AnimRotateParent);
    t.Field("cam", &PlayerController::cam);
    t.Operation("UpdateStartCount", &PlayerController::UpdateStartCount);
    t.Operation("SetLevel", &PlayerController::SetLevel);
    t.Operation("OnStartLevel", &PlayerController::OnStartLevel);
    t.Operation("OnCloseTutorialClicked", &PlayerController::OnCloseTutorialClicked);
    t.Operation("BackDown", &PlayerController::BackDown);
}
