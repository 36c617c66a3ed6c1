#include "ui/ui_manager.h"

#include <string>

#include "game/economy/data_strings.h"
#include "game/economy/game_save_helper.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_detail_script.h"
#include "game/flow/level_manager.h"
#include "game/player/player_controller.h"
#include "host/core/log.h"
#include "host/core/time.h"
#include "host/core/trace.h"
#include "host/core/value_range_traits.h"
#include "host/io/prefs.h"
#include "host/tween/tweens.h"
#include "util/math.h"
#include "util/number_text.h"

namespace {

void SetShown(const host::Ref<host::SceneObject>& object, bool shown) {
    if (host::SceneObject* o = object.get()) o->SetActive(shown);
}

int CurrentLevel() {
    const LevelManager* levels = LevelManager::Instance.get();
    return levels != nullptr ? levels->_ExternalLevel : 1;
}

}  // namespace

bool UIManager::TapTutorialComplete() const {
    return host::Prefs::GetInt(DataStrings::_TapTutorial, 0) == 1;
}

bool UIManager::TapReleaseTutComplete() const {
    return host::Prefs::GetInt(DataStrings::_TapReleaseTutorial, 0) == 1;
}

void UIManager::OnEnable() {
    GameSaveHelper::OnSaveFileLoaded.Subscribe(
        this, [this](const SavedData& data) { OnSaveFileLoaded(data); });
}

void UIManager::OnDisable() {
    GameSaveHelper::OnSaveFileLoaded.Unsubscribe(this);
}

void UIManager::OnSaveFileLoaded(const SavedData& /*data*/) {
    UpdateMoneyCount();
}

void UIManager::SetValues() {
    const int level = CurrentLevel();
    if (host::UIText* text = _CurrentLevelInProgress.get()) text->text = std::to_string(level);
    const GameController* controller = GameController::Instance.get();
    const LevelDetailScript* details =
        controller != nullptr ? controller->_CurrentLevelInfo.get() : nullptr;
    const host::Node* finish = details != nullptr ? details->_FinishLine.get() : nullptr;
    _FinishLineDist = finish != nullptr ? finish->position().z : 0;
    if (level <= 1) SetShown(_IncrementalSystemUI, false);
}

void UIManager::StartLevel() {
    GameController* controller = GameController::Instance.get();
    if (controller == nullptr || controller->_State == GameState::Gameplay) return;
    Invoke("DisableStartScreen", 1);
    controller->StartGame();
}

void UIManager::DisableStartScreen() {
    SetShown(_StartScreen, false);
}

void UIManager::OnLevelCompleted(float multiplier) {
    if (host::UIText* title = _LevelNumberText.get()) {
        title->text = "Level " + std::to_string(CurrentLevel()) + "\nCompleted";
    }
    SetShown(_LevelCompletePanel, true);
    const PlayerController* player = PlayerController::Instance.get();
    const int count = player != nullptr ? player->_CurrentCount : 0;
    const int total = util::SaturatingTruncate(static_cast<float>(count) * multiplier);
    if (host::UIText* money = _LevelMoneyText.get()) {
        money->text = util::FixedText(player != nullptr ? player->MoneyCollected() : 0, 0);
    }
    host::UIText* multiplierText = _MultiplierTxt.get();
    if (multiplierText == nullptr) return;
    multiplierText->text = "X " + util::GeneralText(multiplier);
    host::Tweens& tweens = host::Tweens::Current();
    const host::Ref<host::UIText> totalText = _TotalEndScore;
    tweens
        .ToFloat(
            *multiplierText, [multiplierText] { return multiplierText->alpha(); },
            [multiplierText](float a) { multiplierText->SetAlpha(a); }, 1, 0.2f)
        .OnComplete([totalText, total] {
            host::UIText* target = totalText.get();
            if (target == nullptr) return;
            host::Tweens::Current().Value(*target, 0, total, 1, [totalText](int value) {
                if (host::UIText* t = totalText.get()) t->text = std::to_string(value);
            });
        });
}

void UIManager::OnLevelFailed() {
    HideIncrementSystem();
    SetShown(_LevelFailPanel, true);
}

