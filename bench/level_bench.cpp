// One full headless run of each test level: the game scene loaded, the level's script starting it
// and steering, the runner crossing the finish line and ending on the end section, at the fixed
// 1/60 s step. The test level (content/scripts/test_level.json, 17 s of game time) takes every
// gain; the track tour (content/scripts/test_level_2.json, 19 s) shoots gates, like items, posts
// and end posts. Reports simulated frames per second and game time per wall time. Goal: at least
// 2,000x real time (release build).
//
// The bot's levels: the bot (content/bot.json) plays 20 levels from a fresh save kept in memory.
// Each frame's bot feed and game frame are timed apart, so the run reports what the bot costs
// next to the game work it drives (each less the cost of reading the clock, `clock_us`). A feed
// in which the bot goes on after a result also runs the game's continue or retry operation (a
// script's call would cost the same); those feeds count as game work. Goal: the bot under a
// tenth of a frame's game work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "backend/headless/bot.h"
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
    host::Prefs::Current().Reload();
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
    host::Files::Current().SetDataFolder(data.string());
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
    host::Files::Current().SetDataFolder("");
}
void BM_TestLevelRun(benchmark::State& state) {
    RunLevel(state, kTestLevel);
}
BENCHMARK(BM_TestLevelRun)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TrackTourRun(benchmark::State& state) {
    RunLevel(state, kTrackTour);
}
BENCHMARK(BM_TrackTourRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where the bot's runs keep their save: in memory when the machine has a RAM disk, so disk writes
// do not blur the CPU split.
fs::path InMemoryDataFolder() {
    const fs::path shm = "/dev/shm";
    std::error_code ec;
    const fs::path base = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
    return base / "viralrush-bot-bench";
}

struct BotRunTimes {
    long long frames = 0;
    double gameSeconds = 0;
    double botSeconds = 0;     // wall time inside Bot::Feed, but for the feeds below
    double actionSeconds = 0;  // wall time of the feeds that ran a continue or retry
    double frameSeconds = 0;   // wall time inside the frames
    int levelsPlayed = 0;
};

// What timing nothing takes: one clock reading's worth sits in every interval timed, which is
// taken off the bot's and the frames' figures.
double ClockSeconds() {
    using Clock = std::chrono::steady_clock;
    constexpr int kPairs = 100000;
    double total = 0;
    for (int i = 0; i < kPairs; ++i) {
        const Clock::time_point a = Clock::now();
        const Clock::time_point b = Clock::now();
        total += std::chrono::duration<double>(b - a).count();
    }
    return total / kPairs;
}

// Whether a trace event is the bot going on after a result.
bool IsBotAction(const nlohmann::ordered_json& e) {
    return e["ev"] == "bot" && (e["what"] == "continue" || e["what"] == "retry");
}

// The app's bot run (HeadlessRunner::Run with the bot set), with the bot's feed timed on its own.
BotRunTimes PlayBotLevels(int levels) {
    using Clock = std::chrono::steady_clock;
    BotRunTimes times;
    headless::Bot bot;
    if (!bot.Load(kContent / "bot.json")) return times;
    bot.SetLevels(levels);
    headless::HeadlessPlatform platform;
    host::Engine engine;
    headless::RunOptions options;
    options.seconds = 120.0 * levels;  // the app's safety limit
    options.scene = "Game";
    options.content = kContent;
    options.seed = 1;
    headless::HeadlessRunner runner(engine, options);
    host::TraceCapture trace;  // as the app's run keeps one
    std::string error;
    if (!runner.Prepare(error)) return times;
    while (engine.clock().time() + 1e-9 < options.seconds && !bot.done()) {
        const size_t eventsBefore = trace.events().size();
        const Clock::time_point a = Clock::now();
        bot.Feed(engine);
        const Clock::time_point b = Clock::now();
        runner.Step();  // no bot set on the runner: the frame alone
        const Clock::time_point c = Clock::now();
        const auto& events = trace.events();
        const bool acted = std::any_of(events.begin() + static_cast<long>(eventsBefore),
                                       events.end(), IsBotAction);
        (acted ? times.actionSeconds : times.botSeconds) +=
            std::chrono::duration<double>(b - a).count();
        times.frameSeconds += std::chrono::duration<double>(c - b).count();
        // Only this frame's events matter; the run would otherwise keep them all.
        if (events.size() > 4096) trace.Clear();
    }
    engine.Quit();
    times.frames = engine.clock().frameCount();
    times.gameSeconds = engine.clock().time();
    times.levelsPlayed = bot.levelsPlayed();
    return times;
}

void BM_BotLevelsRun(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const fs::path data = InMemoryDataFolder();
    host::Files::Current().SetDataFolder(data.string());
    host::Log::SetConsoleEnabled(false);
    host::RegisterHostTypes();
    RegisterGameTypes();
    BotRunTimes total;
    int runs = 0;
    bool played = true;
    const double clock = ClockSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        FreshSave(data);
        state.ResumeTiming();
        const BotRunTimes t = PlayBotLevels(levels);
        played = played && t.levelsPlayed == levels;
        total.frames = t.frames;
        total.gameSeconds = t.gameSeconds;
        total.botSeconds += t.botSeconds;
        total.actionSeconds += t.actionSeconds;
        total.frameSeconds += t.frameSeconds;
        ++runs;
    }
    if (!played) {
        state.SkipWithError("the bot did not play its levels");
    } else if (runs > 0 && total.frames > 0) {
        using benchmark::Counter;
        const double frames = static_cast<double>(total.frames) * runs;
        state.counters["frames"] = static_cast<double>(total.frames);
        state.counters["x_real_time"] =
            Counter(total.gameSeconds, Counter::kIsIterationInvariantRate);
        const double bot = total.botSeconds / frames - clock;
        const double game = (total.frameSeconds + total.actionSeconds) / frames - clock;
        state.counters["clock_us"] = clock * 1e6;
        state.counters["bot_us_per_frame"] = bot * 1e6;
        state.counters["game_us_per_frame"] = game * 1e6;
        state.counters["bot_share"] = bot / game;
    }
    GameSaveHelper::OnSaveFileLoaded.Clear();
    host::Log::SetConsoleEnabled(true);
    host::Files::Current().SetDataFolder("");
    fs::remove_all(data);
}
BENCHMARK(BM_BotLevelsRun)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
