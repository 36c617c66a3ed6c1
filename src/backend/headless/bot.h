// A player that plays by itself through the same input path as a finger. It knows the game only
// through a profile (content/bot.json, format in docs/command-line.md): which objects, fields and
// operations to read and call by their registered names, never through game headers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/engine.h"

namespace headless {

// What the bot does, frame by frame (Feed runs before each frame, like a script):
// - Idle: after `startWait` real seconds it presses the start control: a finger goes down and up
//   at the centre of the control's screen rectangle; the engine turns the tap into the button's
//   click (host::PointerClicks), as for a player. While still Idle it presses again every
//   `startWait` seconds.
// - Gameplay: it looks ahead of the player along +z, `lookAhead` metres, for active objects with
//   a target tag, reads each one's value, and scores `lanes` evenly spaced x positions across the
//   player's x range (an object counts for the lanes within its `halfWidth`; nearer objects
//   count more). The best lane wins; ties go to the lane nearest the player. It steers with one
//   held finger: down at the screen x of the player's world x, then dragged to the screen x of
//   the chosen lane, where world x maps linearly onto the screen width across the x range.
// - Completed / Failed: the finger lifts, the level counts as played, and `resultWait` real
//   seconds later the continue or retry action runs once.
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
    // Tagged objects that raise (positive value) or lower (negative value) what the player wants.
    struct Target {
        std::string tag;
        std::string component;  // registered type name; empty: the first with the field
        std::string field;      // a number field; the value is its reading times `weight`
        float weight = 1;
        // The value counts as negative when this field reads as one of `negativeWhen` (for
        // objects whose sign is held apart from the magnitude, like a gate's type).
        std::string signField;
        std::vector<nlohmann::json> negativeWhen;
        float halfWidth = 0.75f;  // metres either side of the object's x it covers
    };
    struct Profile {
        std::string startControl = "TapToPlay";
        FieldSource state{"GameController", "GameController", "_State"};
        // What the state field reads as in each state (names or numbers).
        nlohmann::json idle = "Idle";
        nlohmann::json gameplay = "Gameplay";
        nlohmann::json completed = "Completed";
        nlohmann::json failed = "Failed";
        Action onCompleted{"", "HUD", "UIManager", "OnLevelContinue"};
        Action onFailed{"", "HUD", "UIManager", "OnLevelRetry"};
        std::string player = "Player";
        std::string xRangeField =
            "_XRange";       // a {min, max} field on any of the player's components
        float xMin = -2.5f;  // the x range when the player has no such field
        float xMax = 2.5f;
        int lanes = 5;
        float lookAhead = 25;
        float fingerY = 400;    // screen y of the steering finger, pixels from the bottom
        float startWait = 0.5;  // real seconds
        float resultWait = 2;   // real seconds
        std::vector<Target> targets;
    };

    // Reads and checks a profile; every problem is collected with the key it is in.
    bool Load(const std::filesystem::path& path);
    bool LoadJson(const nlohmann::json& doc, const std::string& label);
    const std::vector<std::string>& errors() const { return errors_; }
    const Profile& profile() const { return profile_; }

    // Stop after this many levels have ended (0: never).
    void SetLevels(int levels) { levels_ = levels; }
    // Looks at the scene and queues this frame's input and actions; nothing once done().
    void Feed(host::Engine& engine);

    int levelsPlayed() const { return levelsPlayed_; }
    // The wanted number of levels ended and the last one's continue or retry has run.
    bool done() const { return levels_ > 0 && levelsPlayed_ >= levels_ && !pending_; }
    // The world x the bot steers toward, and where its finger is (screen pixels).
    float targetX() const { return targetX_; }
    float fingerX() const { return fingerX_; }
    bool fingerDown() const { return fingerDown_; }

  private:
    enum class Phase { Unknown, Idle, Gameplay, Ended };

    void OnStateChange(const nlohmann::json& state, double now);
    void PressStart(host::Engine& engine);
    void Steer(host::Engine& engine);
    void LiftFinger(host::Engine& engine);
    void RunAction(host::Engine& engine);

    Profile profile_;
    std::vector<std::string> errors_;
    int levels_ = 0;
    int levelsPlayed_ = 0;
    nlohmann::json state_;  // the last state read (null before the first)
    Phase phase_ = Phase::Unknown;
    bool lastEndCompleted_ = false;
    bool pending_ = false;  // a continue or retry waits for actionAt_
    double actionAt_ = 0;
    double nextStartAt_ = 0;
    bool fingerDown_ = false;
    float fingerX_ = 0;
    float targetX_ = 0;
    int lane_ = -1;
    bool warnedNoState_ = false;
};

}  // namespace headless
