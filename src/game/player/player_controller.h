// The player: the like count that runs down the track by itself, steered sideways by a finger
// drag, shown as a row of 3D digits beside a like button, throwing likes ahead of itself and
// reacting to everything it runs into up to the end of the level.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/player/number.h"
#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "host/core/scene_object.h"
#include "host/core/value_range_traits.h"
#include "host/render/camera.h"
#include "util/math.h"
#include "util/value_range.h"

namespace host {
class SkinnedMeshRenderer;
}

class BonusTile;
class Gate;
class LikeItem;
class PostItem;

// One per scene, reached through Instance.
//
// Life: waiting (scene loaded, `move` false: no running, touches ignored) -> running
// (OnStartLevel: runs, steers, shoots) -> past the finish line (`finishLineReached`: keeps
// running while the state stays Gameplay) -> stopped (`move` cleared by completion or game over,
// or the game state left Gameplay). A level is never restarted in place: the scene reloads.
//
// Positions are world positions: x sideways, y up, z along the track in the running direction.
//
// Where to read each area (each source registers its own fields, in the order below):
//   player_controller.cpp  the run and steering, the start count, the registration
//   player_shooting.cpp    fire rate, range, gates and the shooting loop
//   player_contacts.cpp    what the player runs into, the finish-line drain, the level's end
//                          and the small effects (collect, upgrade, money)
//   player_digits.cpp      the count as digit models beside the like button, and the spin
class PlayerController : public host::Component {
  public:
    // The registered player; a later one takes over only once the registered one is destroyed.
    inline static host::Ref<PlayerController> Instance;

    // ---- run and steering (player_controller.cpp) ----
    // Tuning.
    float _ForwardMaxSpeed = 5;              // forward speed, world units per second
    float _DistTravelledPerScreenWidth = 0;  // sideways world units per pixel of finger travel
    util::MinMaxFloat _XRange;               // allowed world x of the player
    int _MinPointForBacking = 10;            // likes paid to be pushed back instead of losing
    float _BackingDistance = 10;             // how far a push back moves the player back (z)
    float _BackingTime = 0.5f;               // seconds a push back takes
    util::Vec3 _PlayRotation;                // world Euler angles of the model during play
    // References.
    host::Ref<host::Node> _AnimRotateParent;  // the node carrying the visible model
    host::Ref<host::Camera> cam;              // the camera showing the track

    // ---- shared by every area ----
    int _CurrentCount = 0;  // the like count
    int _ThrowValue = 1;    // likes each projectile carries (set by the upgrades)
    std::string _3DPool;    // the pool of digits, throw items and 3D effects

    // ---- shooting (player_shooting.cpp) ----
    // While no finger steers the player throws _CurrentFireRate projectiles per second; during a
    // drag each interval is stretched by throwExtraWait (a factor 1 + _ForwardMaxSpeed ÷
    // _ThrowSpeed). A projectile lives _ThrowItemBaseLife x (_CurrentRange ÷ _BaseRange) seconds.
    // Tuning.
    float _ThrowSpeed = 2;                // projectile speed factor
    float _BaseRange = 100;               // range at which a projectile lives the base life
    util::MinMaxFloat _RangeRange;        // limits of _CurrentRange
    float _GateRangeEffectivness = 1;     // range change per unit of gate value
    float _ThrowItemBaseLife = 0.25f;     // projectile lifetime in seconds at _BaseRange
    float _BaseFireRate = 2;              // projectiles per second at the start of a level
    util::MinMaxFloat _FireRateRange;     // limits of _CurrentFireRate; both must be above 0
    float _GateFireRateEffectivness = 1;  // fire-rate change per unit of gate value
    // References.
    host::Ref<host::Node> _ThrowItemTemplate;  // the projectile template (carries a ThrowItem)
    host::Ref<host::Node> _ThrowPoint;         // where projectiles appear
    // State the level and its gates change (scene data may set the start values).
    float _CurrentRange = 100;
    float _CurrentFireRate = 2;
    float _ThrowInterval = 0.5f;  // seconds between projectiles: 1 ÷ _CurrentFireRate

