// The hub of one level's play: the game state, level set-up and start, the periodic save, money
// for likes on posts with its floating label, the virality requirement, completion and failure,
// the move to the next level, restart, pause, the first level's release hint, the rate popup
// rule and the analytics progression events. Also the shared holder of tuning values and
// templates that other components read through Instance.
#pragma once

#include <memory>
#include <vector>

#include "game/flow/game_state.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "host/core/scene_object.h"
#include "host/render/material.h"
#include "util/math.h"

class FakeLeaderboard;
class IncrementalSystem;
class LevelDetailScript;
class MaxSDKAdManager;
class NameGenerator;
class UIManager;
struct SavedData;

// One level is one scene load; next level, retry and reset all reload the scene.
//
// State machine (each guard tests only its own target state):
//   Idle/Completed/Failed --StartGame--> Gameplay
//   any but Completed --OnLevelComplete--> Completed
//   any but Failed --OnLevelFailed--> Failed
// Every change is traced as `state` {from, to}.
class GameController : public host::Component {
  public:
    // The first one created; later ones do not replace it.
    inline static host::Ref<GameController> Instance;

    // ---- tuning ----
    float _SaveInterval = 5;  // least game time between two periodic saves
    float _TutorialWait = 1;  // delay of the release hint on level 1
    float _StampMoveDist = 0;
    float _StampMoveTime = 0;
    // Likes a post needs to go viral, by shoot-count upgrade level; must not be empty.
    std::vector<int> _LikeReqForVirality;
    float _ExtraMoneyFromViralPost = 0;  // extra share on a viral post (0.5 is +50 %)
    float _NormalMoneyAnimCountSize = 4.5f;
    float _ViralMoneyAnimCountSize = 5.75f;
    float _MinMoney = 0;  // the reward shown when the level collected none
    float _PostGettingHitScale = 0;
    util::Color _PositiveGateColor = util::Color::Green();
    util::Color _NegativeGateColor = util::Color::Red();

    // ---- references ----
    host::Ref<MaxSDKAdManager> _AdManager;
    host::Ref<host::Node> _Stamp;                    // stamp template of a post going viral
    std::shared_ptr<host::Material> _RedNumberMat;   // digits of a negative number
    std::shared_ptr<host::Material> _BlueNumberMat;  // digits of a non-negative number
    host::Ref<host::Node> _3DScoreAnim;              // floating score label of gates
    // Floating money label: a 3D text label with a DespawnToPool; its first child, if any, is
    // shown only for viral money.
    host::Ref<host::Node> _MoneyAddAnim;
    host::Ref<UIManager> _UIManager;
    host::Ref<LevelDetailScript> _CurrentLevelInfo;  // copied from the level manager at set-up
    host::Ref<NameGenerator> _NameGenerator;         // author names of posts
    host::Ref<FakeLeaderboard> _FakeLeaderboard;     // the leaderboard panel's component
    host::Ref<IncrementalSystem> _IncrementalSystem;
    host::Ref<host::SceneObject> _FinisParticles;  // activated at level complete
    host::Ref<host::Node> _DollarParticles;        // money burst at pick-ups

    // ---- state every part reads ----
    GameState _State = GameState::Idle;

    // ---- reading the state ----
    // The release hint's check has fired on level 1 and waits for the next release.
    bool ReleaseHintPending() const { return tutActive; }

    // Takes Instance and sets the target frame rate to 60.
    void Awake() override;
    // Listens to / leaves the save notification.
    void OnEnable() override;
    void OnDisable() override;
    // Initialises the analytics SDK.
    void Start() override;
    // The release hint of level 1.
    void Update() override;
    // Saves the record once more.
    void OnApplicationQuit() override;

    // Level set-up: the level details, the HUD values, the runner's start count, and the rate
    // popup rule (preferences "RatePopupState", default 1, and "LevelPassedSinceLastPopup").
    void SetLevel();
    // Gameplay: the runner starts, analytics Start, the periodic save begins.
    void StartGame();
    // Saves whenever _SaveInterval has passed since the last save, checked once a frame, until
    // the scene unloads.
    host::Routine GameSaveRoutine();
    // Re-derives the upgrades (the data is not read: everyone uses the live record).
    void OnSaveFileLoaded(const SavedData& data);
    void ResetTutTimer();
    // Pays for one like on a post (more when viral) and shows a floating label, at most one per
    // 0.1 s however fast likes land.
    void ShowMoneyAnim(util::Vec3 pos, bool isViral);
    // _LikeReqForVirality at the shoot-count level, clamped to the list.
    int GetCurrentViralReq() const;
    // Completed: analytics Complete, movers stop; 0.5 s later the success haptic and the finish
    // celebration; 1 s after that the complete panel. Run as a timed routine by the runner.
    host::Routine OnLevelComplete(float multiplier);
    // Runs OnLevelComplete as a routine of this controller: the way scene data, scripts and
    // tools complete a level (registered under the name "OnLevelComplete").
    void CompleteLevel(float multiplier);
    // Failed: analytics Fail, the fail panel, the failure haptic, movers stop.
    void OnLevelFailed();
    // Advances and saves the record (highest level reached included), then reloads.
    void GoToNextLevel();
    void OnLevelRetry();
    void OnLevelReset();
    // Global time scale 0.01 (time crawls) / 1.
    void OnGamePaused();
    void OnGameResumed();
    // Time scale back to 1 and the scene reloaded; the level that comes up is the saved one.
    void Restart();

    static void Describe(host::TypeBuilder<GameController>& t);

  private:
    void SetState(GameState state);
    void StopMovers();
    void RatePopupRule();
    // The floating label for money just paid, at most one per 0.1 s.
    void ShowMoneyLabel(util::Vec3 pos, float money, bool isViral);

    // ---- state (registered) ----
    float lastSaveTime = 0;        // game time of the last periodic save
    float lastTutSeen = 0;         // game time from which the release hint's delay counts
    bool tutActive = false;        // the hint check fired and waits for the next release
    float lastMoneyLabelTime = 0;  // game time of the last floating money label
};
