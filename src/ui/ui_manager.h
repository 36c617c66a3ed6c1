// The game's screen layer: the start screen, the in-run HUD (progress bar and marker, score,
// money counter), the upgrade panel's slides, the tutorial hints, the wrong-colour flash, the
// level-complete and level-failed panels, the forwarding of the panels' buttons to the game
// controller, and the money side: the plain and advert claims of the level's money and the coins
// that fly into the counter. Every panel and text is a scene object wired into the fields below;
// this component creates none. Flying coins come from a named object pool and go back to it.
#pragma once

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "host/core/scene_object.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_text.h"
#include "util/math.h"
#include "util/value_range.h"

struct SavedData;

class UIManager : public host::Component {
  public:
    host::Ref<host::SceneObject> _StartScreen;         // hidden 1 s after the run starts
    host::Ref<host::SceneObject> _LevelCompletePanel;  // holds the reward meter
    host::Ref<host::SceneObject> _LevelFailPanel;
    host::Ref<host::SceneObject> _IncrementalSystemUI;  // the upgrade panel; off on level 1
    host::Ref<host::UIText> _ScoreTxt;                  // in-run score (coins picked up)
    host::Ref<host::UIText> _TotalEndScore;             // total counted up on the complete panel
    host::Ref<host::UIText> _AllyCollectFeedback;       // its parent replays on each message
    host::Ref<host::SceneObject> _TapTutorial;
    host::Ref<host::SceneObject> _TapReleaseTutorial;  // release hint of the first level
    host::Ref<host::UIText> _LevelMoneyText;           // money of the level, complete panel
    float _WaitBeforeLoadingScene = 1;                 // claim to next level, seconds
    host::Ref<host::UIText> _LevelNumberText;          // "Level n\nCompleted"
    host::Ref<host::UIText> _MultiplierTxt;            // "X m", faded in
    host::Ref<host::RectTransform> _IncrementalSystemTransform;  // the sliding part of the panel
    float _IncrementShowWait = 2;                // wait before the panel slides back in
    float _IncrementAnimTime = 0.5f;             // duration of each slide
    util::Vec3 _IncrementShowPos;                // anchored position (x, y) when shown
    util::Vec3 _IncrementHidePos;                // anchored position (x, y) when hidden
    host::Ref<host::Node> _WrongColorEffect;     // parent of the flash images
    float _LastEffectTime = 0;                   // game time at which the flash ends
    float _EffectTime = 0.05f;                   // each fade, and how long one hit lasts
    host::Ref<host::UIImage> _LevelProgressImg;  // progress bar fill
    host::Ref<host::RectTransform> _LevelProgressIndicator;  // marker along the bar
    util::MinMaxFloat _ProgressIndicatorExtent;       // marker's anchored x at progress 0 and 1
    host::Ref<host::UIText> _CurrentLevelInProgress;  // level number on the progress bar
    float _FinishLineDist = 0;                        // z of the level's finish line
    host::Ref<host::RectTransform> _CoinsImg;         // counter icon, where coins land
    host::Ref<host::Node> _3DCoinOG;                  // counter coin, spins when coins are sent
    host::Ref<host::UIText> _MoneyCountText;          // the money counter
    std::string _UIPool;                              // pool of the flying coins
    host::Ref<host::Node> _CoinAnimObj;               // template of a flat flying coin
    host::Ref<host::Node> _3DCoinTemplate;            // template of a 3D flying coin
    float _CoinAnimateTime = 0.5f;                    // flight time of a flat coin, seconds

    // Where the upgrade panel stands: at rest shown or hidden, or sliding toward either.
    enum class PanelSlide { Shown, Hiding, Hidden, Showing };
    PanelSlide IncrementPanel() const;
    // The flash images gathered at Start and their peak alpha (the first image's alpha).
    const std::vector<host::Ref<host::UIImage>>& FlashImages() const { return colorEffectImgs; }
    float FlashPeakAlpha() const { return defaultFade; }

    // The stored tutorial flags ("TapTutorial", "TapReleaseTutorial" hold 1 once done).
    bool TapTutorialComplete() const;
    bool TapReleaseTutComplete() const;

    // Listens to / leaves the save notification, which refreshes the money counter.
    void OnEnable() override;
    void OnDisable() override;
    // Gathers the flash images (the children of _WrongColorEffect) and their peak alpha.
    void Start() override;
    // While playing: the progress bar follows the player. Then the flash runs or ends.
    void Update() override;