    // ---- contacts, the finish sequence and the effects (player_contacts.cpp) ----
    // Tuning.
    float _DecreasePerSecond = 20;          // finish-line drain, likes per second
    int _StepPerSecond = 10;                // drain steps per second; must be above 0
    float _DecreasePerStep = 2;             // _DecreasePerSecond ÷ _StepPerSecond, set at creation
    float _FinishLineDecreaseWait = 0.1f;   // 1 ÷ _StepPerSecond seconds, set at creation
    float _CollectParticleInterval = 0.5f;  // least seconds between two restarts of it
    std::string _UIPool;                    // pool of _ScoreAnim
    // References.
    host::Ref<host::SceneObject> _CollectParticle;  // restarted when likes are gained
    host::Ref<host::Node> _UpgradeParticles;        // template of the effect after an upgrade
    host::Ref<host::Node> _ScoreAnim;               // template of the effect of a counted coin

    // ---- digit models (player_digits.cpp) ----
    // The count is shown as one pooled digit object per decimal digit, each the only child of a
    // holder node named "SingleDigitParent" under _DigitParent that wobbles without end; the row
    // grows to the left of the like button.
    // Tuning.
    float _DistanceBWDigits = 0;   // gap between digits, _DigitParent's local units
    util::Vec3 _DigitRotateAngle;  // wobble amplitude (Euler degrees)
    float _DigitLerpTime = 0.4f;   // seconds of one half swing
    float _RotateTime = 0.3f;      // seconds of the whole spin
    // References.
    std::vector<host::Ref<Number>> _NumberTemplates;    // ten templates; index d shows digit d
    host::Ref<host::Node> _DigitParent;                 // parent of the digit holders
    host::Ref<host::Node> _LikeBtn;                     // the like button, right of the digits
    host::Ref<host::SkinnedMeshRenderer> _LikeBtnMesh;  // keeps its own material
    host::Ref<host::SceneObject> _LikeModel;            // restarted after each change
    host::Ref<host::Node> _ScriptRotateParent;          // the node the spin turns

    // ---- reading the state ----
    // A finger drag is steering the player.
    bool Dragging() const { return _Dragging; }
    // The player runs and shoots (`move`).
    bool Running() const { return move; }
    // Money won in the end section of this level.
    float MoneyCollected() const { return moneyCollected; }
    void SetMoneyCollected(float money) { moneyCollected = money; }
    // The extra wait between throws during a drag, as the next wait will read it.
    float ThrowExtraWait() const { return throwExtraWait; }
    // The digit row as last shown: its length, its objects (most significant first) and the
    // like button's size (local scale x its mesh's bounds size), measured at Start.
    int DigitCount() const { return digitCount; }
    const std::vector<host::Ref<Number>>& NumbersInUse() const { return _NumbersInUse; }
    util::Vec3 LikeButtonSize() const { return likeBtnSize; }

    // Takes Instance (if empty), clears the drag and the score, and derives the drain step and
    // its wait from _DecreasePerSecond and _StepPerSecond.
    void Awake() override;
    // Listens to / leaves the TouchManager's down, drag and up events.
    void OnEnable() override;
    void OnDisable() override;
    // UpdateStartCount().
    void Start() override;
    // The forward run and the sideways placement, while Gameplay and (`move` or
    // `finishLineReached`): z advances by _ForwardMaxSpeed x frame time x the z of the forward
    // direction; x jumps to moveX when it is not 0. No smoothing: the camera smooths the view.
    void Update() override;

