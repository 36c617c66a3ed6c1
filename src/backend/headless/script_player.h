// Plays a script file into a headless run: timed input (touch down, drag and up at screen
// positions, key presses, a tap on a UI element by its object name), calls of a named operation
// on a named object, fields set by name (before the first frame at 0 s), and advert outcomes. The
// format is in docs/command-line.md.
//
// A recording (Recorder) is a script too: its steps are keyed by frame instead of time, it gives
// the real time of every frame, and it can name the seed, the scene, the platform, the screen
// size and the adverts of the run it came from.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/headless/simulated_ad_service.h"
#include "host/core/engine.h"
#include "util/math.h"

namespace headless {

class ScriptPlayer {
  public:
    struct Step {
        double at = 0;         // real seconds since the run began
        long long frame = -1;  // or: played before this frame (0: the first)
        std::string action;
        nlohmann::json data;
        int line = 0;  // the entry's index in the file, for messages
    };

    // Reads and checks the whole script; every problem is collected with the entry it is in.
    bool Load(const std::filesystem::path& path);
    bool LoadJson(const nlohmann::json& doc, const std::string& label);
    const std::vector<std::string>& errors() const { return errors_; }

    // Advert outcomes are handed to the simulated SDK before the run starts.
    void ApplyAdOutcomes(SimulatedAdService& ads) const;
    // The time-of-day readings of a recording (`clock` entries), in their order.
    const std::vector<int>& clockSeconds() const { return clockSeconds_; }
    // The script's `ad` entries as written.
    const std::vector<nlohmann::json>& adEntries() const { return adEntries_; }
    // Plays every step due by the real time of the coming frame (input is queued for that frame).
    void Feed(host::Engine& engine, double realTimeOfNextFrame);
    bool finished() const { return next_ >= steps_.size() && nextFramed_ >= framed_.size(); }

    // What a recording says of the run it came from; empty when the script does not say.
    std::optional<std::uint64_t> seed() const { return seed_; }
    const std::string& scene() const { return scene_; }
    const std::string& platform() const { return platform_; }
    std::optional<std::pair<int, int>> screen() const { return screen_; }
    // "card" when the adverts were the window's card (presses on it are `overlay` steps), else
    // "simulated".
    const std::string& adverts() const { return adverts_; }
    // The data folder's files when the recorded run began (name -> content).
    const std::vector<std::pair<std::string, std::string>>& files() const { return files_; }
    // Puts those files into the data folder before the run: a file missing there is written,
    // one that holds the same already is left; false (nothing written) with the reason when the
    // folder holds a different file of that name, or one the recorded run did not begin with,
    // whose progress a replay must not replace or play from. Without `files`, nothing happens.
    bool PutFiles(std::string& error) const;
    // The real seconds of each frame; without them a run steps at its own fixed rate.
    bool hasFrames() const { return frameCount_ >= 0; }
    long long frameCount() const { return frameCount_ < 0 ? 0 : frameCount_; }
    // The time of frame `index` (0-based); the last one's beyond the list.
    double FrameTime(long long index) const;

    // Hears each tap, call and set played (touch and key steps go through the input).
    void SetStepListener(std::function<void(const nlohmann::json&)> listener) {
        onStep_ = std::move(listener);
    }
    // Plays `overlay` steps: a press at a point of a screen of w x h pixels.
    void SetOverlayPress(std::function<void(util::Vec2, int w, int h)> press) {
        overlayPress_ = std::move(press);
    }

  private:
    void Play(host::Engine& engine, const Step& step);
    // Writes one registered field of the named component, as scene data would (a reference may
    // name a prefab).
    void Set(host::Engine& engine, host::SceneObject& target, const nlohmann::json& e,
             const std::string& where);
    void CheckStep(const nlohmann::json& entry, int index, const std::string& label);
    bool CheckHeader(const nlohmann::json& doc, const std::string& label);
    bool CheckFrames(const nlohmann::json& frames, const std::string& label);
    bool CheckFiles(const nlohmann::json& files, const std::string& label);

    std::vector<Step> steps_;   // by time
    std::vector<Step> framed_;  // by frame
    std::vector<std::pair<AdUnitKind, SimulatedAdService::Outcome>> adOutcomes_;
    std::vector<nlohmann::json> adEntries_;
    std::vector<int> clockSeconds_;
    std::optional<std::uint64_t> seed_;
    std::string scene_;
    std::string platform_;
    std::optional<std::pair<int, int>> screen_;
    std::string adverts_ = "simulated";
    std::vector<double> frameTimes_;  // each frame's, or empty with every frame frameStep_
    double frameStep_ = 1.0 / 60.0;
    long long frameCount_ = -1;  // no frames given
    std::vector<std::pair<std::string, std::string>> files_;
    bool hasFiles_ = false;  // the script says which files the run began with
    std::function<void(const nlohmann::json&)> onStep_;
    std::function<void(util::Vec2, int, int)> overlayPress_;
    size_t nextFramed_ = 0;
    std::vector<std::string> errors_;
    size_t next_ = 0;
    util::Vec2 lastTouch_;  // where the finger is, for a touch up
};

}  // namespace headless