void UIManager::OnLevelContinue() {
    if (GameController* controller = GameController::Instance.get()) controller->GoToNextLevel();
}

void UIManager::OnLevelRetry() {
    if (GameController* controller = GameController::Instance.get()) controller->OnLevelRetry();
}

void UIManager::OnLevelReset() {
    if (GameController* controller = GameController::Instance.get()) controller->OnLevelReset();
}

void UIManager::OnGamePaused() {
    if (GameController* controller = GameController::Instance.get()) controller->OnGamePaused();
}

void UIManager::OnGameResumed() {
    if (GameController* controller = GameController::Instance.get()) controller->OnGameResumed();
}

void UIManager::AddMoney(float money) {
    GameSaveHelper* save = GameSaveHelper::Instance.get();
    if (save == nullptr) {
        host::Log::Error("UIManager: no save record to add money to");
        return;
    }
    save->_SavedData._Money += money;
    host::Trace::Emit("money", {{"delta", money}, {"total", save->_SavedData._Money}});
    UpdateMoneyCount();
}

void UIManager::UpdateMoneyCount() {
    host::UIText* text = _MoneyCountText.get();
    const GameSaveHelper* save = GameSaveHelper::Instance.get();
    if (text == nullptr || save == nullptr) return;
    text->text = util::FixedText(save->_SavedData._Money, 1);
}

void UIManager::ShowTapReleaseTutorial() {}

void UIManager::CompleteTapReleaseTutorial() {
    if (TapReleaseTutComplete()) return;
    tapReleaseTutComplete = true;
    host::Prefs::SetInt(DataStrings::_TapReleaseTutorial, 1);
    SetShown(_TapReleaseTutorial, false);
}

void UIManager::UpdateIncrementalButtons() {}

void UIManager::StartIncrementShow() {
    StopIncrementShow();
    startIncrementIE = StartRoutine(IncrementShowRoutine());
}

void UIManager::StopIncrementShow() {
    if (startIncrementIE) {
        StopRoutine(startIncrementIE);
        startIncrementIE = {};
    }
    if (hidingIncrement) return;
    if (host::RectTransform* panel = _IncrementalSystemTransform.get()) {
        host::Tweens::Current().Kill(*panel);
    }
}

void UIManager::HideIncrementSystem() {
    StopIncrementShow();
    if (incrementHidden) return;
    host::RectTransform* panel = _IncrementalSystemTransform.get();
    if (showingIncrement && panel != nullptr) host::Tweens::Current().Kill(*panel);
    hidingIncrement = true;
    showingIncrement = false;
    SlideTo(_IncrementHidePos, true);
}

host::Routine UIManager::IncrementShowRoutine() {
    co_await host::Seconds(_IncrementShowWait);
    startIncrementIE = {};
    if (!incrementHidden) co_return;
    host::RectTransform* panel = _IncrementalSystemTransform.get();
    if ((showingIncrement || hidingIncrement) && panel != nullptr) {
        host::Tweens::Current().Kill(*panel);
    }
    incrementHidden = false;
    hidingIncrement = false;
    showingIncrement = true;
    SlideTo(_IncrementShowPos, false);
}

void UIManager::SlideTo(util::Vec3 position, bool hiding) {
    host::RectTransform* panel = _IncrementalSystemTransform.get();
    const host::Ref<UIManager> self = this;
    const auto done = [self, hiding] {
        UIManager* ui = self.get();
        if (ui == nullptr) return;
        if (hiding) {
            ui->incrementHidden = true;
            ui->hidingIncrement = false;
        } else {
            ui->showingIncrement = false;
        }
    };
    if (panel == nullptr) {
        done();
        return;
    }
    host::Tweens::Current()
        .ToVec2(
            *panel, [panel] { return panel->anchoredPosition(); },
            [panel](util::Vec2 p) { panel->SetAnchoredPosition(p); },
            util::Vec2{position.x, position.y}, _IncrementAnimTime)
        .OnComplete(done);
}

void UIManager::Start() {}

void UIManager::Update() {}

void UIManager::UpdateScore(int /*score*/) {}