    // The count from the post-count upgrade: the whole current post count is added to the count
    // during Gameplay, else the count is set to it. Traced as `count` {value}.
    void UpdateStartCount();
    // Same as UpdateStartCount (bound in scene data).
    void SetLevel();
    // Starts the run: `move`, the model turned to _PlayRotation in 0.25 s, and the run trigger
    // (AnimParamManager's _RunParam) on every Animator of the player, so the model runs; the
    // completion freezes it again.
    void OnStartLevel();

    // Steering. A touch down is ignored unless `move`, off a UI control, with no drag in
    // progress and in Gameplay; it starts a drag from the player's current x and hides the
    // upgrade panel. A drag sets moveX = start x + finger offset in pixels x
    // _DistTravelledPerScreenWidth, clamped to _XRange. A release (in Gameplay only; in another
    // state the drag stays marked) clears moveX and the drag; on level 1 it also restarts the
    // tutorial wait and completes the release hint.
    void OnTouchDown(util::Vec3 pos);
    void OnTouchDrag(util::Vec3 pos);
    void OnTouchUp(util::Vec3 pos);
    // The tutorial's close button: a touch down at the screen origin.
    void OnCloseTutorialClicked();
    // Pushes the player _BackingDistance back along z in _BackingTime (the run goes on
    // meanwhile; the tween sets z absolutely while it runs). Traced as `push_back`.
    void BackDown();

    // Contacts, by the tag of the other object, tested in this order (a contact a debounce
    // rejects ends there). Each is traced as `contact` {tag, object}.
    //   "Multiplier"    a gate less than 1 unit of z beyond lastGateTime is ignored; else it is
    //                   applied (OnGateHit) and its object destroyed
    //   "PostItem"      ignored within 0.02 s of the last one; else OnHitPostItem
    //   "EndSystemPost" OnLevelComplete(1)
    //   "NumberItem"    ignored within 0.1 s of the last one; else OnHitNumberItem
    //   "FinishLine"    once: OnFinishLineReached
    //   "Bonus"         a tile whose requirement the count meets swings its gate open; else
    //                   OnLevelComplete(the tile's multiplier)
    //   "Money"         ShowMoneyParticle
    void OnTriggerEnter(host::Collider& other) override;

    // The post's like number joins the count; a count of 0 or less ends the game; a gain (0
    // included) spins the digits and shows the collect effect; the post is deactivated.
    void OnHitPostItem(PostItem& post);
    // A gain, or a loss the count covers, is added (0 or less ends the game; a gain spins and
    // shows the collect effect) and the item is deactivated. A loss larger than the count costs
    // _MinPointForBacking likes and a push back when the count has that many (the item stays),
    // else ends the game.
    void OnHitNumberItem(LikeItem& item);
    // Starts the drain and hides the upgrade panel.
    void OnFinishLineReached();
    // The drain: every _FinishLineDecreaseWait the count falls by _DecreasePerStep, counted on
    // a float and rounded half to even (2.5 shows 2, 3.5 shows 4), never below 0 and at most the
    // int maximum; a drained count completes the level with multiplier 1. Stops once `move` is
    // cleared. Each step is traced as `count`, then `drain`.
    host::Routine DecreaseCountAfterFinishLine();
    // The level won: the run stops, every tween is killed without completing, the animators of
    // the player's hierarchy are disabled, and the game controller's completion runs as a routine
    // of the player. Traced as `result` {complete, multiplier} the first time.
    void OnLevelComplete(float multiplier);
    // The level lost: the model vanishes, the run stops, a drag ends, the controller fails the
    // level. Traced as `result` {fail, 0}.
    void OnGameOver();

    // Restarts _CollectParticle unless it was restarted less than _CollectParticleInterval ago.
    void ShowCollectParticle();
    // The spin and the upgrade effect at the runner.
    void ShowUpgradeParticles();
    // The money burst at the node's x and z (the burst template's own y); the node's object is
    // destroyed.
    void ShowMoneyParticle(host::Node& node);
    void OnCoinAcquired();
    void CoinAcquired();
    void OnEnemyHitPlayer();

