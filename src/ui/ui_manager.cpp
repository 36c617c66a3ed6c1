/*
 * Runs the in-game HUD: panels, progress bar, tutorial hints, the wrong-colour flash, money text
 * and coin animations. Game code and scene buttons call in, and most level actions are passed
 * straight on to GameController. Money lives in the save record held by GameSaveHelper; AddMoney
 * changes it and then redraws the text. Claims pay through the coin routine, share by share, and
 * then move on to the next level after a delay. Objects and singletons are looked up at each use
 * and tested for null, so a scene without some of them still runs.
 */
#include "ui/ui_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ads/max_sdk_ad_manager.h"
#include "audio/sound_manager.h"
#include "game/common/utilities.h"
#include "game/economy/data_strings.h"
#include "game/economy/game_save_helper.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_detail_script.h"
#include "game/flow/level_manager.h"
#include "game/player/player_controller.h"
#include "host/core/log.h"
#include "host/core/pools.h"
#include "host/core/time.h"
#include "host/core/trace.h"
#include "host/core/value_range_traits.h"
#include "host/io/prefs.h"
#include "host/render/camera.h"
#include "host/tween/sequence.h"
#include "host/tween/tweens.h"
#include "scene/despawn_to_pool.h"
#include "ui/fake_leaderboard.h"
#include "util/math.h"
#include "util/number_text.h"
#include "util/random.h"

namespace {

// An empty reference is skipped, so panels left unset in the scene need no check by the callers.
void SetShown(const host::Ref<host::SceneObject>& object, bool shown) {
    if (host::SceneObject* o = object.get()) o->SetActive(shown);
}

// The saved money grows (or shrinks) in memory; the file follows at the next save.
void PayIntoSave(float money) {
    GameSaveHelper* save = GameSaveHelper::Instance.get();
    if (save == nullptr) {
        host::Log::Error("UIManager: no save record to add money to");
        return;
    }
    save->_SavedData._Money += money;
    host::Trace::Current().Emit("money", {{"delta", money}, {"total", save->_SavedData._Money}});
}

// Gives 0 when there is no save record. GroupOfCoins takes the difference of two calls to learn
// what a payment really added.
float SavedMoney() {
    const GameSaveHelper* save = GameSaveHelper::Instance.get();
    return save != nullptr ? save->_SavedData._Money : 0;
}

void SetInteractable(const host::Ref<host::UIButton>& button, bool interactable) {
    if (host::UIButton* b = button.get()) b->interactable = interactable;
}

// A number at the start of the text, or 0 when there is none.
float NumberOrZero(const std::string& text) {
    // strtof reads as far as the text looks like a number: "12.5 k" gives 12.5. When nothing was
    // read, end still equals begin. Text such as "inf" does parse, which is why the result is also
    // tested for being finite.
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    return end == begin || !std::isfinite(value) ? 0 : value;
}

// The pool the in-play coin names itself, whatever _UIPool holds.
const std::string kLiteralCoinPool = "UIPool";

// Without a level manager this counts as level 1, which also keeps interstitial adverts off and
// the incremental panel hidden in SetValues.
int CurrentLevel() {
    const LevelManager* levels = LevelManager::Instance.get();
    return levels != nullptr ? levels->_ExternalLevel : 1;
}

}  // namespace

// Asks the stored preference on each call and not the member tapTutorialComplete, so the answer
// carries over from earlier sessions.
bool UIManager::TapTutorialComplete() const {
    return host::Prefs::Current().GetInt(DataStrings::_TapTutorial, 0) == 1;
}

bool UIManager::TapReleaseTutComplete() const {
    return host::Prefs::Current().GetInt(DataStrings::_TapReleaseTutorial, 0) == 1;
}

void UIManager::OnEnable() {
    // The subscription is keyed by this and its callback uses this, so OnDisable must remove it
    // before the object goes away.
    GameSaveHelper::OnSaveFileLoaded.Subscribe(
        this, [this](const SavedData& data) { OnSaveFileLoaded(data); });
}

void UIManager::OnDisable() {
    GameSaveHelper::OnSaveFileLoaded.Unsubscribe(this);
}

// The data passed in is not used; the text is drawn from the save record that GameSaveHelper
// holds.
void UIManager::OnSaveFileLoaded(const SavedData& /*data*/) {
    UpdateMoneyCount();
}

