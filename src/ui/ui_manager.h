// The game's screen layer: the start screen, the HUD texts, the upgrade panel's slides, the
// first level's release hint, the level-complete and level-failed panels, and the forwarding of
// the panels' buttons (continue, retry, reset, pause, resume) to the game controller. Every
// panel and text is a scene object wired into the fields below; this component creates none.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "host/core/scene_object.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_text.h"
#include "util/math.h"

struct SavedData;

class UIManager : public host::Component {
  public:
    host::Ref<host::SceneObject> _StartScreen;         // hidden 1 s after the run starts
    host::Ref<host::SceneObject> _LevelCompletePanel;  // holds the reward meter
    host::Ref<host::SceneObject> _LevelFailPanel;
    host::Ref<host::SceneObject> _IncrementalSystemUI;  // the upgrade panel; off on level 1
    host::Ref<host::UIText> _TotalEndScore;             // total counted up on the complete panel
    host::Ref<host::SceneObject> _TapTutorial;
    host::Ref<host::SceneObject> _TapReleaseTutorial;  // release hint of the first level
    host::Ref<host::UIText> _LevelMoneyText;           // money of the level, complete panel
    float _WaitBeforeLoadingScene = 1;                 // claim to next level, seconds
    host::Ref<host::UIText> _LevelNumberText;          // "Level n\nCompleted"
    host::Ref<host::UIText> _MultiplierTxt;            // "X m", faded in
    host::Ref<host::RectTransform> _IncrementalSystemTransform;  // the sliding part of the panel
    float _IncrementShowWait = 2;                     // wait before the panel slides back in
    float _IncrementAnimTime = 0.5f;                  // duration of each slide
    util::Vec3 _IncrementShowPos;                     // anchored position (x, y) when shown
    util::Vec3 _IncrementHidePos;                     // anchored position (x, y) when hidden
    bool incrementHidden = false;                     // the panel sits at its hidden position
    bool hidingIncrement = false;                     // a hide slide runs
    bool showingIncrement = false;                    // a show slide runs
    host::Ref<host::UIText> _CurrentLevelInProgress;  // level number on the progress bar
    float _FinishLineDist = 0;                        // z of the level's finish line
    host::Ref<host::UIText> _MoneyCountText;          // the money counter
    bool tapTutorialComplete = false;
    bool tapReleaseTutComplete = false;
    host::RoutineHandle startIncrementIE;  // the pending show routine of the upgrade panel

    // The stored tutorial flags ("TapTutorial", "TapReleaseTutorial" hold 1 once done).
    bool TapTutorialComplete() const;
    bool TapReleaseTutComplete() const;

    // Listens to / leaves the save notification, which refreshes the money counter.
    void OnEnable() override;
    void OnDisable() override;

    // The level number on the progress bar, the finish line's z, and the upgrade panel off on
    // level 1 (or below).
    void SetValues();
    // Outside Gameplay: schedules "DisableStartScreen" after 1 s and starts the game. In
    // Gameplay it does nothing.
    void StartLevel();
    void DisableStartScreen();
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
    // Adds to the saved money (negative to pay) and rewrites the counter. Traced as `money`.
    void AddMoney(float money);
    // The saved money in the counter with one decimal.
    void UpdateMoneyCount();
    // The release hint shows nothing of its own.
    void ShowTapReleaseTutorial();
    // Once only (the stored flag): stores it and hides the hint.
    void CompleteTapReleaseTutorial();
    // Nothing: the upgrade shop refreshes its own buttons.
    void UpdateIncrementalButtons();
    // Stops a pending show, then waits _IncrementShowWait and slides a hidden panel back in.
    void StartIncrementShow();
    // Cancels a pending show and slides the panel out (once; later calls change nothing).
    void HideIncrementSystem();

    static void Describe(host::TypeBuilder<UIManager>& t);

  private:
    void OnSaveFileLoaded(const SavedData& data);
    void StopIncrementShow();
    host::Routine IncrementShowRoutine();
    void SlideTo(util::Vec3 position, bool hiding);
};
