// The headless backend's frame loop: a fixed time step, no window, as fast as the machine allows.
// It loads a scene (or an empty one), runs it for a number of seconds of game time (or until the
// bot has played its levels) and quits.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "backend/headless/bot.h"
#include "backend/headless/run_report.h"
#include "backend/headless/script_player.h"
#include "host/core/engine.h"

namespace headless {

struct RunOptions {
    double seconds = 10;       // game time to run for
    double step = 1.0 / 60.0;  // real seconds per frame
    std::string scene;         // empty: an empty scene
    std::filesystem::path content = "content";
    std::optional<uint64_t> seed;               // seeds the global random generator
    std::optional<std::pair<int, int>> screen;  // the screen in pixels; else 1080 x 1920
};

struct RunSummary {
    bool ok = false;
    long long frames = 0;
    double gameSeconds = 0;
    double realMilliseconds = 0;
    std::string error;
    // What the game did during the run, from its trace events (counted as they passed).
    RunTotals totals;
    std::map<std::string, long long, std::less<>> events;  // event name -> how many
};

class HeadlessRunner {
  public:
    HeadlessRunner(host::Engine& engine, RunOptions options);

    // Loads the scene and runs frames until the game time is reached or a quit is requested.
    RunSummary Run();
    // Loads the scene only; false (with the errors logged) when it does not load.
    bool Prepare(std::string& error);
    // Runs one frame at the fixed step (or at the script's frame time, when it gives them),
    // first playing the script's steps due by then.
    void Step();
    // Plays this script during the run (not owned; may be null). A script with frame times
    // sets the length of the run: its frames, unless the game time runs out first.
    void SetScript(ScriptPlayer* script) { script_ = script; }
    // Hears the real seconds of each frame just before it runs (a recorder).
    void SetFrameListener(std::function<void(double dt)> listener) {
        onFrame_ = std::move(listener);
    }
    // Lets the bot play during the run (not owned; may be null); the run ends early once the bot
    // is done.
    void SetBot(Bot* bot) { bot_ = bot; }
    // Hears each level of the run as the game moves past it (and the last one when the run ends).
    void SetLevelListener(RunReport::LevelListener listener) { onLevel_ = std::move(listener); }

  private:
    // False once the script's frames are all played.
    bool FramesLeft() const;

    host::Engine& engine_;
    RunOptions options_;
    ScriptPlayer* script_ = nullptr;
    Bot* bot_ = nullptr;
    RunReport::LevelListener onLevel_;
    std::function<void(double)> onFrame_;
};

}  // namespace headless
