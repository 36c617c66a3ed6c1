// The viralrush program: reads the command line, picks a backend and runs the game.
#include <fmt/core.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>

#include "app/balance_simulator.h"
#include "app/child_processes.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "backend/headless/recorder.h"
#include "backend/headless/state_hash.h"
#include "game/game_types.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/host_types.h"
#include "host/io/files.h"
#include "host/platform/link_service.h"
#include "host/platform/platform.h"
#include "host/platform/wall_clock.h"
#include "ui/random_name.h"
#include "util/random.h"

// A phone build leaves out the desktop backend (no window) and the tools (VIRALRUSH_DESKTOP and
// VIRALRUSH_TOOLS in CMakeLists.txt); the program then runs headless only and says what it lacks.
#if VIRALRUSH_HAS_WINDOW
#include "backend/sdl/desktop_platform.h"
#include "backend/sdl/openal_audio_sink.h"
#include "backend/sdl/window_runner.h"
#endif
#if VIRALRUSH_HAS_TOOLS
#include "backend/headless/content_checker.h"
#include "host/io/authoring.h"
#endif

namespace {

#if VIRALRUSH_HAS_TOOLS

// The names file, read as a NameGenerator reads it.
std::vector<std::string> CheckNamesFile(const std::filesystem::path& file) {
    RandomName names;
    const host::Result<void> read = names.FillFields(file);
    if (read.ok()) return {};
    return {read.error()};
}

int RunContentCheck(const std::string& folder) {
    const headless::ContentReport report =
        headless::CheckContent(folder, {{"names.json", CheckNamesFile}});
    for (const std::string& e : report.errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    fmt::print("{}: {} files checked, {} problem(s)\n", folder, report.filesChecked,
               report.errors.size());
    return report.ok() ? 0 : 1;
}
#endif

// What a run is made of beside its input: from the command line, else from a recording played
// as the script.
struct RunSetup {
    std::uint64_t seed = util::Random::kDefaultSeed;
    std::string scene;
    std::string platform;
    std::string adverts = "simulated";
};

RunSetup SetupOf(const app::Options& o, const headless::ScriptPlayer* script) {
    RunSetup setup;
    setup.scene = o.scene;
    setup.platform = o.platform;
    if (o.seed) {
        setup.seed = *o.seed;
    } else if (script != nullptr && script->seed()) {
        setup.seed = *script->seed();
    }
    if (script == nullptr) return setup;
    if (!o.sceneGiven && !script->scene().empty()) setup.scene = script->scene();
    if (!o.platformGiven && !script->platform().empty()) setup.platform = script->platform();
    setup.adverts = script->adverts();
    return setup;
}

host::PlatformKind PlatformFromName(const std::string& name) {
    if (name == "android") return host::PlatformKind::Android;
    if (name == "ios") return host::PlatformKind::IOS;
    return host::PlatformKind::Desktop;
}

void PrintErrors(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
}

#if VIRALRUSH_HAS_TOOLS
// --author: the file's authoring steps run once and the file is written back; nothing of the
// game runs and the data folder is not touched.
int RunAuthor(const app::Options& o) {
    host::Engine engine;
    engine.SetContentFolder(o.content);
    const host::AuthorReport report = host::AuthorFile(engine, o.author);
    PrintErrors(report.errors);
    if (!report.ok) {
        std::fprintf(stderr, "viralrush: %s was not written\n", o.author.c_str());
        return 1;
    }
    fmt::print("{}: {}\n", o.author, report.written ? "written" : "unchanged");
    return 0;
}
#else
int RunContentCheck(const std::string&) {
    std::fprintf(stderr,
                 "viralrush: this build has no content checker (built without the tools)\n");
    return 2;
}

int RunAuthor(const app::Options&) {
    std::fprintf(stderr, "viralrush: this build has no authoring mode (built without the tools)\n");
    return 2;
}
#endif

// After the run: the game's totals, the run's own figures and, with --verbose, every kind of
// trace event with its count.
void PrintSummary(const app::Options& o, const headless::RunSummary& s, const std::string& scene) {
    const double speed = s.realMilliseconds > 0 ? s.gameSeconds * 1000.0 / s.realMilliseconds : 0;
    fmt::print("{}\n", headless::TotalsLine(s.totals));
    fmt::print("scene '{}': {} frames, {:.2f} s of game time in {:.1f} ms ({:.0f}x real time)\n",
               scene, s.frames, s.gameSeconds, s.realMilliseconds, speed);
    if (!o.verbose) return;
    for (const auto& [ev, n] : s.events)
        fmt::print("  {:<14} {}\n", ev, n);
}

// Sets the data folder the one place decides on and makes sure it can be written: progress
// that cannot be kept is not played for.
bool PrepareData(const app::Options& o) {
    host::Files::Current().SetDataFolder(app::ChooseDataFolder(o.dataDir, o.headless).string());
    if (const host::Result<void> ready = host::Files::Current().PrepareDataFolder(); !ready.ok()) {
        std::fprintf(stderr, "viralrush: %s\n", ready.error().c_str());
        return false;
    }
    return true;
}

void PrintLevel(const headless::LevelReport& level) {
    fmt::print("{}\n", headless::LevelLine(level));
    std::fflush(stdout);
}

// The bot of --bot with its profile (--bot-profile, else the content's bot.json) and the number
// of levels to play; false with the profile's errors printed.
bool LoadBot(const app::Options& o, headless::Bot& bot) {
    const std::string profile = o.botProfile.empty()
                                    ? (std::filesystem::path(o.content) / "bot.json").string()
                                    : o.botProfile;
    if (!bot.Load(profile)) {
        PrintErrors(bot.errors());
        return false;
    }
    bot.SetLevels(o.levels, o.countCompleted);
    bot.SetSeed(o.seed.value_or(util::Random::kDefaultSeed));
    return true;
}

// The time of day of a headless run: a recording's readings in their order, then a clock of the
// run's own that starts at midnight with it, so that a run comes out the same whenever it runs.
class HeadlessClock {
  public:
    HeadlessClock(host::Engine& engine, const std::vector<int>& recorded)
        : readings_(recorded.begin(), recorded.end()) {
        host::WallClock::Current().SetSource([this, &engine] {
            if (readings_.empty()) return static_cast<int>(engine.clock().unscaledTime()) % 60;
            const int second = readings_.front();
            readings_.pop_front();
            return second;
        });
    }
    ~HeadlessClock() { host::WallClock::Current().SetSource(nullptr); }
    HeadlessClock(const HeadlessClock&) = delete;
    HeadlessClock& operator=(const HeadlessClock&) = delete;

  private:
    std::deque<int> readings_;
};

// --record: the recorder of the run, with what the run is made of written at its top; false
// with the reason printed when the file cannot be written.
bool StartRecording(headless::Recorder& recorder, host::Engine& engine, const RunSetup& setup) {
    std::string error;
    if (!recorder.Start(error)) {
        std::fprintf(stderr, "viralrush: %s\n", error.c_str());
        return false;
    }
    recorder.SetHeader("seed", setup.seed);
    recorder.SetHeader("scene", setup.scene);
    recorder.SetHeader("platform", setup.platform);
    recorder.SetHeader("adverts", setup.adverts);
    // The progress the run starts from, so that the recording alone replays it.
    recorder.SetHeader("files",
                       headless::Recorder::DataFilesJson(host::Files::Current().DataFolder()));
    recorder.Attach(engine);
    return true;
}

void FinishRecording(headless::Recorder& recorder, const std::string& file) {
    std::string error;
    if (recorder.Finish(error)) {
        fmt::print("recorded {} frames: {}\n", recorder.frames(), file);
    } else {
        std::fprintf(stderr, "viralrush: the recording was not written: %s\n", error.c_str());
    }
}

void PrintHash(host::Engine& engine) {
    fmt::print("hash {}\n", headless::HashText(headless::HashRunState(
                                engine, host::Files::Current().DataFolder())));
    std::fflush(stdout);
}

int RunHeadless(const app::Options& o) {
    // The folder first, so that a game refused because another one plays in the folder touches
    // nothing of that one (its trace file, say).
    if (!PrepareData(o)) return 2;
    headless::ScriptPlayer script;
    if (!o.script.empty() && !script.Load(o.script)) {
        PrintErrors(script.errors());
        return 1;
    }
    const RunSetup setup = SetupOf(o, o.script.empty() ? nullptr : &script);
    if (std::string error; !script.PutFiles(error)) {
        std::fprintf(stderr, "viralrush: %s\n", error.c_str());
        return 1;
    }
    if (!o.trace.empty() && !host::Trace::Current().Open(o.trace)) return 1;
    host::Platform::Current().SetKind(PlatformFromName(setup.platform));
    headless::HeadlessPlatform platform;
    // A recording from the window replays with the window's advert card (and its other
    // overlays), pressed where the player pressed them; links still only go to the trace.
    headless::Recorder recorder(o.record);
#if VIRALRUSH_HAS_WINDOW
    std::optional<sdl::DesktopPlatform> overlays;
    if (setup.adverts == "card") {
        overlays.emplace();
        host::LinkService::SetCurrent(&platform.links);
        script.SetOverlayPress([&](util::Vec2 p, int w, int h) {
            if (!o.record.empty()) recorder.NoteOverlayPress(p, w, h);
            overlays->Press(p, w, h);
        });
    }
#else
    if (setup.adverts == "card") {
        std::fprintf(stderr,
                     "viralrush: %s was recorded in a window with its advert card; this "
                     "build has no window to replay the card\n",
                     o.script.c_str());
        return 1;
    }
#endif
    host::Engine engine;
    const HeadlessClock clock(engine, script.clockSeconds());
    headless::RunOptions run;
    run.seconds = o.RunSeconds();
    // A recording's frames say how long it ran.
    if (script.hasFrames() && !o.secondsGiven && !o.bot) run.seconds = 1e12;
    run.scene = setup.scene;
    run.content = o.content;
    // A recorded run seeds the generator itself, so that its replay starts from the same state.
    const bool seeded = o.seed.has_value() || script.seed().has_value() || !o.record.empty();
    if (seeded) run.seed = setup.seed;
    run.screen = script.screen();
    headless::HeadlessRunner runner(engine, run);
    runner.SetLevelListener(PrintLevel);
    headless::Bot bot;
    if (!o.record.empty()) {
        if (!StartRecording(recorder, engine, setup)) return 1;
        for (const nlohmann::json& ad : script.adEntries())
            recorder.NoteStep(ad);
        script.SetStepListener(
            [&recorder](const nlohmann::json& step) { recorder.NoteStep(step); });
        bot.SetCallListener([&recorder](const host::Component& c, const std::string& operation) {
            recorder.NoteCall(c, operation);
        });
        runner.SetFrameListener([&recorder](double dt) { recorder.NoteFrame(dt); });
    }
    if (!o.script.empty()) {
        script.ApplyAdOutcomes(platform.ads);
        runner.SetScript(&script);
    }
    if (o.bot) {
        if (!LoadBot(o, bot)) return 1;
        runner.SetBot(&bot);
    }
    const headless::RunSummary s = runner.Run();
    host::Trace::Current().Close();
    if (!o.record.empty()) FinishRecording(recorder, o.record);
    if (!s.ok) {
        std::fprintf(stderr, "viralrush: %s\n", s.error.c_str());
        return 1;
    }
    PrintSummary(o, s, engine.scene().name());
    if (o.hash) PrintHash(engine);
    if (o.bot && o.levels > 0 && !bot.done()) {
        std::fprintf(stderr, "viralrush: the bot %s %d of %d level(s) within %.0f s of game time\n",
                     o.countCompleted ? "completed" : "played",
                     o.countCompleted ? bot.levelsCompleted() : bot.levelsPlayed(), o.levels,
                     run.seconds);
        return 1;
    }
    return 0;
}

// The command line as the report quotes it: each argument as given, quoted when it has a blank.
std::string CommandText(int argc, char** argv) {
    std::string text;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool quote = arg.find_first_of(" \t'\"") != std::string::npos;
        text += (i > 0 ? " " : "") + (quote ? "'" + arg + "'" : arg);
    }
    return text;
}

// --simulate: the profile is checked here, once, before any game starts.
int RunSimulate(const app::Options& o, int argc, char** argv) {
    headless::Bot bot;
    if (!LoadBot(o, bot)) return 1;
    app::SimulationOptions s;
    s.program = app::ChildProcesses::Self();
    s.content = o.content;
    s.botProfile = o.botProfile;
    s.levels = o.levels;
    s.runs = o.runs;
    s.jobs = o.jobs;
    s.firstSeed = o.seed.value_or(1);
    s.out = o.out;
    s.report = o.report;
    s.command = CommandText(argc, argv);
    return app::BalanceSimulator(s).Run();
}

// When main began: the window's cold start is counted from here.
std::chrono::steady_clock::time_point& StartTime() {
    static std::chrono::steady_clock::time_point start;
    return start;
}

#if VIRALRUSH_HAS_WINDOW
bool WindowAvailable(std::string& why) {
    return sdl::WindowRunner::VideoAvailable(why);
}

sdl::WindowOptions WindowOptionsFrom(const app::Options& o) {
    sdl::WindowOptions w;
    w.startedAt = StartTime();
    w.width = o.windowWidth;
    w.height = o.windowHeight;
    w.fullscreen = o.fullscreen;
    w.stats = o.stats;
    w.scene = o.scene;
    w.content = o.content;
    w.seed = o.seed;
    if (o.secondsGiven) w.seconds = o.seconds;
    w.screenshot = o.screenshot;
    w.screenshotAt = o.screenshotAt;
    w.screenshotFolder = std::filesystem::path(host::Files::Current().DataFolder()) / "screenshots";
    return w;
}

// The game in a window: a person plays with the mouse (or the bot, or a script, through the same
// input path) until the window is closed.
int RunWindow(const app::Options& o) {
    if (!PrepareData(o)) return 2;
    headless::ScriptPlayer script;
    if (!o.script.empty() && !script.Load(o.script)) {
        PrintErrors(script.errors());
        return 1;
    }
    const RunSetup setup = [&] {
        RunSetup s = SetupOf(o, nullptr);
        s.adverts = "card";
        return s;
    }();
    if (!o.trace.empty() && !host::Trace::Current().Open(o.trace)) return 1;
    host::Platform::Current().SetKind(PlatformFromName(o.platform));
    sdl::DesktopPlatform platform;
    host::Engine engine;
    sdl::WindowOptions options = WindowOptionsFrom(o);
    if (!o.record.empty()) {
        options.seed = setup.seed;
        options.fixedWriteDelivery = true;
    }
    sdl::WindowRunner runner(engine, platform, options);
    runner.SetAudioSinkFactory([](std::string& warning) { return sdl::MakeOpenAlSink(warning); });
    headless::Bot bot;
    if (o.bot) {
        if (!LoadBot(o, bot)) return 1;
        runner.SetStopWhen([&bot] { return bot.done(); });
    }
    runner.SetBeforeFrame([&](host::Engine& e, double realTimeOfNextFrame) {
        if (!o.script.empty()) script.Feed(e, realTimeOfNextFrame);
        if (o.bot) bot.Feed(e);
    });
    headless::Recorder recorder(o.record);
    if (!o.record.empty()) {
        if (!StartRecording(recorder, engine, setup)) return 1;
        script.SetStepListener(
            [&recorder](const nlohmann::json& step) { recorder.NoteStep(step); });
        bot.SetCallListener([&recorder](const host::Component& c, const std::string& operation) {
            recorder.NoteCall(c, operation);
        });
        sdl::WindowRunner::Observer observer;
        observer.frame = [&recorder](double dt) { recorder.NoteFrame(dt); };
        observer.call = [&recorder](const host::Component& c, const std::string& operation) {
            recorder.NoteCall(c, operation);
        };
        observer.overlayPress = [&recorder](util::Vec2 p, int w, int h) {
            recorder.NoteOverlayPress(p, w, h);
        };
        runner.SetObserver(std::move(observer));
    }
    headless::RunReport report(PrintLevel);
    const sdl::WindowSummary s = runner.Run();
    if (!o.record.empty()) FinishRecording(recorder, o.record);
    if (!s.ok) {
        host::Trace::Current().Close();
        std::fprintf(stderr, "viralrush: %s\n", s.error.c_str());
        return 1;
    }
    report.Finish();
    host::Trace::Current().Close();
    if (o.bot || !o.script.empty()) fmt::print("{}\n", headless::TotalsLine(report.totals()));
    fmt::print("scene '{}': {} frames, {:.2f} s of game time in {:.1f} s\n", engine.scene().name(),
               s.frames, s.gameSeconds, s.realSeconds);
    if (o.hash) PrintHash(engine);
    return 0;
}
#else
bool WindowAvailable(std::string& why) {
    why = "this build has no window";
    return false;
}

// Not reached: main asks WindowAvailable first.
int RunWindow(const app::Options&) {
    std::fprintf(stderr, "viralrush: this build has no window; --headless runs without one\n");
    return 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    StartTime() = std::chrono::steady_clock::now();
    const app::CommandLine line = app::ParseCommandLine(argc, argv);
    if (line.exitStatus) {
        if (*line.exitStatus == 0) {
            fmt::print("{}", line.output);
        } else {
            std::fprintf(stderr, "viralrush: %s\nviralrush --help lists every option.\n",
                         line.output.c_str());
        }
        return *line.exitStatus;
    }
    const app::Options& o = line.options;

    if (o.verbose) host::Log::SetConsoleLevel(host::LogLevel::Info);
    host::RegisterHostTypes();
    RegisterGameTypes();
    if (!o.checkContent.empty()) return RunContentCheck(o.checkContent);
    if (!o.author.empty()) return RunAuthor(o);
    if (o.simulate) return RunSimulate(o, argc, argv);
    if (o.headless) return RunHeadless(o);
    std::string why;
    if (!WindowAvailable(why)) {
        if (!o.noArguments) {
            std::fprintf(stderr,
                         "viralrush: cannot open a window (%s); --headless runs without one\n",
                         why.c_str());
            return 1;
        }
        fmt::print(
            "No display to open the window on ({}); the bot plays {} levels headless instead.\n",
            why, app::kLevelsWithoutArguments);
        std::fflush(stdout);
        return RunHeadless(app::NoDisplayFallback());
    }
    return RunWindow(o);
}
