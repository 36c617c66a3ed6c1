// What the player runs into, the finish-line drain, the level's end and the small effects.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "game/flow/game_controller.h"
#include "game/player/player_controller.h"
#include "game/track/bonus_tile.h"
#include "game/track/gate.h"
#include "game/track/like_item.h"
#include "game/track/post_item.h"
#include "host/core/engine.h"
#include "host/core/pools.h"
#include "host/core/scene.h"
#include "host/core/scene_object.h"
#include "host/core/time.h"
#include "host/core/trace.h"
#include "host/physics/collider.h"
#include "host/render/animator.h"
#include "host/tween/tweens.h"
#include "ui/ui_manager.h"
#include "util/math.h"

namespace {

// The component on the contact's object or, failing that, on an ancestor (a trigger volume may
// sit on a child of the track object).
template <class T>
T* Find(host::SceneObject& object) {
    if (T* t = object.GetComponent<T>()) return t;
    return object.GetComponentInParent<T>();
}

host::Pools& Pools() {
    return host::Pools::Current();
}

// The drained count as the integer nearest to it, a half to the even neighbour (rint), held
// within the int range: near the top of that range the float count reads 2^31, which a plain
// conversion would make undefined. The count never shows below 0.
int RoundToCount(float c) {
    const float rounded = std::rint(c);
    if (!(rounded > 0)) return 0;  // NaN too
    // 2^31 is exact as a float; every float below it converts into range.
    if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

}  // namespace

// SetNumberModels writes the count it shows; a loss that ends the game redraws nothing, so it
// writes the count it left here instead. A redraw of an unchanged count (the start count is set
// at creation and again by the level's set-up) writes nothing, so each change is written once.
void PlayerController::EmitCount() {
    if (tracedCount == _CurrentCount) return;
    tracedCount = _CurrentCount;
    host::Trace::Current().Emit("count", {{"value", _CurrentCount}});
}

void PlayerController::OnTriggerEnter(host::Collider& other) {
    host::SceneObject& object = other.gameObject();
    const std::string& tag = object.tag();
    if (tag.empty() || tag == "ThrowItem" || tag == "Player") return;
    host::Trace::Current().Emit("contact", {{"tag", tag}, {"object", object.name()}});
    const float now = host::Time::time();
    if (tag == "Multiplier") {
        Gate* gate = Find<Gate>(object);
        if (gate == nullptr) return;
        const float z = gate->transform().position().z;
        if (z - lastGateTime < 1) return;
        lastGateTime = z;
        OnGateHit(*gate);
        object.scene().Destroy(gate->gameObject());
        return;
    }
    if (tag == "PostItem") {
        if (now - lastPostTime < 0.02f) return;
        lastPostTime = now;
        if (PostItem* post = Find<PostItem>(object)) OnHitPostItem(*post);
        return;
    }
    if (tag == "EndSystemPost") {
        OnLevelComplete(1);
        return;
    }
    if (tag == "NumberItem") {
        if (now - lastNumberItemTime < 0.1f) return;
        lastNumberItemTime = now;
        if (LikeItem* item = Find<LikeItem>(object)) OnHitNumberItem(*item);
        return;
    }
    if (tag == "FinishLine") {
        if (!finishLineReached) OnFinishLineReached();
        return;
    }
    if (tag == "Bonus") {
        if (BonusTile* tile = object.GetComponent<BonusTile>()) OnBonusTile(*tile);
        return;
    }
    if (tag == "Money") ShowMoneyParticle(object.node());
}

void PlayerController::OnBonusTile(BonusTile& tile) {
    if (tile._Requirement > static_cast<float>(_CurrentCount)) {
        OnLevelComplete(tile._Multiplier);
        return;
    }
    host::Node* gate = tile._Gate.get();
    if (gate == nullptr) return;
    const float yaw = tile.transform().localScale().x < 0 ? 90.0f : -90.0f;
    host::Tweens::Current().Rotate(*gate, {0, yaw, 0}, 0.25f);
}

void PlayerController::OnHitPostItem(PostItem& post) {
    const int v = post._LikeNumber;
    // Running into a post moves likes only; its money comes from thrown likes alone.
    host::Trace::Current().Emit(
        "postunpaid", {{"object", post.gameObject().name()}, {"number", v}, {"by", "runner"}});
    _CurrentCount = util::SaturatingAdd(_CurrentCount, v);
    if (_CurrentCount <= 0) {
        EmitCount();
        OnGameOver();
        return;
    }
    if (v >= 0) {
        FlipDigits180();
        ShowCollectParticle();
    }
    SetNumberModels();
    post.gameObject().SetActive(false);
}

void PlayerController::OnHitNumberItem(LikeItem& item) {
    const int c = _CurrentCount;
    const int v = item._Count;
    // |v| as a wider integer: the magnitude of the lowest int does not fit an int.
    const long long magnitude = std::llabs(static_cast<long long>(v));
    if (v >= 0 || c >= magnitude) {
        _CurrentCount = util::SaturatingAdd(c, v);
        if (_CurrentCount <= 0) {
            EmitCount();
            OnGameOver();
            return;
        }
        if (v >= 0) {
            PlaySpin();
            ShowCollectParticle();
        }
        SetNumberModels();
        item.gameObject().SetActive(false);
        return;
    }
    if (c < _MinPointForBacking) {
        OnGameOver();
        return;
    }
    item.SetNumberModels();
    _CurrentCount = c - _MinPointForBacking;
    host::Trace::Current().Emit("push_back", {{"cost", _MinPointForBacking}});
    SetNumberModels();
    BackDown();
}

void PlayerController::OnFinishLineReached() {
    finishLineReached = true;
    // The drain speed stays the one derived at creation; this only records the share of the
    // count that the end section is tuned to (5 % of it, within 5 to 50 per second).
    _DecreasePerSecond = util::Clamp(0.05f * static_cast<float>(_CurrentCount), 5, 50);
    StartRoutine(DecreaseCountAfterFinishLine());
    const GameController* controller = GameController::Instance.get();
    const UIManager* ui = controller != nullptr ? controller->_UIManager.get() : nullptr;
    if (ui != nullptr) {
        if (host::SceneObject* panel = ui->_IncrementalSystemUI.get()) panel->SetActive(false);
    }
}

host::Routine PlayerController::DecreaseCountAfterFinishLine() {
    float c = static_cast<float>(_CurrentCount);
    while (move) {
        if (_CurrentCount <= 0) {
            OnLevelComplete(1);
            co_return;
        }
        c -= _DecreasePerStep;
        _CurrentCount = RoundToCount(c);
        SetNumberModels();
        host::Trace::Current().Emit(
            "drain", {{"step", _DecreasePerStep}, {"remaining", c}, {"value", _CurrentCount}});
        if (_CurrentCount <= 0) {
            OnLevelComplete(1);
            co_return;
        }
        // On schedule, so the drain keeps _StepPerSecond steps a second at any frame rate.
        co_await host::SecondsOnSchedule(_FinishLineDecreaseWait);
    }
}

void PlayerController::OnLevelComplete(float multiplier) {
    move = false;
    host::Tweens::Current().KillAll();
    for (host::Animator* animator : gameObject().GetComponentsInChildren<host::Animator>(true)) {
        animator->SetEnabled(false);
    }
    GameController* controller = GameController::Instance.get();
    if (controller == nullptr) return;
    if (controller->_State != GameState::Completed) {
        host::Trace::Current().Emit("result",
                                    {{"outcome", "complete"}, {"multiplier", multiplier}});
    }
    StartRoutine(controller->OnLevelComplete(multiplier));
}

void PlayerController::OnGameOver() {
    if (host::Node* model = _AnimRotateParent.get()) model->object().SetActive(false);
    move = false;
    OnTouchUp(transform().position());
    GameController* controller = GameController::Instance.get();
    if (controller == nullptr) return;
    if (controller->_State != GameState::Failed) {
        host::Trace::Current().Emit("result", {{"outcome", "fail"}, {"multiplier", 0}});
    }
    controller->OnLevelFailed();
}

void PlayerController::ShowCollectParticle() {
    const float now = host::Time::time();
    if (now - lastCollectParticleActive < _CollectParticleInterval) return;
    lastCollectParticleActive = now;
    host::SceneObject* effect = _CollectParticle.get();
    if (effect == nullptr) return;
    effect->SetActive(false);
    effect->SetActive(true);
}

void PlayerController::ShowUpgradeParticles() {
    FlipDigits180();
    host::Trace::Current().Emit("upgrade_effect", {{"count", _CurrentCount}});
    const host::Node* templ = _UpgradeParticles.get();
    if (templ == nullptr) return;
    host::SceneObject* effect = Pools().Spawn(_3DPool, templ->object());
    if (effect == nullptr) return;
    effect->SetActive(true);
    const util::Vec3 at = transform().position();
    effect->node().SetPosition({at.x, templ->position().y, at.z});
}

void PlayerController::ShowMoneyParticle(host::Node& node) {
    const GameController* controller = GameController::Instance.get();
    const host::Node* templ = controller != nullptr ? controller->_DollarParticles.get() : nullptr;
    if (templ != nullptr) {
        if (host::SceneObject* burst = Pools().Spawn(_3DPool, templ->object())) {
            const util::Vec3 at = node.position();
            burst->node().SetPosition({at.x, templ->position().y, at.z});
        }
    }
    node.object().scene().Destroy(node.object());
}

void PlayerController::OnCoinAcquired() {
    ++score;
    CoinAcquired();
}

void PlayerController::CoinAcquired() {
    // The HUD shows no coin score of its own; the score effect is what the player sees.
    const host::Node* templ = _ScoreAnim.get();
    if (templ == nullptr) return;
    host::SceneObject* effect = Pools().Spawn(_UIPool, templ->object());
    if (effect == nullptr) return;
    effect->node().SetPosition(templ->position());
    effect->SetActive(true);
}

void PlayerController::OnEnemyHitPlayer() {
    move = false;
    if (GameController* controller = GameController::Instance.get()) controller->OnLevelFailed();
}

void PlayerController::DescribeContacts(host::TypeBuilder<PlayerController>& t) {
    t.Field("lastGateTime", &PlayerController::lastGateTime);
    t.Field("_DecreasePerSecond", &PlayerController::_DecreasePerSecond);
    t.Field("_StepPerSecond", &PlayerController::_StepPerSecond);
    t.Field("_CollectParticle", &PlayerController::_CollectParticle);
    t.Field("_CollectParticleInterval", &PlayerController::_CollectParticleInterval);
    t.Field("_UpgradeParticles", &PlayerController::_UpgradeParticles);
    t.Field("_ScoreAnim", &PlayerController::_ScoreAnim);
    t.Field("_UIPool", &PlayerController::_UIPool);
    t.Field("score", &PlayerController::score);
    t.Field("moneyCollected", &PlayerController::moneyCollected);
    t.Operation("OnFinishLineReached", &PlayerController::OnFinishLineReached);
    t.Operation("OnLevelComplete", &PlayerController::OnLevelComplete);
    t.Operation("OnGameOver", &PlayerController::OnGameOver);
    t.Operation("ShowCollectParticle", &PlayerController::ShowCollectParticle);
    t.Operation("ShowUpgradeParticles", &PlayerController::ShowUpgradeParticles);
    t.Operation("OnCoinAcquired", &PlayerController::OnCoinAcquired);
    t.Operation("CoinAcquired", &PlayerController::CoinAcquired);
    t.Operation("OnEnemyHitPlayer", &PlayerController::OnEnemyHitPlayer);
}
