/*
 * Drives a level through one state field: the start, completion and failure paths change it
 * through SetState, report to analytics, then tell the player, the HUD or the movers. SetLevel
 * comes first, because it stores the level whose movers are stopped at the end. Money for a like
 * is paid at once, while its label is rate limited separately. Leaving a level goes through
 * Restart, with the record saved beforehand when the level advances. Collaborators are looked up
 * at the time of use, and a missing one skips its step.
 */
#include "game/flow/game_controller.h"

#include <algorithm>
#include <string>

#include "ads/max_sdk_ad_manager.h"
#include "audio/sound_manager.h"
#include "game/common/util.h"
#include "game/economy/data_strings.h"
#include "game/economy/game_save_helper.h"
#include "game/economy/incremental_system.h"
#include "game/flow/floating_money_label.h"
#include "game/flow/level_detail_script.h"
#include "game/flow/level_manager.h"
#include "game/player/player_controller.h"
#include "game/track/mover.h"
#include "host/core/engine.h"
#include "host/core/time.h"
#include "host/core/trace.h"
#include "host/io/prefs.h"
#include "host/platform/analytics_service.h"
#include "ui/app_rating_script.h"
#include "ui/fake_leaderboard.h"
#include "ui/name_generator.h"
#include "ui/ui_manager.h"
#include "util/math.h"

namespace {

// Falls back to level "1" when there is no level manager.
std::string LevelText() {
    const LevelManager* levels = LevelManager::Instance.get();
    return std::to_string(levels != nullptr ? levels->_ExternalLevel : 1);
}

void SendProgression(host::ProgressionStatus status) {
    host::AnalyticsService::Current().ProgressionEvent(status, LevelText());
}

// No sound manager counts as vibration off.
bool VibrationOn() {
    const SoundManager* sound = SoundManager::Instance.get();
    return sound != nullptr && sound->_Vibration;
}

}  // namespace

void GameController::Awake() {
    // The reference reads null once its controller is gone, so the controller of a reloaded scene
    // can take the place.
    if (Instance.get() == nullptr) Instance = this;
    host::Time::SetTargetFrameRate(60);
}

void GameController::OnEnable() {
    // The subscription is keyed by this and its lambda captures this, so OnDisable must remove it
    // before the controller goes away.
    GameSaveHelper::OnSaveFileLoaded.Subscribe(
        this, [this](const SavedData& data) { OnSaveFileLoaded(data); });
}

void GameController::OnDisable() {
    GameSaveHelper::OnSaveFileLoaded.Unsubscribe(this);
}

void GameController::Start() {
    host::AnalyticsService::Current().Initialize();
}

// Fires once per arming, on level 1 during Gameplay. With _TutorialWait 1 and lastTutSeen 10.0,
// the first frame at 11.0 or later fires it. tutActive is set whether or not the hint is shown,
// and ResetTutTimer clears it to arm the check again.
void GameController::Update() {
    if (_State != GameState::Gameplay) return;
    const LevelManager* levels = LevelManager::Instance.get();
    if (levels == nullptr || levels->_ExternalLevel != 1 || tutActive) return;
    const float now = host::Time::time();
    if (now - lastTutSeen < _TutorialWait) return;
    tutActive = true;
    lastTutSeen = now;
    const PlayerController* player = PlayerController::Instance.get();
    UIManager* ui = _UIManager.get();
    if (player != nullptr && player->Dragging() && ui != nullptr) ui->ShowTapReleaseTutorial();
}

void GameController::OnApplicationQuit() {
    if (GameSaveHelper* save = GameSaveHelper::Instance.get()) save->SaveData();
}

void GameController::SetLevel() {
    if (const LevelManager* levels = LevelManager::Instance.get()) {
        // StopMovers works on this reference, so a level that ends without set-up keeps its movers
        // running.
        _CurrentLevelInfo = levels->_CurrentLevelInfo;
    }
    if (UIManager* ui = _UIManager.get()) ui->SetValues();
    if (PlayerController* player = PlayerController::Instance.get()) player->UpdateStartCount();
    RatePopupRule();
}