void UIManager::UpdateLevelProgress(float /*progress*/) {}

void UIManager::ShowTapTutorial() {}

bool UIManager::TapTutorialActive() {
    return false;
}

bool UIManager::TapReleaseTutorialActive() {
    return false;
}

void UIManager::CompleteTapTutorial() {}

void UIManager::AllyCollectFeedback(const std::string& /*txt*/) {}

void UIManager::OnWrongColorCollected() {}

void UIManager::ShowEffect() {}

void UIManager::DisableEffect() {}

void UIManager::TurnOffAfterTime(host::Ref<host::SceneObject> /*obj*/) {}

void UIManager::OnClaimMoney(host::Ref<host::RectTransform> /*moneyCount*/) {}

void UIManager::WatchADForExtraReward(float /*multi*/,
                                      host::Ref<host::RectTransform> /*moneyCount*/,
                                      host::Ref<host::UIButton> /*adBtn*/,
                                      host::Ref<host::UIButton> /*simpleBtn*/) {}

void UIManager::ShowInterstitialAd() {}

host::RoutineHandle UIManager::AnimateCoinGroup(util::Vec3 /*startPos*/, float /*_Money*/) {
    return {};
}

host::RoutineHandle UIManager::AnimateGroupOfCoins(util::Vec3 /*startPos*/, float /*_Money*/) {
    return {};
}

host::RoutineHandle UIManager::AnimateMysteryBoxCoin(util::Vec3 /*startPos*/, float /*_Money*/) {
    return {};
}

host::RoutineHandle UIManager::AnimateCoins(util::Vec3 /*startPos*/, util::Vec3 /*targetPos*/) {
    return {};
}

void UIManager::AnimateCoinInGP(util::Vec3 /*currentPos*/) {}

