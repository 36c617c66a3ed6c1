// A player that plays by itself through the same input path as a finger. It knows the game only
// through a profile (content/bot.json, format in docs/command-line.md): which objects, fields and
// operations to read and call by their registered names, never through game headers.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/engine.h"
#include "util/random.h"

namespace host {
class Input;
}

namespace headless {

// What the bot does, frame by frame (Feed runs before each frame, like a script):
// - Idle: after `startWait` real seconds it presses the start control: a finger goes down and up
//   at the centre of the control's screen rectangle; the engine turns the tap into the button's
//   click (host::PointerClicks), as for a player. While still Idle it presses again every
//   `startWait` seconds. With an upgrade rule it first shops (see Upgrades): it taps the card the
//   rule picks, looks again `upgrades.wait` seconds later (the tap bought the card if its price
//   label changed meanwhile), and presses start once the rule picks nothing more, `upgrades.max`
//   cards have been bought since the level was set up, or kMostMissedTaps taps bought nothing.
// - Gameplay: it looks ahead of the player along +z for active objects with a target tag, reads
//   each one's worth (its value times the kind's weight; below 0 it hurts on contact) and picks
//   a world x with Choose (below). It steers with one held finger: down at the screen x of the
//   player's world x, then dragged to the screen x of the chosen x, where world x maps linearly
//   onto the screen width across the player's x range.
// - Completed / Failed: the finger lifts, the level counts as played, and `resultWait` real
//   seconds later the continue or retry action runs once. On every `advert.every`th completed
//   level it presses the advert button first, and runs the continue action only if the level
//   is still complete `advert.wait` seconds later. A change of state away from the result drops
//   whatever is still to come.
//
// What it looks at is found by one walk of the scene, kept until the scene's structure version
// changes (a scene load, an object made or destroyed); each frame then only reads the fields it
// found, in place for the number types, so it costs a small part of the frame it plays.
class Bot {
  public:
    // Where a value lives: a field of a component on a named object.
    struct FieldSource {
        std::string object;
        std::string component;  // registered type name
        std::string field;
    };
    // What to do after a result: press a button by object name (`tap`), or call an operation.
    struct Action {
        std::string tap;
        std::string object;
        std::string component;  // registered type name; empty: the first with the operation
        std::string operation;
    };
    // When the bot lines up with an object of a kind to throw at it.
    enum class Shoot {
        Never,
        Always,         // whenever it is within shooting range (posts: every hit pays)
        WhileNegative,  // only while its worth is below 0 (hits make it less harmful)
    };
    // A kind of tagged object that raises (positive value) or lowers (negative value) what the
    // player wants. A kind whose component is not on an object (or not registered at all)
    // simply never matches.
    struct Target {
        std::string tag;
        std::string component;  // registered type name; empty: the first with the field
        std::string field;      // the number field holding the value
        float weight = 1;       // worth = value x weight; negative for things whose size hurts
        // The value counts as negative when this field reads as one of `negativeWhen` (for
        // objects whose sign is held apart from the magnitude, like a gate's type); without
        // it the value's own sign holds.
        std::string signField;
        std::vector<nlohmann::json> negativeWhen;
        float halfWidth = 0.75f;  // metres either side of the object's x it covers
        Shoot shoot = Shoot::Never;
        // When set, the kind is seen only once the player's z has passed an active object with
        // this tag (end posts: once past the finish line). No such object: never seen.
        std::string after;
    };
    // How far thrown likes reach, and where lining up for throws gives way to contact.
    struct Shooting {
        float range = 10;  // metres, when `rangeField` is empty or cannot be read
        // A number field on any of the player's components; the range is its reading times
        // `metresPerRange` (a thrown like covers |direction| x speed x lifetime).
        std::string rangeField;
        float metresPerRange = 0.1f;
        // Metres ahead at which lining up ends: from there on contact decides, so the bot
        // leaves the lane of whatever is still negative and takes what is positive.
        float dodgeAt = 2;
        // Lined up with a target to within this many metres, the finger lifts so the runner
        // throws at its full rate (a held finger slows the throws); 0 lifts only on the spot.
        float liftWithin = 0.1f;
    };
    // Claiming a level's money with an advert on some completed levels: the button is pressed
    // instead of onCompleted; if the level is still complete `wait` real seconds later (the
    // advert failed, was closed early, or never came) onCompleted runs after all.
    struct Advert {
        std::string tap = "AdButton";
        int every = 0;   // every Nth completed level (the Nth, 2Nth, ...); 0: never
        float wait = 5;  // real seconds from the press to the plain claim
    };
    // Buying upgrades on the start screen the way a player reads the shop: a card whose advert
    // mark is hidden can be paid with money, and its price is the number on its cost label.
    struct UpgradeButton {
        std::string name;    // what the trace (and the simulator's tables) call the upgrade
        std::string tap;     // the card's button, pressed with a finger tap
        std::string cost;    // the object whose text (host::UIText) shows the price
        std::string advert;  // the mark shown on the card while the money is below the price
    };
    enum class UpgradeRule {
        None,      // never buys
        Cheapest,  // the cheapest card that can be paid with money; a tie goes to the first
    };
    struct Upgrades {
        UpgradeRule rule = UpgradeRule::None;
        std::vector<UpgradeButton> buttons;
        int max = 1;         // cards bought at most per stay on the start screen
        float wait = 0.25f;  // real seconds from a purchase to the next look at the shop
    };
    struct Profile {
        std::string startControl = "TapToPlay";
        FieldSource state{"GameController", "GameController", "_State"};
        // What the state field reads as in each state (names or numbers).
        nlohmann::json idle = "Idle";
        nlohmann::json gameplay = "Gameplay";
        nlohmann::json completed = "Completed";
        nlohmann::json failed = "Failed";
        Action onCompleted{"ClaimButton", "", "", ""};
        Action onFailed{"", "HUD", "UIManager", "OnLevelRetry"};
        std::string player = "Player";
        std::string xRangeField =
            "_XRange";       // a {min, max} field on any of the player's components
        float xMin = -2.5f;  // the x range when the player has no such field
        float xMax = 2.5f;
        int lanes = 5;
        float lookAhead = 25;
        // Screen y of the steering finger, pixels from the bottom of a screen kProfileScreenHeight
        // high; on another screen it scales with the height (the window's UI does too).
        float fingerY = 400;
        float startWait = 0.5;  // real seconds
        float resultWait = 2;   // real seconds
        Shooting shooting;
        std::vector<Target> targets;
        Advert advert;
        Upgrades upgrades;
        // A player's imprecision: each newly chosen x is missed by a random amount of up to this
        // many metres either way, drawn from the bot's own generator (SetSeed), so runs of
        // different seeds play differently while one seed always plays alike. 0: exact.
        float spread = 0;
    };