// Takes the level number and the finish distance for the progress bar. The controller's
// _CurrentLevelInfo has to be set before this call, or the distance becomes 0, which Update treats
// as a full bar.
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
    // Ignored while a level is being played, so a repeated tap neither starts the game again nor
    // schedules another hide.
    if (controller == nullptr || controller->_State == GameState::Gameplay) return;
    // The string is the name Describe registers for the method, so the two must change together.
    // The same goes for the other Invoke calls in this class.
    Invoke("DisableStartScreen", 1);
    controller->StartGame();
}

void UIManager::DisableStartScreen() {
    SetShown(_StartScreen, false);
}

// Shows the completion panel and plays the score in two steps: the multiplier text fades in over
// 0.2 seconds, and its completion starts the count of the total from 0 over one second. Without a
// multiplier text there is no fade, so the total is not counted up either.
void UIManager::OnLevelCompleted(float multiplier) {
    if (host::UIText* title = _LevelNumberText.get()) {
        title->text = "Level " + std::to_string(CurrentLevel()) + "\nCompleted";
    }
    SetShown(_LevelCompletePanel, true);
    const PlayerController* player = PlayerController::Instance.get();
    const int count = player != nullptr ? player->_CurrentCount : 0;
    // The player's count times the multiplier: 10 at 1.5 gives 15. This is the score and is
    // separate from the level's money shown below.
    const int total = util::SaturatingTruncate(static_cast<float>(count) * multiplier);
    if (host::UIText* money = _LevelMoneyText.get()) {
        money->text = util::FixedText(player != nullptr ? player->MoneyCollected() : 0, 0);
    }
    host::UIText* multiplierText = _MultiplierTxt.get();
    if (multiplierText == nullptr) return;
    multiplierText->text = "X " + util::GeneralText(multiplier);
    host::Tweens& tweens = host::Tweens::Current();
    // Held by reference because the count starts only after the fade, when the text may be gone;
    // it is looked up again at each step.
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
    // Hidden first, which also cancels a show that is still waiting and would otherwise slide the
    // panel in over the fail screen.
    HideIncrementSystem();
    SetShown(_LevelFailPanel, true);
}

// Also the delayed last step of both claims, so it runs without a button press as well.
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

// The record changes before the text is drawn, because UpdateMoneyCount reads the record. A
// negative amount takes money away.
void UIManager::AddMoney(float money) {
    PayIntoSave(money);
    UpdateMoneyCount();
}

void UIManager::UpdateMoneyCount() {
    host::UIText* text = _MoneyCountText.get();
    const GameSaveHelper* save = GameSaveHelper::Instance.get();
    if (text == nullptr || save == nullptr) return;
    text->text = util::FixedText(save->_SavedData._Money, 1);
}

void UIManager::ShowTapReleaseTutorial() {}

// The stored preference is tested first, so later calls neither write it again nor touch the hint.
void UIManager::CompleteTapReleaseTutorial() {
    if (TapReleaseTutComplete()) return;
    tapReleaseTutComplete = true;
    host::Prefs::Current().SetInt(DataStrings::_TapReleaseTutorial, 1);
    SetShown(_TapReleaseTutorial, false);
}

void UIManager::UpdateIncrementalButtons() {}

// Stopping the earlier wait first means that at most one is pending; calling again before it ends
// starts the wait over.
void UIManager::StartIncrementShow() {
    StopIncrementShow();
    startIncrementIE = StartRoutine(IncrementShowRoutine());
}

void UIManager::StopIncrementShow() {
    if (startIncrementIE) {
        StopRoutine(startIncrementIE);
        // The handle is cleared so that a second stop does not act on a routine that was already
        // stopped.
        startIncrementIE = {};
    }
    // A running slide is left alone: a show slide stopped here would leave the panel halfway
    // and marked as showing for good (HideIncrementSystem stops it itself).
    if (hidingIncrement || showingIncrement) return;
    if (host::RectTransform* panel = _IncrementalSystemTransform.get()) {
        host::Tweens::Current().Kill(*panel);
    }
}

void UIManager::HideIncrementSystem() {
    StopIncrementShow();
    if (incrementHidden) return;
    host::RectTransform* panel = _IncrementalSystemTransform.get();
    // A show slide still running is killed here, since StopIncrementShow leaves it alone and two
    // slides would pull the panel in opposite directions.
    if (showingIncrement && panel != nullptr) host::Tweens::Current().Kill(*panel);
    // The flags are set before SlideTo because without a panel it finishes at once and clears
    // hidingIncrement itself. Set afterwards, the flag would stay on with nothing to end it.
    hidingIncrement = true;
    showingIncrement = false;
    SlideTo(_IncrementHidePos, true);
}