    // Brings the digit row up to date with the count, changing the fewest objects: a negative
    // count is first stored as 0; changed digits get fresh copies in their holders, equal ones
    // keep their objects, new positions get new holders, surplus objects go back to the pool
    // (their holders stay). Then every digit object and _LikeModel restart, every active skinned
    // mesh of the player except the like button's takes the blue number material, and the row is
    // laid out. Traced as `count` {value}.
    void SetNumberModels();
    // The digits of the count, most significant first.
    std::vector<int> GetNewDigits() const;
    // Clamps the fire rate to _FireRateRange and derives _ThrowInterval and the waits. A range
    // that is not above 0 (or is inverted) is not applied, with a warning; a rate of 0 or less
    // then throws nothing.
    void SetThrowInterval();
    // The shooting loop, one per level: throws at once, then after each wait (stretched during a
    // drag) while `move` holds. The waits are read when they start, so a gate acts from the next.
    host::Routine Shoot();
    // A gate: range changes are clamped to _RangeRange; fire-rate changes go through
    // SetThrowInterval. Plays the medium haptic when vibration is on.
    void OnGateHit(const Gate& gate);
    void OnThrowValueChanged(int newVal) { _ThrowValue = newVal; }

    // Lays out the holders and puts the like button L/6 + the gap right of the last digit.
    void AdjustDigitLikePositions();
    // One full turn of _ScriptRotateParent about its up axis in _RotateTime, from zero rotation
    // (a spin during a spin snaps back first). Logs "Flipped".
    void FlipDigits180();

    // Registers every area's fields and operations, one step per area, in the order above.
    static void Describe(host::TypeBuilder<PlayerController>& t);

  private:
    static void DescribeRun(host::TypeBuilder<PlayerController>& t);
    static void DescribeShooting(host::TypeBuilder<PlayerController>& t);
    static void DescribeContacts(host::TypeBuilder<PlayerController>& t);
    static void DescribeDigits(host::TypeBuilder<PlayerController>& t);

    bool InGameplay() const;
    // The two linear half turns of the spin, from wherever the node stands.
    void PlaySpin();
    void PlayRunAnimation();
    void ColourDigits();
    void Throw();
    void OnBonusTile(BonusTile& tile);
    // Writes the count to the trace when it differs from the last one written.
    void EmitCount();

    // ---- state: run and steering ----
    bool move = false;               // the player runs and shoots
    bool finishLineReached = false;  // the finish line has been passed
    bool _Dragging = false;
    util::Vec3 touchStartPos;   // screen position where the current drag began
    float startTransformX = 0;  // the player's world x when the current drag began
    // The world x the player takes each frame; 0 stands for "no target" (the player keeps its x),
    // so a drag that works out to exactly x = 0 leaves the player where it is for that frame.
    float moveX = 0;

    // ---- state: shooting ----
    float throwWait = 0.5f;        // the wait between throws, seconds of game time
    float throwExtraWait = 1.25f;  // the extra wait during a drag, seconds of game time

    // ---- state: contacts and effects (the first three are registered) ----
    float lastGateTime = 0;               // world z of the last gate taken (a position, not a time)
    int score = 0;                        // coins counted
    float moneyCollected = 0;             // money won in the end section
    float lastPostTime = 0;               // game time of the last post contact
    float lastNumberItemTime = 0;         // game time of the last like-item contact
    float lastCollectParticleActive = 0;  // game time of the last restart of _CollectParticle
    std::optional<int> tracedCount;       // the count last written to the trace

    // ---- state: digit models (digitCount is registered) ----
    int digitCount = 0;                            // digits of the count as last shown
    std::vector<host::Ref<Number>> _NumbersInUse;  // digit objects shown, most significant first
    std::vector<int> _DigitsInUse;                 // digit values shown, same order
    util::Vec3 likeBtnSize;                        // local scale of _LikeBtn x its mesh's bounds
};