    // What the shop shows for one card: its price (when its label reads as a number) and
    // whether the card can be paid with money now (shown, with its advert mark hidden).
    struct Offer {
        std::optional<double> cost;
        bool affordable = false;
    };
    // The card the rule buys from these offers (in the profile's order), or -1 for none.
    static int PickUpgrade(UpgradeRule rule, const std::vector<Offer>& offers);

    // One object ahead, as Choose sees it.
    struct Seen {
        float x = 0;
        float ahead = 0;  // metres ahead of the player along +z, above 0
        float worth = 0;  // value x weight: above 0 wanted on contact, below 0 to be avoided
        float halfWidth = 0.75f;
        Shoot shoot = Shoot::Never;
    };
    // What Choose knows about the player and the rules of the choice.
    struct View {
        float playerX = 0;
        float xMin = -2.5f;  // the player's x range
        float xMax = 2.5f;
        int lanes = 5;         // taken as 2 to kMaxLanes
        float lookAhead = 25;  // metres within which contact is planned
        float shootRange = 0;  // metres a thrown like reaches
        float dodgeAt = 2;     // metres ahead where lining up gives way to contact
    };
    struct Choice {
        float x = 0;            // the world x to steer to
        bool shooting = false;  // lining up with `target` to throw at it
        int target = -1;        // index into the seen list when shooting
        float score = 0;        // the chosen lane's score, or the target's worth when shooting
    };

    static constexpr int kMaxLanes = 64;
    // Taps on cards that bought nothing after which the bot stops shopping until the next
    // start screen (and presses start).
    static constexpr int kMostMissedTaps = 20;
    // The screen height the profile's pixel figures are given for (the headless screen's).
    static constexpr float kProfileScreenHeight = 1920;

    // The world x to steer to, from the objects seen ahead:
    // 1. While nothing is within `dodgeAt`, line up with a shooting target: an object of a kind
    //    that shoots (Always, or WhileNegative while its worth is below 0), more than `dodgeAt`
    //    and at most `shootRange` ahead, within reach of the x range. The nearest row wins
    //    (objects within 1 m of z of the nearest one); in a row the lowest worth, then the one
    //    nearest the player. The x is the object's own x, clamped to the x range.
    // 2. Otherwise contact: `lanes` evenly spaced x positions across the x range are scored; an
    //    object within `lookAhead` adds its worth to the lanes within its `halfWidth`, nearer
    //    objects counting up to twice as much as the farthest. The best lane wins; ties go to
    //    the lane nearest the player. So it leaves the lane of anything still negative before
    //    contact, and takes the larger of two positives.
    static Choice Choose(const std::vector<Seen>& seen, const View& view);