// Below state 2 the popup shows only when the external level equals the first requirement; at
// state 2 it shows once enough set-ups have been counted; higher states show nothing. The count
// includes the current call: with 4 stored and a subsequent requirement of 5, passed becomes 5,
// the popup shows and 0 is stored.
void GameController::RatePopupRule() {
    const int state = host::Prefs::Current().GetInt(DataStrings::_RatePopupState, 1);
    int passed = host::Prefs::Current().GetInt(DataStrings::_LevelPassedSinceLastPopup, 0) + 1;
    AppRatingScript* rating = AppRatingScript::Instance.get();
    const LevelManager* levels = LevelManager::Instance.get();
    if (rating != nullptr && levels != nullptr) {
        if (state < 2) {
            if (rating->_FirstShowLevelRequirement == levels->_ExternalLevel) {
                rating->ShowRatePopup();
                passed = 0;
            }
        } else if (state == 2 && passed >= rating->_SubsequentShowLevelRequirement) {
            rating->ShowRatePopup();
            passed = 0;
        }
    }
    // Written on every call, popup or not, so the count also grows while no rating script is
    // present.
    host::Prefs::Current().SetInt(DataStrings::_LevelPassedSinceLastPopup, passed);
}

void GameController::StartGame() {
    // The state changes before the player is told, so code run by OnStartLevel already sees
    // Gameplay.
    SetState(GameState::Gameplay);
    if (PlayerController* player = PlayerController::Instance.get()) player->OnStartLevel();
    SendProgression(host::ProgressionStatus::Start);
    StartRoutine(GameSaveRoutine());
    // Makes the hint's delay count from the start of play, not from the scene load.
    lastTutSeen = host::Time::time();
}

host::Routine GameController::GameSaveRoutine() {
    while (true) {
        // The gap is measured from the last save: with an interval of 5 and a save at 12.0, the
        // next comes on the first frame at 17.0 or later. The time advances even when no save
        // helper exists.
        if (host::Time::time() - lastSaveTime >= _SaveInterval) {
            if (GameSaveHelper* save = GameSaveHelper::Instance.get()) save->SaveData();
            lastSaveTime = host::Time::time();
        }
        // Hands control back to the engine; without it the loop would never let the frame finish.
        co_await host::NextFrame();
    }
}

void GameController::OnSaveFileLoaded(const SavedData& /*data*/) {
    // Upgrades are re-derived before the buttons refresh, so the buttons do not show values from
    // the previous record.
    if (IncrementalSystem* upgrades = _IncrementalSystem.get()) upgrades->InitializeValues();
    if (UIManager* ui = _UIManager.get()) ui->UpdateIncrementalButtons();
}

void GameController::ResetTutTimer() {
    tutActive = false;
    lastTutSeen = host::Time::time();
}

void GameController::ShowMoneyAnim(util::Vec3 pos, bool isViral) {
    IncrementalSystem* upgrades = _IncrementalSystem.get();
    float money = upgrades != nullptr ? upgrades->CurrentIncome() : 0;
    // An income of 2 with an extra share of 0.5 pays 3.
    if (isViral) money += money * _ExtraMoneyFromViralPost;
    // Paid before the label's rate limit is tested, so a like that gets no label still earns its
    // money.
    if (UIManager* ui = _UIManager.get()) ui->AddMoney(money);
    const PlayerController* player = PlayerController::Instance.get();
    // Button status is left alone while the player is dragging; without a player it is refreshed
    // on each payment.
    if (upgrades != nullptr && (player == nullptr || !player->Dragging())) {
        upgrades->SetButtonStatus();
    }
    ShowMoneyLabel(pos, money, isViral);
}

void GameController::ShowMoneyLabel(util::Vec3 pos, float money, bool isViral) {
    const float now = host::Time::time();
    // Likes at 3.00, 3.05 and 3.12 give labels at 3.00 and 3.12; the middle one is dropped, not
    // queued.
    if (now - lastMoneyLabelTime < 0.1f) return;
    lastMoneyLabelTime = now;
    const host::Node* templ = _MoneyAddAnim.get();
    if (templ == nullptr) return;
    const PlayerController* player = PlayerController::Instance.get();
    // Holds the template by reference and lives only for this call. Without a player the pool name
    // is empty.
    const FloatingMoneyLabel label(*templ, player != nullptr ? player->_3DPool : std::string(),
                                   {_NormalMoneyAnimCountSize, _ViralMoneyAnimCountSize});
    label.Show(pos, money, isViral);
}