    // The level number on the progress bar, the finish line's z, and the upgrade panel off on
    // level 1 (or below).
    void SetValues();
    // Outside Gameplay: schedules "DisableStartScreen" after 1 s and starts the game. In
    // Gameplay it does nothing.
    void StartLevel();
    void DisableStartScreen();
    // The score in decimal.
    void UpdateScore(int score);
    // Bar fill to `progress`, the marker to its place along _ProgressIndicatorExtent (clamped).
    void UpdateLevelProgress(float progress);
    // The complete panel: title, multiplier (faded in over 0.2 s), the level's money, then the
    // total score (count x multiplier, truncated) counted up over 1 s. The reward meter on the
    // panel starts with the panel.
    void OnLevelCompleted(float multiplier);
    // Slides the upgrade panel out, then shows the fail panel.
    void OnLevelFailed();
    // Forwarded to the game controller.
    void OnLevelContinue();
    void OnLevelRetry();
    void OnLevelReset();
    void OnGamePaused();
    void OnGameResumed();
    // The hints show nothing of their own.
    void ShowTapTutorial();
    void ShowTapReleaseTutorial();
    // Whether the hint object is itself switched on.
    bool TapTutorialActive();
    bool TapReleaseTutorialActive();
    // Once only (the stored flag): stores it and hides the hint.
    void CompleteTapTutorial();
    void CompleteTapReleaseTutorial();
    // Nothing: the upgrade shop refreshes its own buttons.
    void UpdateIncrementalButtons();
    // Stops a pending show, then waits _IncrementShowWait and slides a hidden panel back in.
    void StartIncrementShow();
    // Cancels a pending show and slides the panel out (once; later calls change nothing).
    void HideIncrementSystem();
    // Writes the text and replays its parent's appearance (off and on again).
    void AllyCollectFeedback(const std::string& txt);
    // Starts the red flash, or pushes its end to _EffectTime from now while it runs. A flash
    // lasts at least one fade up and down (2 x _EffectTime), however short its hits.
    void OnWrongColorCollected();
    // The looping fade of every flash image (nothing while the flash runs) and its end.
    void ShowEffect();
    void DisableEffect();
    // Switches the object off after 1 s of game time.
    void TurnOffAfterTime(host::Ref<host::SceneObject> obj);

    // Adds to the saved money (negative to pay) and rewrites the counter. Traced as `money`.
    void AddMoney(float money);
    // The saved money in the counter with one decimal.
    void UpdateMoneyCount();
    // Plain claim: thirty coins from moneyCount pay the level's money; an interstitial (from
    // level 2 on) at half _WaitBeforeLoadingScene, the next level at _WaitBeforeLoadingScene.
    void OnClaimMoney(host::Ref<host::RectTransform> moneyCount);
    // Advert claim: a rewarded advert, then multi x the level's money (as it was at the
    // request) in thirty coins and the next level. A failed advert makes both buttons usable
    // again; one closed early changes nothing.
    void WatchADForExtraReward(float multi, host::Ref<host::RectTransform> moneyCount,
                               host::Ref<host::UIButton> adBtn,
                               host::Ref<host::UIButton> simpleBtn);
    // From level 2 on, asks the advert manager for an interstitial.
    void ShowInterstitialAd();

    // The coin routines; each returns its routine's handle. Points are screen pixels.
    // AnimateCoinGroup only starts AnimateGroupOfCoins.
    host::RoutineHandle AnimateCoinGroup(util::Vec3 startPos, float _Money);
    // Thirty 3D coins, three a frame, each paying a thirtieth of _Money (the last one what the
    // others left, so the record grows by _Money exactly). A coin that cannot be placed is
    // logged and still pays.
    host::RoutineHandle AnimateGroupOfCoins(util::Vec3 startPos, float _Money);
    // Ten 3D coins, one a frame; only the counter text grows by _Money.
    host::RoutineHandle AnimateMysteryBoxCoin(util::Vec3 startPos, float _Money);
    // Twenty flat coins burst, then fly one by one to targetPos; then the leaderboard.
    host::RoutineHandle AnimateCoins(util::Vec3 startPos, util::Vec3 targetPos);
    // One flat coin from a world point (through the player's camera) pays 1.
    void AnimateCoinInGP(util::Vec3 currentPos);

    static void Describe(host::TypeBuilder<UIManager>& t);

  private:
    void OnSaveFileLoaded(const SavedData& data);
    void StopIncrementShow();
    host::Routine IncrementShowRoutine();
    host::Routine TurnOffRoutine(host::Ref<host::SceneObject> obj);
    void SlideTo(util::Vec3 position, bool hiding);
    host::Routine GroupOfCoins(util::Vec3 startPos, float money);
    host::Routine MysteryBoxCoins(util::Vec3 startPos, float money);
    host::Routine BurstOfCoins(util::Vec3 startPos, util::Vec3 targetPos);
    // The centre of the counter icon's screen rectangle (z = 0), where every coin lands.
    util::Vec3 CoinTarget() const;
    // A HUD element's point on the screen; without one, the counter icon's centre.
    util::Vec3 ScreenPointOf(const host::RectTransform* element) const;
    // The template, or null with one log line for the routine that asked.
    static const host::Node* CoinTemplate(const host::Ref<host::Node>& templ);
    // An active coin from the pool beside its template, or null (a failure is logged).
    host::RectTransform* SpawnCoin(const host::Node* templ, const std::string& pool);
    static void ReturnToPoolLater(host::RectTransform& coin, const std::string& pool,
                                  float seconds);
    // The counter coin turns half round and back.
    void SpinCounterCoin();

    // ---- state (registered, save the routine handle and the flash start) ----
    // The upgrade panel.
    bool incrementHidden = false;          // the panel sits at its hidden position
    bool hidingIncrement = false;          // a hide slide runs
    bool showingIncrement = false;         // a show slide runs
    host::RoutineHandle startIncrementIE;  // the pending show routine of the upgrade panel
    // The wrong-colour flash.
    std::vector<host::Ref<host::UIImage>> colorEffectImgs;  // _WrongColorEffect's images, at Start
    float defaultFade = 0;                                  // peak alpha: the first image's alpha
    bool effectActive = false;                              // the flash runs
    float effectStartTime = -1000;  // game time at which the running flash began
    // The hints, as this component last stored them.
    bool tapTutorialComplete = false;
    bool tapReleaseTutComplete = false;
};
