/*
 * Shows a reward that follows a swinging arrow and passes the player's choice of claim to the HUD.
 * Awake fixes the base amount; each Update then turns the arrow's angle into a multiplier,
 * multiplies the base by it and starts a tween that counts the shown value toward the product. The
 * buttons stop the arrow and call UIManager, which does the paying. The traits at the end let
 * scene data supply the multiplier zones.
 */
#include "ui/random_reward_meter.h"

#include <cmath>
#include <string>

#include "game/flow/game_controller.h"
#include "game/player/player_controller.h"
#include "host/core/scene_object.h"
#include "host/core/value_range_traits.h"
#include "host/tween/tweens.h"
#include "host/ui/rect_transform.h"
#include "ui/ui_manager.h"
#include "util/number_text.h"

namespace {

// Null when there is no game controller or it has no UIManager; both button handlers then stop
// after halting the arrow.
UIManager* Hud() {
    const GameController* controller = GameController::Instance.get();
    return controller != nullptr ? controller->_UIManager.get() : nullptr;
}

}  // namespace

void RandomRewardMeter::Awake() {
    float base = 0;
    PlayerController* player = PlayerController::Instance.get();
    if (player != nullptr) base = player->MoneyCollected();
    if (base <= 0) {
        const GameController* controller = GameController::Instance.get();
        base = controller != nullptr ? controller->_MinMoney : 0;
        if (player != nullptr) player->SetMoneyCollected(base);
    }
    // All three start equal, so the text shows the plain base before the first Update applies a
    // multiplier.
    rewardVal = newRewardVal = rewardTempVal = base;
    UpdateRewardValue();
}

void RandomRewardMeter::Update() {
    if (const host::Node* arrow = _Arrow.get()) {
        GetMultiForAngle(std::fabs(arrow->localEulerAngles().z));
    }
    // Always computed from the base and not from the last product, so multipliers do not pile up:
    // a base of 200 gives 600 in a zone of 3 and 400 in a zone of 2.
    newRewardVal = rewardVal * currentMulti;
    // A count already heading for this value runs on: one started afresh every frame would
    // write its own start value last and hold the text still.
    host::Tweens& tweens = host::Tweens::Current();
    if (rewardTempVal == newRewardVal) return;
    // The target alone is not enough to go by, because countingTo keeps its value after a count
    // has ended or been killed.
    if (countingTo == newRewardVal && tweens.IsTweening(*this)) return;
    // The old count must go first, or two tweens would write rewardTempVal in turn. The new one
    // starts from the value now shown, so the text does not jump.
    tweens.Kill(*this);
    countingTo = newRewardVal;
    // The callback holds a reference instead of this, so a step that runs after the meter is gone
    // does nothing.
    const host::Ref<RandomRewardMeter> self = this;
    tweens.Value(*this, rewardTempVal, newRewardVal, _TimeToMoveToNextMulti, [self](float value) {
        RandomRewardMeter* meter = self.get();
        if (meter == nullptr) return;
        meter->rewardTempVal = value;
        meter->UpdateRewardValue();
    });
}

void RandomRewardMeter::UpdateRewardValue() {
    if (host::UIText* text = _RewardText.get())
        text->text = "$" + util::FixedText(rewardTempVal, 0);
}

void RandomRewardMeter::GetMultiForAngle(float angle) {
    // Both sides of the swing share one scale: 350 folds to 10, and 200 folds to 160.
    if (angle > 180) angle = 360 - angle;
    for (const AngleAndMulti& zone : _AngleAndMulti) {
        // With zones (0, 30] and (30, 60] an angle of 30 belongs to the first only. The loop does
        // not stop at a match, so a later zone overrides an earlier one that overlaps it.
        if (zone._AngleRange.min < angle && angle <= zone._AngleRange.max)
            currentMulti = zone._Multi;
    }
}

void RandomRewardMeter::StopArrow() {
    if (host::Animator* anim = _ArrowAnim.get()) anim->SetEnabled(false);
}