void UIManager::Describe(host::TypeBuilder<UIManager>& t) {
    t.Field("_StartScreen", &UIManager::_StartScreen);
    t.Field("_LevelCompletePanel", &UIManager::_LevelCompletePanel);
    t.Field("_LevelFailPanel", &UIManager::_LevelFailPanel);
    t.Field("_IncrementalSystemUI", &UIManager::_IncrementalSystemUI);
    t.Field("_ScoreTxt", &UIManager::_ScoreTxt);
    t.Field("_TotalEndScore", &UIManager::_TotalEndScore);
    t.Field("_AllyCollectFeedback", &UIManager::_AllyCollectFeedback);
    t.Field("_TapTutorial", &UIManager::_TapTutorial);
    t.Field("_TapReleaseTutorial", &UIManager::_TapReleaseTutorial);
    t.Field("_LevelMoneyText", &UIManager::_LevelMoneyText);
    t.Field("_WaitBeforeLoadingScene", &UIManager::_WaitBeforeLoadingScene);
    t.Field("_LevelNumberText", &UIManager::_LevelNumberText);
    t.Field("_MultiplierTxt", &UIManager::_MultiplierTxt);
    t.Field("_IncrementalSystemTransform", &UIManager::_IncrementalSystemTransform);
    t.Field("_IncrementShowWait", &UIManager::_IncrementShowWait);
    t.Field("_IncrementAnimTime", &UIManager::_IncrementAnimTime);
    t.Field("_IncrementShowPos", &UIManager::_IncrementShowPos);
    t.Field("_IncrementHidePos", &UIManager::_IncrementHidePos);
    t.Field("incrementHidden", &UIManager::incrementHidden);
    t.Field("hidingIncrement", &UIManager::hidingIncrement);
    t.Field("showingIncrement", &UIManager::showingIncrement);
    t.Field("_WrongColorEffect", &UIManager::_WrongColorEffect);
    t.Field("colorEffectImgs", &UIManager::colorEffectImgs);
    t.Field("_LastEffectTime", &UIManager::_LastEffectTime);
    t.Field("_EffectTime", &UIManager::_EffectTime);
    t.Field("defaultFade", &UIManager::defaultFade);
    t.Field("effectActive", &UIManager::effectActive);
    t.Field("_LevelProgressImg", &UIManager::_LevelProgressImg);
    t.Field("_LevelProgressIndicator", &UIManager::_LevelProgressIndicator);
    t.Field("_ProgressIndicatorExtent", &UIManager::_ProgressIndicatorExtent);
    t.Field("_CurrentLevelInProgress", &UIManager::_CurrentLevelInProgress);
    t.Field("_FinishLineDist", &UIManager::_FinishLineDist);
    t.Field("_CoinsImg", &UIManager::_CoinsImg);
    t.Field("_3DCoinOG", &UIManager::_3DCoinOG);
    t.Field("_MoneyCountText", &UIManager::_MoneyCountText);
    t.Field("_UIPool", &UIManager::_UIPool);
    t.Field("_CoinAnimObj", &UIManager::_CoinAnimObj);
    t.Field("_3DCoinTemplate", &UIManager::_3DCoinTemplate);
    t.Field("_CoinAnimateTime", &UIManager::_CoinAnimateTime);
    t.Field("tapTutorialComplete", &UIManager::tapTutorialComplete);
    t.Field("tapReleaseTutComplete", &UIManager::tapReleaseTutComplete);
    t.Operation("SetValues", &UIManager::SetValues);
    t.Operation("StartLevel", &UIManager::StartLevel);
    t.Operation("DisableStartScreen", &UIManager::DisableStartScreen);
    t.Operation("UpdateScore", &UIManager::UpdateScore);
    t.Operation("UpdateLevelProgress", &UIManager::UpdateLevelProgress);
    t.Operation("OnLevelCompleted", &UIManager::OnLevelCompleted);
    t.Operation("OnLevelFailed", &UIManager::OnLevelFailed);
    t.Operation("OnLevelContinue", &UIManager::OnLevelContinue);
    t.Operation("OnLevelRetry", &UIManager::OnLevelRetry);
    t.Operation("OnLevelReset", &UIManager::OnLevelReset);
    t.Operation("OnGamePaused", &UIManager::OnGamePaused);
    t.Operation("OnGameResumed", &UIManager::OnGameResumed);
    t.Operation("ShowTapTutorial", &UIManager::ShowTapTutorial);
    t.Operation("ShowTapReleaseTutorial", &UIManager::ShowTapReleaseTutorial);
    t.Operation("TapTutorialActive", &UIManager::TapTutorialActive);
    t.Operation("TapReleaseTutorialActive", &UIManager::TapReleaseTutorialActive);
    t.Operation("CompleteTapTutorial", &UIManager::CompleteTapTutorial);
    t.Operation("CompleteTapReleaseTutorial", &UIManager::CompleteTapReleaseTutorial);
    t.Operation("UpdateIncrementalButtons", &UIManager::UpdateIncrementalButtons);
    t.Operation("StartIncrementShow", &UIManager::StartIncrementShow);
    t.Operation("HideIncrementSystem", &UIManager::HideIncrementSystem);
    t.Operation("AllyCollectFeedback", &UIManager::AllyCollectFeedback);
    t.Operation("OnWrongColorCollected", &UIManager::OnWrongColorCollected);
    t.Operation("ShowEffect", &UIManager::ShowEffect);
    t.Operation("DisableEffect", &UIManager::DisableEffect);
    t.Operation("TurnOffAfterTime", &UIManager::TurnOffAfterTime);
    t.Operation("AddMoney", &UIManager::AddMoney);
    t.Operation("UpdateMoneyCount", &UIManager::UpdateMoneyCount);
    t.Operation("OnClaimMoney", &UIManager::OnClaimMoney);
    t.Operation("WatchADForExtraReward", &UIManager::WatchADForExtraReward);
    t.Operation("ShowInterstitialAd", &UIManager::ShowInterstitialAd);
    t.Operation("AnimateCoinGroup", &UIManager::AnimateCoinGroup);
    t.Operation("AnimateGroupOfCoins", &UIManager::AnimateGroupOfCoins);
    t.Operation("AnimateMysteryBoxCoin", &UIManager::AnimateMysteryBoxCoin);
    t.Operation("AnimateCoins", &UIManager::AnimateCoins);
    t.Operation("AnimateCoinInGP", &UIManager::AnimateCoinInGP);
}