host::Routine UIManager::IncrementShowRoutine() {
    co_await host::Seconds(_IncrementShowWait);
    // The wait is over, so the handle is dropped; from here on StopIncrementShow must not stop
    // this routine.
    startIncrementIE = {};
    // Only a fully hidden panel is brought in. One that is shown, or still sliding away, has
    // incrementHidden false and is left as it is.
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

// Moves the panel and settles the flags when it arrives. A hide sets incrementHidden only at its
// end, while a show has already cleared it at its start, so the flag is true only when the panel
// is fully away. Only x and y of the position are used.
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
    // With no panel to move, the end state is set at once so that the flags do not wait for a
    // slide that never runs.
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

void UIManager::Start() {
    // The list is also a registered field, so it is emptied before the children's images are
    // gathered, and none appears twice.
    colorEffectImgs.clear();
    const host::Node* effect = _WrongColorEffect.get();
    if (effect == nullptr) return;
    for (const host::Node* child : effect->children()) {
        if (host::UIImage* image = child->object().GetComponent<host::UIImage>()) {
            colorEffectImgs.emplace_back(image);
        }
    }
    if (colorEffectImgs.empty()) {
        host::Log::Error(
            "UIManager: _WrongColorEffect has no child with an image; the wrong-colour flash has "
            "no peak alpha and shows nothing");
        return;
    }
    // The alpha of the first image as set in the scene becomes the peak of the flash for all of
    // them. It has to be read before the first flash, which sets the alpha to 0.
    defaultFade = colorEffectImgs.front()->alpha();
}

void UIManager::Update() {
    const GameController* controller = GameController::Instance.get();
    if (controller != nullptr && controller->_State == GameState::Gameplay) {
        const PlayerController* player = PlayerController::Instance.get();
        const float z = player != nullptr ? player->transform().position().z : 0;
        // Progress is the player's z over the finish line's z: 30 of 120 gives 0.25. A distance of
        // 0 means no finish line was found, and the bar is shown full instead of dividing by zero.
        UpdateLevelProgress(_FinishLineDist == 0 ? 1 : z / _FinishLineDist);
    }
    const float now = host::Time::time();
    // A single hit shows its fade up and its fade down before the flash goes off, however
    // short the hit's own span.
    const float end = std::max(_LastEffectTime, effectStartTime + 2 * _EffectTime);
    // With _EffectTime 0.5, a single hit at 10 sets _LastEffectTime to 10.5, but the flash lasts
    // until 11 so that it fades both ways. A further hit at 10.8 moves the end to 11.3.
    if (end > now) {
        ShowEffect();
    } else if (effectActive) {
        DisableEffect();
    }
}

void UIManager::UpdateScore(int score) {
    if (host::UIText* text = _ScoreTxt.get()) text->text = std::to_string(score);
}

// Starts very short tweens toward the new values. The bar receives the progress as given, while
// the marker's is clamped so that it stays within its extent even if the player passes the finish.
void UIManager::UpdateLevelProgress(float progress) {
    host::Tweens& tweens = host::Tweens::Current();
    if (host::UIImage* bar = _LevelProgressImg.get()) {
        tweens.ToFloat(
            *bar, [bar] { return bar->fillAmount; },
            [bar](float fill) { bar->SetFillAmount(fill); }, progress, 0.01f);
    }
    if (host::RectTransform* marker = _LevelProgressIndicator.get()) {
        // With an extent from -200 to 200, a progress of 0.25 puts the marker at -200 + 0.25 * 400
        // = -100.
        const float x = _ProgressIndicatorExtent.min +
                        util::Clamp01(progress) * _ProgressIndicatorExtent.range();
        tweens.ToFloat(
            *marker, [marker] { return marker->anchoredPosition().x; },
            [marker](float value) {
                // The current y is read at every step, so only x is driven and a height changed
                // elsewhere is kept.
                marker->SetAnchoredPosition({value, marker->anchoredPosition().y});
            },
            x, 0.01f);
    }
}

void UIManager::ShowTapTutorial() {}

bool UIManager::TapTutorialActive() {
    const host::SceneObject* hint = _TapTutorial.get();
    return hint != nullptr && hint->activeSelf();
}

bool UIManager::TapReleaseTutorialActive() {
    const host::SceneObject* hint = _TapReleaseTutorial.get();
    return hint != nullptr && hint->activeSelf();
}

// Works as CompleteTapReleaseTutorial does: the first call stores the preference and hides the
// hint, later ones return at once.
void UIManager::CompleteTapTutorial() {
    if (TapTutorialComplete()) return;
    tapTutorialComplete = true;
    host::Prefs::Current().SetInt(DataStrings::_TapTutorial, 1);
    SetShown(_TapTutorial, false);
}

void UIManager::AllyCollectFeedback(const std::string& txt) {
    host::UIText* text = _AllyCollectFeedback.get();
    if (text == nullptr) return;
    text->text = txt;
    host::Node* parent = text->transform().parent();
    if (parent == nullptr) return;
    // Off and on again, so that a parent already showing is enabled afresh for every pickup. The
    // text is set before this, so it comes up with the new words.
    parent->object().SetActive(false);
    parent->object().SetActive(true);
}

void UIManager::OnWrongColorCollected() {
    const float now = host::Time::time();
    // Only the first hit of a flash sets its start; hits during the flash just push its end back
    // through _LastEffectTime.
    if (!effectActive) effectStartTime = now;
    _LastEffectTime = now + _EffectTime;
    // Must come before effectActive is set, because ShowEffect returns at once when the flag is
    // already true.
    ShowEffect();
    effectActive = true;
    if (host::Node* effect = _WrongColorEffect.get()) effect->object().SetActive(true);
}

// Gives each image an endless loop from alpha 0 to defaultFade and back. It does not set
// effectActive itself; OnWrongColorCollected does so right after calling it.
void UIManager::ShowEffect() {
    if (effectActive) return;
    host::Tweens& tweens = host::Tweens::Current();
    for (const host::Ref<host::UIImage>& ref : colorEffectImgs) {
        host::UIImage* image = ref.get();
        if (image == nullptr) continue;
        // Clears tweens left on the image and starts from 0, since DisableEffect stops a flash at
        // whatever alpha it had reached.
        tweens.Kill(*image);
        image->SetAlpha(0);
        const auto get = [image] { return image->alpha(); };
        const auto set = [image](float a) { image->SetAlpha(a); };
        host::Sequence flash = tweens.MakeSequence();
        // Ties the whole sequence to the image, so that Kill on the image in DisableEffect can
        // find it.
        flash.SetTarget(*image);
        flash.Append(tweens.ToFloat(*image, get, set, defaultFade, _EffectTime));
        flash.Append(tweens.ToFloat(*image, get, set, 0, _EffectTime));
        // Repeats until killed. One round takes twice _EffectTime, the same span that Update
        // grants to a single hit.
        flash.SetLoops(-1);
    }
}

void UIManager::DisableEffect() {
    // Cleared so that Update does not call this every frame and the next hit starts a new flash
    // with its own start time.
    effectActive = false;
    host::Tweens& tweens = host::Tweens::Current();
    for (const host::Ref<host::UIImage>& ref : colorEffectImgs) {
        if (host::UIImage* image = ref.get()) tweens.Kill(*image);
    }
    if (host::Node* effect = _WrongColorEffect.get()) effect->object().SetActive(false);
}

void UIManager::TurnOffAfterTime(host::Ref<host::SceneObject> obj) {
    StartRoutine(TurnOffRoutine(obj));
}

// Waits one second. The object is held by reference, so one destroyed in the meantime is skipped.
host::Routine UIManager::TurnOffRoutine(host::Ref<host::SceneObject> obj) {
    co_await host::Seconds(1);
    SetShown(obj, false);
}

// The plain claim. The money is not added here but by the coins of AnimateGroupOfCoins, so the
// amount is read once and handed over. With _WaitBeforeLoadingScene at 3, the interstitial advert
// is asked for after 1.5 seconds and the next level after 3.
void UIManager::OnClaimMoney(host::Ref<host::RectTransform> moneyCount) {
    const util::Vec3 startPos = ScreenPointOf(moneyCount.get());
    const PlayerController* player = PlayerController::Instance.get();
    const float money = player != nullptr ? player->MoneyCollected() : 0;
    host::Trace::Current().Emit("claim", {{"kind", "plain"}, {"multiplier", 1}, {"amount", money}});
    AnimateGroupOfCoins(startPos, money);
    Invoke("ShowInterstitialAd", _WaitBeforeLoadingScene * 0.5f);
    Invoke("OnLevelContinue", _WaitBeforeLoadingScene);
}

// The claim with an advert. Nothing is paid until the advert reports success; then the level's
// money times multi is paid through the coins and the next level follows after the wait. On
// failure both buttons are enabled again, so the player can retry or take the plain claim.
void UIManager::WatchADForExtraReward(float multi, host::Ref<host::RectTransform> moneyCount,
                                      host::Ref<host::UIButton> adBtn,
                                      host::Ref<host::UIButton> simpleBtn) {
    // What the advert's answer needs, as it was when the advert was asked for.
    struct Claim {
        host::Ref<UIManager> ui;
        host::Ref<host::UIButton> simpleBtn;
        host::Ref<host::UIButton> adBtn;
        float multi = 0;
        float money = 0;
        util::Vec3 startPos;
    };
    const PlayerController* player = PlayerController::Instance.get();
    // Copied into both callbacks, which can run long after this method returns. The money and the
    // start point are taken now because the player and the button may no longer exist by then.
    const Claim claim{this,
                      simpleBtn,
                      adBtn,
                      multi,
                      player != nullptr ? player->MoneyCollected() : 0,
                      ScreenPointOf(moneyCount.get())};
    const auto onReward = [claim] {
        // Both buttons go off before paying, so the same level cannot be claimed a second time
        // during the wait.
        SetInteractable(claim.simpleBtn, false);
        SetInteractable(claim.adBtn, false);
        // A multiplier of 3 on 200 pays 600 in all, not 600 on top of the 200.
        const float reward = claim.multi * claim.money;
        host::Trace::Current().Emit(
            "claim", {{"kind", "advert"}, {"multiplier", claim.multi}, {"amount", reward}});
        // Empty once the HUD's scene is gone, which decides between paying with coins and paying
        // directly.
        UIManager* ui = claim.ui.get();
        if (ui == nullptr) {
            // The scene was left while the advert played: pay at once and go on.
            PayIntoSave(reward);
            if (GameController* controller = GameController::Instance.get()) {
                controller->GoToNextLevel();
            }
            return;
        }
        ui->AnimateGroupOfCoins(claim.startPos, reward);
        // No interstitial is scheduled on this path, unlike in OnClaimMoney.
        ui->Invoke("OnLevelContinue", ui->_WaitBeforeLoadingScene);
    };
    const auto onFailed = [claim] {
        SetInteractable(claim.simpleBtn, true);
        SetInteractable(claim.adBtn, true);
    };
    const GameController* controller = GameController::Instance.get();
    MaxSDKAdManager* ads = controller != nullptr ? controller->_AdManager.get() : nullptr;
    if (ads == nullptr) {
        host::Log::Warning("UIManager: no advert manager for the advert claim");
        // Handled like a failed advert, so the plain claim button that the meter shows is usable.
        onFailed();
        return;
    }
    ads->ShowRewardedAd(onReward, onFailed);
}

void UIManager::ShowInterstitialAd() {
    // No interstitial on the first level, nor when the level is unknown, since CurrentLevel then
    // gives 1.
    if (CurrentLevel() <= 1) return;
    const GameController* controller = GameController::Instance.get();
    if (MaxSDKAdManager* ads = controller != nullptr ? controller->_AdManager.get() : nullptr) {
        ads->ShowInterstitialAD({}, {});
    }
}

host::RoutineHandle UIManager::AnimateCoinGroup(util::Vec3 startPos, float _Money) {
    return AnimateGroupOfCoins(startPos, _Money);
}

// Starts the routine that pays _Money into the save record while the coins fly. Calling it twice
// pays twice.
host::RoutineHandle UIManager::AnimateGroupOfCoins(util::Vec3 startPos, float _Money) {
    return StartRoutine(GroupOfCoins(startPos, _Money));
}

// Unlike AnimateGroupOfCoins, this leaves the save record alone and raises only the number in the
// money text.
host::RoutineHandle UIManager::AnimateMysteryBoxCoin(util::Vec3 startPos, float _Money) {
    return StartRoutine(MysteryBoxCoins(startPos, _Money));
}

host::RoutineHandle UIManager::AnimateCoins(util::Vec3 startPos, util::Vec3 targetPos) {
    return StartRoutine(BurstOfCoins(startPos, targetPos));
}

// Flies one coin from a point in the world to the counter and adds 1 to the money. The payment,
// sound and vibration do not depend on the coin, so they happen even when none could be spawned.
void UIManager::AnimateCoinInGP(util::Vec3 currentPos) {
    const PlayerController* player = PlayerController::Instance.get();
    const host::Camera* camera = player != nullptr ? player->cam.get() : nullptr;
    const util::Vec3 screen =
        camera != nullptr ? camera->WorldToScreenPoint(currentPos) : currentPos;
    host::RectTransform* coin = SpawnCoin(CoinTemplate(_CoinAnimObj), kLiteralCoinPool);
    if (coin != nullptr) {
        host::Tweens& tweens = host::Tweens::Current();
        // A coin reused from the pool may still carry the move of its last trip, which would pull
        // it away from its new start.
        tweens.Kill(coin->transform());
        coin->transform().SetPosition({screen.x, screen.y, 0});
        tweens.Move(coin->transform(), CoinTarget(), _CoinAnimateTime);
        // The coin goes back to the pool it came from, a tenth later than it lands: a flight of
        // 0.5 seconds gives 0.55.
        ReturnToPoolLater(*coin, kLiteralCoinPool, _CoinAnimateTime * 1.1f);
    }
    AddMoney(1);
    if (SoundManager* sound = SoundManager::Instance.get()) {
        if (host::AudioSource* source = sound->_AudioSource.get()) {
            source->PlayOneShot(sound->_ItemCollect, static_cast<float>(sound->_SFXVolume));
        }
        sound->PlayVibration(HapticTypes::LightImpact);
    }
    host::Trace::Current().Emit(
        "coin",
        {{"routine", "AnimateCoinInGP"}, {"coins", coin != nullptr ? 1 : 0}, {"amount", 1}});
}

// The centre of the coin icon in screen space, where the coins fly to; the origin when there is no
// icon.
util::Vec3 UIManager::CoinTarget() const {
    const host::RectTransform* icon = _CoinsImg.get();
    if (icon == nullptr) return {};
    const util::Vec2 c = Utilities::RectToScreenSpace(*icon).Center();
    return {c.x, c.y, 0};
}

util::Vec3 UIManager::ScreenPointOf(const host::RectTransform* element) const {
    if (element != nullptr) return element->transform().position();
    // With no element the coins start at the counter itself, so a claim without a start button
    // still runs.
    return CoinTarget();
}

const host::Node* UIManager::CoinTemplate(const host::Ref<host::Node>& templ) {
    const host::Node* node = templ.get();
    if (node == nullptr) host::Log::Error("UIManager: no coin template; the coins are not shown");
    return node;
}

// Takes a coin from the pool, places it under the template's parent and switches it on. Null means
// that no coin can be shown, and every caller must test for it: the template is missing, the pool
// gave none, or the coin has no RectTransform.
host::RectTransform* UIManager::SpawnCoin(const host::Node* templ, const std::string& pool) {
    if (templ == nullptr) return nullptr;
    host::Pools& pools = host::Pools::Current();
    host::SceneObject* coin = pools.Spawn(pool, templ->object(), templ->parent());
    if (coin == nullptr) {
        host::Log::Error("UIManager: pool '" + pool + "' gave no coin of '" +
                         templ->object().name() + "'");
        return nullptr;
    }
    coin->SetActive(true);
    host::RectTransform* rect = coin->GetComponent<host::RectTransform>();
    if (rect == nullptr) {
        host::Log::Error("UIManager: coin '" + coin->name() + "' has no RectTransform");
        // A coin that cannot be used goes straight back, since no caller receives it and could
        // return it later.
        pools.Despawn(pool, *coin);
    }
    return rect;
}

void UIManager::ReturnToPoolLater(host::RectTransform& coin, const std::string& pool,
                                  float seconds) {
    host::SceneObject& object = coin.gameObject();
    DespawnToPool* despawn = object.GetComponent<DespawnToPool>();
    // Added only when the coin has none, so a coin that comes round again does not gather several
    // timers.
    if (despawn == nullptr) despawn = object.AddComponent<DespawnToPool>();
    // Both values are set before Initialize, because a reused coin still holds those of its last
    // trip.
    despawn->_Time = seconds;
    despawn->_PoolName = pool;
    despawn->Initialize();
}

void UIManager::SpinCounterCoin() {
    host::Node* coin = _3DCoinOG.get();
    if (coin == nullptr) return;
    host::Tweens& tweens = host::Tweens::Current();
    tweens.Rotate(*coin, {0, 180, 0}, 0.45f);
    // The turn back begins after 0.25 seconds, while the 0.45 second half turn is still running,
    // so the whole spin takes 0.55 seconds.
    tweens.Rotate(*coin, {0, 0, 0}, 0.3f).SetDelay(0.25f);
}

// Pays the claim in thirty shares, each with a coin that bursts out from startPos and flies to the
// counter. The routine spreads over several frames, and the money text climbs with every share.
host::Routine UIManager::GroupOfCoins(util::Vec3 startPos, float money) {
    constexpr int kCoins = 30;
    const util::Vec3 target = CoinTarget();
    const float share = money / kCoins;
    SpinCounterCoin();
    host::Log::Info("Time Scale : " + util::GeneralText(host::Time::timeScale()));
    util::Random& rng = util::Random::Global();
    host::Tweens& tweens = host::Tweens::Current();
    int placed = 0;
    float paid = 0;  // what this claim's coins have added to the record so far
    const host::Node* templ = CoinTemplate(_3DCoinTemplate);
    for (int i = 0; i < kCoins; ++i) {
        const float r = rng.Range(100.0f, 150.0f);
        // The square of i makes the angle step grow, which scatters the coins instead of laying
        // them in an even ring: coin 5 gets 25/30 of pi, or 150 degrees, and coin 6 gets 36/30, or
        // 216.
        const float angle = util::kPi * static_cast<float>(i * i) / kCoins;
        // A coin that cannot be placed is logged and still pays its share: the claim's money
        // must arrive whatever happens to its decoration.
        if (host::RectTransform* coin = SpawnCoin(templ, _UIPool)) {
            host::Node& node = coin->transform();
            node.SetPosition(startPos);
            const util::Vec2 c = Utilities::RectToScreenSpace(*coin).Center();
            tweens.Move(node, {c.x + r * std::cos(angle), c.y + r * std::sin(angle), 0}, 0.05f);
            // Started together with the short burst above and lasting at most 0.75 seconds, so the
            // coin has landed before its return to the pool after 1 second.
            tweens.Move(node, target, rng.Range(0.5f, 0.75f));
            if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayItemCollectSound();
            ReturnToPoolLater(*coin, _UIPool, 1);
            ++placed;
        }
        // The last coin pays what the shares before it left over, so that the record grows by
        // the claimed amount itself and not by thirty rounded thirtieths of it.
        const float before = SavedMoney();
        AddMoney(i == kCoins - 1 ? money - paid : share);
        // Counts what the record really gained, because adding a small share to a large float can
        // round. Reading just before and after the payment also keeps out money that other code
        // adds between frames.
        paid += SavedMoney() - before;
        // Waits after every third coin, at i = 2, 5 and so on up to 29, so thirty coins take ten
        // frames.
        if (i % 3 == 2) co_await host::NextFrame();
    }
    co_await host::NextFrame();
    host::Trace::Current().Emit(
        "coin", {{"routine", "AnimateGroupOfCoins"}, {"coins", placed}, {"amount", money}});
}

host::Routine UIManager::MysteryBoxCoins(util::Vec3 startPos, float money) {
    constexpr int kCoins = 10;
    const util::Vec3 target = CoinTarget();
    SpinCounterCoin();
    util::Random& rng = util::Random::Global();
    host::Tweens& tweens = host::Tweens::Current();
    int placed = 0;
    const host::Node* templ = CoinTemplate(_3DCoinTemplate);
    for (int i = 0; i < kCoins; ++i) {
        const float r = rng.Range(200.0f, 300.0f);
        // Steps of 72 degrees, so ten coins go round twice: coin 5 leaves in the same direction as
        // coin 0 and differs only by its random distance.
        const float angle = static_cast<float>(i) * 2 * util::kPi / 5;
        if (host::RectTransform* coin = SpawnCoin(templ, _UIPool)) {
            host::Node& node = coin->transform();
            node.SetPosition(startPos);
            const util::Vec2 c = Utilities::RectToScreenSpace(*coin).Center();
            tweens.Move(node, {c.x + r * std::cos(angle), c.y + r * std::sin(angle), 0}, 0.05f);
            tweens.Move(node, target, 0.6f);
            if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayItemCollectSound();
            // Slightly longer than the 0.6 second flight, so the coin is not taken away before it
            // lands.
            ReturnToPoolLater(*coin, _UIPool, 0.7f);
            ++placed;
        }
        // One coin per frame, whether or not it could be spawned.
        co_await host::NextFrame();
    }
    if (host::UIText* text = _MoneyCountText.get()) {
        // Adds to the number now in the text: "12.5" and 10 give 22.5. The next UpdateMoneyCount
        // writes the record's amount over it.
        text->text = util::GeneralText(NumberOrZero(text->text) + money);
    }
    host::Trace::Current().Emit(
        "coin", {{"routine", "AnimateMysteryBoxCoin"}, {"coins", placed}, {"amount", 0}});
}

// Purely visual and pays nothing. The coins first spread in a ring around startPos, then return
// there and leave for targetPos one after another, and finally the leaderboard is filled.
host::Routine UIManager::BurstOfCoins(util::Vec3 startPos, util::Vec3 targetPos) {
    constexpr int kCoins = 20;
    std::vector<host::Ref<host::RectTransform>> coins;
    coins.reserve(kCoins);
    const host::Node* templ = CoinTemplate(_CoinAnimObj);
    for (int i = 0; i < kCoins; ++i) {
        host::RectTransform* coin = SpawnCoin(templ, _UIPool);
        if (coin == nullptr) continue;
        coin->transform().SetPosition(startPos);
        // The extra second covers the time before a coin sets off: 0.22 for the ring and up to 19
        // * 0.03 = 0.57 for its turn in the queue, about 0.79 in all.
        ReturnToPoolLater(*coin, _UIPool, _CoinAnimateTime + 1);
        // Kept as references because the routine waits several times before using them, and a coin
        // may be gone by then.
        coins.emplace_back(coin);
    }
    co_await host::NextFrame();
    util::Random& rng = util::Random::Global();
    host::Tweens& tweens = host::Tweens::Current();
    for (size_t i = 0; i < coins.size(); ++i) {
        host::RectTransform* coin = coins[i].get();
        if (coin == nullptr) continue;
        const float r = rng.Range(50.0f, 100.0f);
        // Twenty steps of 18 degrees make one full circle. The index counts the coins actually
        // spawned, so missing ones leave a gap at the end of it.
        const float angle = static_cast<float>(i) * 2 * util::kPi / kCoins;
        const util::Vec2 c = Utilities::RectToScreenSpace(*coin).Center();
        tweens.Move(coin->transform(), {c.x + r * std::cos(angle), c.y + r * std::sin(angle), 0},
                    0.2f);
    }
    // A little longer than the 0.2 second spread, so the ring is complete before the first coin
    // leaves.
    co_await host::Seconds(0.22);
    for (const host::Ref<host::RectTransform>& ref : coins) {
        if (host::RectTransform* coin = ref.get()) {
            // Ends the spread before the coin is put back at startPos, so that only the flight to
            // the target moves it.
            tweens.Kill(coin->transform());
            coin->gameObject().SetActive(true);
            coin->transform().SetPosition(startPos);
            tweens.Move(coin->transform(), targetPos, _CoinAnimateTime);
        }
        co_await host::Seconds(0.03);
        if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayItemCollectSound();
    }
    host::Trace::Current().Emit(
        "coin",
        {{"routine", "AnimateCoins"}, {"coins", static_cast<int>(coins.size())}, {"amount", 0}});
    const GameController* controller = GameController::Instance.get();
    // Reached once the last coin has set off, not when it has landed.
    if (FakeLeaderboard* board = controller ? controller->_FakeLeaderboard.get() : nullptr) {
        board->FillScrollView();
    }
}

// The slide flags are tested first because during a hide incrementHidden is still false, and the
// panel would otherwise be reported as shown.
UIManager::PanelSlide UIManager::IncrementPanel() const {
    if (hidingIncrement) return PanelSlide::Hiding;
    if (showingIncrement) return PanelSlide::Showing;
    return incrementHidden ? PanelSlide::Hidden : PanelSlide::Shown;
}

// Registers the fields and operations by name for use from scene data. DisableStartScreen,
// OnLevelContinue and ShowInterstitialAd are also the names this class passes to Invoke.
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