void RandomRewardMeter::OnAdBtnClicked() {
    StopArrow();
    UIManager* hud = Hud();
    if (hud == nullptr) return;
    // Stays empty when there is no text; the HUD then starts the coins at its own coin icon.
    host::Ref<host::RectTransform> place;
    if (host::UIText* text = _RewardText.get()) {
        place = text->gameObject().GetComponent<host::RectTransform>();
    }
    hud->WatchADForExtraReward(currentMulti, place, _AdBtn, _SimpleClaimBtn);
}

void RandomRewardMeter::OnClaimBtnClicked() {
    host::UIButton* claim = _SimpleClaimBtn.get();
    // Switched off before anything else, so a second click cannot claim again. The advert button
    // is left to the HUD, which switches both buttons off once the reward is granted.
    if (claim != nullptr) claim->interactable = false;
    StopArrow();
    UIManager* hud = Hud();
    if (hud == nullptr) return;
    host::Ref<host::RectTransform> place;
    if (claim != nullptr) place = claim->gameObject().GetComponent<host::RectTransform>();
    hud->OnClaimMoney(place);
}

void RandomRewardMeter::Describe(host::TypeBuilder<RandomRewardMeter>& t) {
    t.Field("_RewardText", &RandomRewardMeter::_RewardText);
    t.Field("_Arrow", &RandomRewardMeter::_Arrow);
    t.Field("_ArrowAnim", &RandomRewardMeter::_ArrowAnim);
    t.Field("_SimpleClaimBtn", &RandomRewardMeter::_SimpleClaimBtn);
    t.Field("_AdBtn", &RandomRewardMeter::_AdBtn);
    t.Field("_TimeToMoveToNextMulti", &RandomRewardMeter::_TimeToMoveToNextMulti);
    t.Field("_AngleAndMulti", &RandomRewardMeter::_AngleAndMulti);
    t.Field("rewardVal", &RandomRewardMeter::rewardVal);
    t.Field("newRewardVal", &RandomRewardMeter::newRewardVal);
    t.Field("rewardTempVal", &RandomRewardMeter::rewardTempVal);
    t.Field("currentMulti", &RandomRewardMeter::currentMulti);
    t.Operation("UpdateRewardValue", &RandomRewardMeter::UpdateRewardValue);
    t.Operation("GetMultiForAngle", &RandomRewardMeter::GetMultiForAngle);
    t.Operation("OnAdBtnClicked", &RandomRewardMeter::OnAdBtnClicked);
    t.Operation("OnClaimBtnClicked", &RandomRewardMeter::OnClaimBtnClicked);
}

bool host::FieldTraits<RandomRewardMeter::AngleAndMulti>::Read(RandomRewardMeter::AngleAndMulti& v,
                                                               const nlohmann::json& j,
                                                               LoadContext& ctx, std::string& err) {
    if (!j.is_object()) {
        err = "expected a zone object {\"_AngleRange\": {\"min\": a, \"max\": b}, \"_Multi\": m}";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        // Unknown keys are refused, so a misspelt field is reported and not silently ignored.
        if (key != "_AngleRange" && key != "_Multi") {
            err = "unknown zone field '" + key + "'";
            return false;
        }
    }
    // Reading goes into a copy, so a failure halfway leaves v untouched, and a key that is absent
    // keeps the value v already had.
    RandomRewardMeter::AngleAndMulti read = v;
    if (j.contains("_AngleRange") &&
        !FieldTraits<util::MinMaxFloat>::Read(read._AngleRange, j["_AngleRange"], ctx, err)) {
        err = "_AngleRange: " + err;
        return false;
    }
    if (j.contains("_Multi") && !FieldTraits<float>::Read(read._Multi, j["_Multi"], ctx, err)) {
        err = "_Multi: " + err;
        return false;
    }
    v = read;
    return true;
}

void host::FieldTraits<RandomRewardMeter::AngleAndMulti>::Copy(
    RandomRewardMeter::AngleAndMulti& dst, const RandomRewardMeter::AngleAndMulti& src,
    const RefRemap& /*remap*/) {
    // A zone holds only numbers and no references, so there is nothing to remap.
    dst = src;
}
