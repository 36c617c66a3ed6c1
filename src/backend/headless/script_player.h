// Plays a script file into a headless run: timed input (touch down, drag and up at screen
// positions, key presses, a tap on a UI element by its object name), calls of a named operation
// on a named object, fields set by name (before the first frame at 0 s), and advert outcomes. The
// format is in docs/command-line.md.
#pragma once

#include <filesystem>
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
        double at = 0;  // real seconds since the run began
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
    // Plays every step due by the real time of the coming frame (input is queued for that frame).
    void Feed(host::Engine& engine, double realTimeOfNextFrame);
    bool finished() const { return next_ >= steps_.size(); }

  private:
    void Play(host::Engine& engine, const Step& step);
    // Writes one registered field of the named component, as scene data would (a reference may
    // name a prefab).
    void Set(host::Engine& engine, host::SceneObject& target, const nlohmann::json& e,
             const std::string& where);
    void CheckStep(const nlohmann::json& entry, int index, const std::string& label);

    std::vector<Step> steps_;
    std::vector<std::pair<AdUnitKind, SimulatedAdService::Outcome>> adOutcomes_;
    std::vector<std::string> errors_;
    size_t next_ = 0;
    util::Vec2 lastTouch_;  // where the finger is, for a touch up
};

}  // namespace headless