int GameController::GetCurrentViralReq() const {
    // Must come before the clamp: an empty list would make last -1, and std::clamp is undefined
    // when its upper bound is below its lower one.
    if (_LikeReqForVirality.empty()) {
        host::Log::Error("GameController: _LikeReqForVirality is empty; posts need 0 likes");
        return 0;
    }
    const IncrementalSystem* upgrades = _IncrementalSystem.get();
    const int level = upgrades != nullptr ? upgrades->ShootCountLevel() : 0;
    const int last = static_cast<int>(_LikeReqForVirality.size()) - 1;
    // With requirements 10, 20 and 40, level 1 gives 20 and level 7 gives 40.
    return _LikeReqForVirality[static_cast<size_t>(std::clamp(level, 0, last))];
}

void GameController::CompleteLevel(float multiplier) {
    StartRoutine(OnLevelComplete(multiplier));
}

host::Routine GameController::OnLevelComplete(float multiplier) {
    // A second run while the level is still Completed stops here, so the analytics event, haptic
    // and panel are not repeated.
    if (_State == GameState::Completed) co_return;
    SetState(GameState::Completed);
    SendProgression(host::ProgressionStatus::Complete);
    StopMovers();
    // The routine may run on another component (the runner): this controller can be gone when
    // a wait ends.
    const host::Ref<GameController> self = this;
    co_await host::Seconds(0.5);
    // self lives in the routine's own frame, so it can be tested after the controller is
    // destroyed. Each wait needs this test before a member is touched again.
    if (self.get() == nullptr) co_return;
    if (VibrationOn()) Util::Vibrate(HapticTypes::Success);
    if (host::SceneObject* particles = _FinisParticles.get()) particles->SetActive(true);
    // The panel therefore opens 1.5 s after completion.
    co_await host::Seconds(1.0);
    if (self.get() == nullptr) co_return;
    if (UIManager* ui = _UIManager.get()) ui->OnLevelCompleted(multiplier);
}

void GameController::OnLevelFailed() {
    // Repeated failures are ignored, so one failure sends one analytics event. Unlike completion,
    // all steps run within this call.
    if (_State == GameState::Failed) return;
    SetState(GameState::Failed);
    SendProgression(host::ProgressionStatus::Fail);
    if (UIManager* ui = _UIManager.get()) ui->OnLevelFailed();
    if (VibrationOn()) Util::Vibrate(HapticTypes::Failure);
    StopMovers();
}

void GameController::GoToNextLevel() {
    if (GameSaveHelper* save = GameSaveHelper::Instance.get()) {
        SavedData& data = save->_SavedData;
        // Held at the end of the range, where one more would wrap to a level no save holds.
        data._ExternalLevel = util::SaturatingAdd(data._ExternalLevel, 1);
        // Raised but never lowered: moving on to level 8 turns a stored 5 into 8 and leaves a
        // stored 12.
        if (data._LevelsCompleted < data._ExternalLevel)
            data._LevelsCompleted = data._ExternalLevel;
        // Must precede Restart, since the level that comes up after the reload is the saved one.
        save->SaveData();
    }
    if (LevelManager* levels = LevelManager::Instance.get()) levels->GoToNextLevel();
    Restart();
}

void GameController::OnLevelRetry() {
    Restart();
}

void GameController::OnLevelReset() {
    Restart();
}

void GameController::OnGamePaused() {
    host::Time::SetTimeScale(0.01f);
}

void GameController::OnGameResumed() {
    host::Time::SetTimeScale(1);
}

void GameController::Restart() {
    // The time scale is global, not part of the scene; a restart from pause would otherwise leave
    // the new level crawling at 0.01.
    host::Time::SetTimeScale(1);
    host::Engine::Current().ReloadCurrentScene();
}

