// The whole program as `viralrush --headless --bot --levels 20` runs it: the game scene, the bot
// playing twenty levels from a fresh save, every scene reload, save and trace line, with the save
// folder on disk. Reports game time per second of CPU (the whole process, the save writer
// included; and of the game's own thread alone) and per second of wall time, and the slowest
// single frame in wall time.
// Goals: at least 5,000x real time in CPU time, 3,000x in wall time, no frame above 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "backend/headless/bot.h"
#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "game/economy/game_save_helper.h"
#include "game/game_types.h"
#include "host/core/log.h"
#include "host/host_types.h"
#include "host/io/files.h"
#include "host/io/prefs.h"
#include "host/unique_temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(VIRALRUSH_SOURCE_DIR) / "content";
constexpr double kSecondsPerLevel = 120;  // the program's own safety limit with the bot

double CpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct ProgramRun {
    bool ok = false;
    int levels = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;      // the whole process: the game's thread and the save writer
    double mainCpuSeconds = 0;  // the game's own thread
    double slowestFrameMs = 0;
};

// One run of the program's headless loop, frame by frame so that each frame can be timed.
ProgramRun PlayLevels(const fs::path& data, int levels) {
    fs::remove_all(data);
    fs::create_directories(data);
    host::Prefs::Current().Reload();
    GameSaveHelper::OnSaveFileLoaded.Clear();

    ProgramRun result;
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double mainCpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto wallStart = std::chrono::steady_clock::now();
    {
        headless::HeadlessPlatform platform;
        host::Engine engine;
        headless::RunOptions options;
        options.seconds = kSecondsPerLevel * levels;
        options.scene = "Game";
        options.content = kContent;
        options.seed = 1;
        headless::HeadlessRunner runner(engine, options);
        headless::Bot bot;
        if (!bot.Load(kContent / "bot.json")) return result;
        bot.SetLevels(levels);
        runner.SetBot(&bot);
        std::string error;
        if (!runner.Prepare(error)) return result;
        while (engine.clock().time() < options.seconds && !bot.done()) {
            const auto before = std::chrono::steady_clock::now();
            runner.Step();
            const auto after = std::chrono::steady_clock::now();
            result.slowestFrameMs =
                std::max(result.slowestFrameMs,
                         std::chrono::duration<double, std::milli>(after - before).count());
        }
        engine.Quit();
        result.ok = bot.done();
        result.levels = bot.levelsPlayed();
        result.gameSeconds = engine.clock().time();
    }
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.cpuSeconds = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    result.mainCpuSeconds = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainCpuStart;
    return result;
}

void BM_WholeProgramBotRun(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    // A data folder of this process alone, on the disk that holds the temporary folder.
    const host_test::UniqueTempFolder folder("viralrush-program-bench-");
    const fs::path& data = folder.path();
    host::Files::Current().SetDataFolder(data.string());
    host::Log::SetConsoleEnabled(false);
    host::RegisterHostTypes();
    RegisterGameTypes();
    ProgramRun total;
    int runs = 0;
    for (auto _ : state) {
        const ProgramRun run = PlayLevels(data, levels);
        if (!run.ok) {
            state.SkipWithError("the bot did not play every level");
            break;
        }
        ++runs;
        total.gameSeconds += run.gameSeconds;
        total.wallSeconds += run.wallSeconds;
        total.cpuSeconds += run.cpuSeconds;
        total.mainCpuSeconds += run.mainCpuSeconds;
        total.slowestFrameMs = std::max(total.slowestFrameMs, run.slowestFrameMs);
        total.levels = run.levels;
        state.SetIterationTime(run.wallSeconds);
    }
    if (runs > 0) {
        state.counters["levels"] = total.levels;
        state.counters["game_s"] = total.gameSeconds / runs;
        state.counters["x_real_cpu"] = total.gameSeconds / total.cpuSeconds;
        state.counters["x_real_cpu_main"] = total.gameSeconds / total.mainCpuSeconds;
        state.counters["x_real_wall"] = total.gameSeconds / total.wallSeconds;
        state.counters["slowest_frame_ms"] = total.slowestFrameMs;
    }
    GameSaveHelper::OnSaveFileLoaded.Clear();
    host::Log::SetConsoleEnabled(true);
    host::Files::Current().SetDataFolder("");
}
BENCHMARK(BM_WholeProgramBotRun)->Arg(20)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
