// One full headless run of each test level: the game scene loaded, the level's script starting it
// and steering, the runner crossing the finish line and ending on the end section, at the fixed
// 1/60 s step. The test level (content/scripts/test_level.json, 17 s of game time) takes every
// gain; the track tour (content/scripts/test_level_2.json, 19 s) shoots gates, like items, posts
// and end posts. Reports simulated frames per second and game time per wall time. Goal: at least
// 2,000x real time (release build).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "game/economy/game_save_helper.h"
#include "game/game_types.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/host_types.h"
#include "host/io/files.h"
#include "host/io/prefs.h"
#include "host/unique_temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A level's script and the game seconds one run lasts (a little past the level's result).
struct LevelRun {
    const char* script;
    double seconds;
};
constexpr LevelRun kTestLevel = {"scripts/test_level.json", 17};    // the result at about 15.7 s
constexpr LevelRun kTrackTour = {"scripts/test_level_2.json", 19};  // the result at about 18.7 s

const fs::path kContent = fs::path(VIRALRUSH_SOURCE_DIR) / "content";

// Each run starts from a fresh save: the test level is level 1 of a new save, and the track
// tour's script picks level 2 itself.
void FreshSave(const fs::path& data) {
    for (const auto& entry : fs::directory_iterator(data))
        fs::remove_all(entry.path());
    host::Prefs::Reload();
    GameSaveHelper::OnSaveFileLoaded.Clear();
}

// The script is copied by the caller: a player keeps its place in the steps it has played.
headless::RunSummary PlayOnce(headless::ScriptPlayer& script, double seconds) {
    headless::HeadlessPlatform platform;
    host::Engine engine;
    headless::RunOptions options;
    options.seconds = seconds;
    options.scene = "Game";
    options.content = kContent;
    options.seed = 1;
    headless::HeadlessRunner runner(engine, options);
    runner.SetScript(&script);
    return runner.Run();
}

// Whether a run of the script completes the level with a multiplier above 1.
bool RunCompletes(const headless::ScriptPlayer& script, double seconds) {
    host::TraceCapture trace;
    headless::ScriptPlayer fresh = script;
    if (!PlayOnce(fresh, seconds).ok) return false;
    const auto results = trace.Named("result");
    return results.size() == 1 && results[0]["outcome"] == "complete" &&
           results[0]["multiplier"].get<double>() > 1.0;
}

void RunLevel(benchmark::State& state, const LevelRun& level) {
    const host_test::UniqueTempFolder folder("viralrush-level-bench-");
    const fs::path& data = folder.path();
    host::Files::SetDataFolder(data.string());
    host::Log::SetConsoleEnabled(false);
    host::RegisterHostTypes();
    RegisterGameTypes();
    headless::ScriptPlayer script;
    FreshSave(data);
    if (!script.Load(kContent / level.script) || !RunCompletes(script, level.seconds)) {
        state.SkipWithError("the scripted run does not complete its level");
    } else {
        long long frames = 0;
        double gameSeconds = 0;
        for (auto _ : state) {
            state.PauseTiming();
            FreshSave(data);
            headless::ScriptPlayer fresh = script;
            state.ResumeTiming();
            const headless::RunSummary summary = PlayOnce(fresh, level.seconds);
            frames = summary.frames;
            gameSeconds = summary.gameSeconds;
        }
        using benchmark::Counter;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["fps"] =
            Counter(static_cast<double>(frames), Counter::kIsIterationInvariantRate);
        state.counters["x_real_time"] = Counter(gameSeconds, Counter::kIsIterationInvariantRate);
    }
    GameSaveHelper::OnSaveFileLoaded.Clear();
    host::Log::SetConsoleEnabled(true);
    host::Files::SetDataFolder("");
}
void BM_TestLevelRun(benchmark::State& state) {
    RunLevel(state, kTestLevel);
}
BENCHMARK(BM_TestLevelRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TrackTourRun(benchmark::State& state) {
    RunLevel(state, kTrackTour);
}
BENCHMARK(BM_TrackTourRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