// Does no checking of its own: callers guard the transition, and setting the current state again
// is still traced.
void GameController::SetState(GameState state) {
    const GameState from = _State;
    _State = state;
    host::Trace::Current().Emit("state",
                                {{"from", GameStateName(from)}, {"to", GameStateName(state)}});
}

void GameController::StopMovers() {
    const LevelDetailScript* level = _CurrentLevelInfo.get();
    if (level == nullptr) return;
    // Movers are disabled, not removed, and the reload brings in fresh ones.
    for (Mover* mover : level->gameObject().GetComponentsInChildren<Mover>(true))
        mover->SetEnabled(false);
}

// The strings are the names scene data and scripts use, and field names enter the state hash. A
// member can be renamed freely as long as its string stays. The private timers are bound too, as
// part of the registered state.
void GameController::Describe(host::TypeBuilder<GameController>& t) {
    t.Field("_State", &GameController::_State);
    t.Field("_SaveInterval", &GameController::_SaveInterval);
    t.Field("lastSaveTime", &GameController::lastSaveTime);
    t.Field("_AdManager", &GameController::_AdManager);
    t.Field("_TutorialWait", &GameController::_TutorialWait);
    t.Field("lastTutSeen", &GameController::lastTutSeen);
    t.Field("tutActive", &GameController::tutActive);
    t.Field("_Stamp", &GameController::_Stamp);
    t.Field("_StampMoveDist", &GameController::_StampMoveDist);
    t.Field("_StampMoveTime", &GameController::_StampMoveTime);
    t.Field("_LikeReqForVirality", &GameController::_LikeReqForVirality);
    t.Field("_ExtraMoneyFromViralPost", &GameController::_ExtraMoneyFromViralPost);
    t.Field("_NormalMoneyAnimCountSize", &GameController::_NormalMoneyAnimCountSize);
    t.Field("_ViralMoneyAnimCountSize", &GameController::_ViralMoneyAnimCountSize);
    t.Field("_MinMoney", &GameController::_MinMoney);
    t.Field("_RedNumberMat", &GameController::_RedNumberMat);
    t.Field("_BlueNumberMat", &GameController::_BlueNumberMat);
    t.Field("_3DScoreAnim", &GameController::_3DScoreAnim);
    t.Field("_MoneyAddAnim", &GameController::_MoneyAddAnim);
    t.Field("_UIManager", &GameController::_UIManager);
    t.Field("_CurrentLevelInfo", &GameController::_CurrentLevelInfo);
    t.Field("_NameGenerator", &GameController::_NameGenerator);
    t.Field("_FakeLeaderboard", &GameController::_FakeLeaderboard);
    t.Field("_IncrementalSystem", &GameController::_IncrementalSystem);
    t.Field("_FinisParticles", &GameController::_FinisParticles);
    t.Field("_DollarParticles", &GameController::_DollarParticles);
    t.Field("_PostGettingHitScale", &GameController::_PostGettingHitScale);
    t.Field("_PositiveGateColor", &GameController::_PositiveGateColor);
    t.Field("_NegativeGateColor", &GameController::_NegativeGateColor);
    // Registered under its first name: the state hash covers field names.
    t.Field("x", &GameController::lastMoneyLabelTime);
    t.Operation("SetLevel", &GameController::SetLevel);
    t.Operation("StartGame", &GameController::StartGame);
    t.Operation("ResetTutTimer", &GameController::ResetTutTimer);
    t.Operation("OnLevelComplete", &GameController::CompleteLevel);
    t.Operation("OnLevelFailed", &GameController::OnLevelFailed);
    t.Operation("GoToNextLevel", &GameController::GoToNextLevel);
    t.Operation("OnLevelRetry", &GameController::OnLevelRetry);
    t.Operation("OnLevelReset", &GameController::OnLevelReset);
    t.Operation("OnGamePaused", &GameController::OnGamePaused);
    t.Operation("OnGameResumed", &GameController::OnGameResumed);
    t.Operation("Restart", &GameController::Restart);
}