    Bot();
    ~Bot();
    Bot(Bot&&) noexcept;
    Bot& operator=(Bot&&) noexcept;

    // Reads and checks a profile; every problem is collected with the key it is in, and a key
    // the format does not know, at any level, is one.
    bool Load(const std::filesystem::path& path);
    bool LoadJson(const nlohmann::json& doc, const std::string& label);
    const std::vector<std::string>& errors() const { return errors_; }
    const Profile& profile() const { return profile_; }

    // Stop after this many levels have ended (0: never); with `completedOnly` only completed
    // levels count, so a failed one is retried until it is won (or the run's time runs out).
    void SetLevels(int levels, bool completedOnly = false) {
        levels_ = levels;
        completedOnly_ = completedOnly;
    }
    // Hears each operation the bot calls on the scene itself (its taps go through the input), so
    // that a recording of the run can make the same call without the bot.
    void SetCallListener(std::function<void(const host::Component&, const std::string&)> l) {
        onCall_ = std::move(l);
    }
    // Looks at the scene and queues this frame's input and actions; nothing once done().
    void Feed(host::Engine& engine);

    // Seeds the generator of `spread` (the game's own generator is left alone).
    void SetSeed(std::uint64_t seed) { random_.Seed(seed); }

    int levelsPlayed() const { return levelsPlayed_; }
    int levelsCompleted() const { return levelsCompleted_; }
    int upgradesBought() const { return upgradesBought_; }
    // The wanted number of levels ended, the last one's continue or retry has run and the game
    // has left the result (a claim goes on to the next level only after its coins).
    bool done() const {
        const int counted = completedOnly_ ? levelsCompleted_ : levelsPlayed_;
        return levels_ > 0 && counted >= levels_ && !pending_ && !awaitingLeave_;
    }
    // The world x the bot steers toward, whether it is lining up to throw, and where its finger
    // is (screen pixels).
    float targetX() const { return targetX_; }
    bool shooting() const { return choice_.shooting; }
    float fingerX() const { return fingerX_; }
    bool fingerDown() const { return fingerDown_; }

  private:
    enum class Phase { Unknown, Idle, Gameplay, Ended };
    struct SceneIndex;  // what one walk of the scene found (bot.cpp)

    // The index of the engine's scene, walked again when the scene's structure has changed.
    SceneIndex& Look(host::Engine& engine);

    // The state field's value, or null when it cannot be read.
    const nlohmann::json* ReadState(host::Engine& engine);
    // The active objects of the profile's kinds between the player and `reach` metres ahead,
    // into the index's seen list. An object takes the first kind whose tag it has and whose value
    // it can give.
    void SeeAhead(SceneIndex& index, util::Vec3 player, float reach);

    void OnStateChange(const nlohmann::json& state, double now);
    void PressStart(host::Engine& engine);
    // Reads the shop, traces it once per stay on the start screen and taps the card the rule
    // picks; false when it buys nothing (the start control is pressed instead).
    bool Shop(host::Engine& engine);
    void Steer(host::Engine& engine);
    void LiftFinger();
    float FingerY(const host::Input& input) const;
    void TraceChoice(const Choice& choice);
    void RunAction(host::Engine& engine);

    Profile profile_;
    std::function<void(const host::Component&, const std::string&)> onCall_;
    std::vector<std::string> errors_;
    int levels_ = 0;
    bool completedOnly_ = false;
    int levelsPlayed_ = 0;
    nlohmann::json state_;  // the last state read (null before the first)
    Phase phase_ = Phase::Unknown;
    bool lastEndCompleted_ = false;
    int levelsCompleted_ = 0;
    int upgradesBought_ = 0;
    int boughtThisStay_ = 0;   // cards bought since the start screen came up
    bool shopTraced_ = false;  // the shop has been traced since then
    // The card last tapped, its label's text then and its price, until the next look tells
    // whether the tap bought it; taps that bought nothing since the start screen came up.
    int tapped_ = -1;
    std::string tappedLabel_;
    double tappedCost_ = 0;
    int missedTaps_ = 0;
    bool advertFirst_ = false;    // the pending action presses the advert button first
    bool awaitingLeave_ = false;  // the action ran; the state has not left the result yet
    bool pending_ = false;        // a continue or retry waits for actionAt_
    double actionAt_ = 0;
    double nextStartAt_ = 0;
    bool fingerDown_ = false;
    float fingerX_ = 0;
    float targetX_ = 0;
    util::Random random_;
    float missBy_ = 0;     // the spread's offset, drawn again with each new choice
    Choice choice_;        // this frame's choice
    Choice lastTraced_;    // the last choice in the trace
    bool traced_ = false;  // a choice has been traced since play began
    bool warnedNoState_ = false;
    std::unique_ptr<SceneIndex> index_;
};

}  // namespace headless
