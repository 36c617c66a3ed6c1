// The viralrush program: reads the command line, picks a backend and runs the game.
#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <map>

#include "backend/headless/content_checker.h"
#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "game/game_types.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/host_types.h"
#include "host/io/files.h"
#include "host/platform/platform.h"

namespace {

struct Options {
    bool headless = false;
    double seconds = 10;
    std::string scene;
    std::string content = "content";
    std::string dataDir;
    long long seed = -1;
    std::string trace;
    std::string script;
    std::string platform = "desktop";
    std::string checkContent;
    bool verbose = false;
    bool bot = false;
    std::string botProfile;
    int levels = 0;
    bool secondsGiven = false;
};

// With the bot, --seconds is only a safety limit; without one it allows this much game time for
// each level.
constexpr double kBotSecondsPerLevel = 120;

int RunContentCheck(const std::string& folder) {
    const headless::ContentReport report = headless::CheckContent(folder);
    for (const std::string& e : report.errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    fmt::print("{}: {} files checked, {} problem(s)\n", folder, report.filesChecked,
               report.errors.size());
    return report.ok() ? 0 : 1;
}

host::PlatformKind PlatformFromName(const std::string& name) {
    if (name == "android") return host::PlatformKind::Android;
    if (name == "ios") return host::PlatformKind::IOS;
    return host::PlatformKind::Desktop;
}

// One line per kind of trace event, so a run without --trace still tells what happened.
void PrintWhatHappened(const host::TraceCapture& capture) {
    std::map<std::string, int> counts;
    for (const auto& e : capture.events())
        ++counts[e["ev"].get<std::string>()];
    for (const auto& [ev, n] : counts)
        fmt::print("  {:<12} {}\n", ev, n);
}

// With no arguments at all there is no window to open yet: play the demo scene headless.
Options DemoOptions() {
    Options o;
    o.headless = true;
    o.scene = "demo";
    o.script = "content/scripts/demo.json";
    o.seconds = 3;
    return o;
}

int RunHeadless(const Options& o) {
    if (!o.trace.empty() && !host::Trace::Open(o.trace)) return 1;
    host::Platform::SetKind(PlatformFromName(o.platform));
    headless::HeadlessPlatform platform;
    host::Engine engine;
    const std::filesystem::path data = o.dataDir.empty() ? headless::DefaultHeadlessDataFolder()
                                                         : std::filesystem::path(o.dataDir);
    host::Files::SetDataFolder(data.string());
    // Progress that cannot be kept is not played for.
    if (const host::Result<void> ready = host::Files::PrepareDataFolder(); !ready.ok()) {
        std::fprintf(stderr, "viralrush: %s\n", ready.error().c_str());
        return 2;
    }
    headless::RunOptions run;
    run.seconds =
        o.bot && !o.secondsGiven ? kBotSecondsPerLevel * std::max(o.levels, 1) : o.seconds;
    run.scene = o.scene;
    run.content = o.content;
    if (o.seed >= 0) run.seed = static_cast<uint32_t>(o.seed);
    headless::HeadlessRunner runner(engine, run);
    headless::ScriptPlayer script;
    if (!o.script.empty()) {
        if (!script.Load(o.script)) {
            for (const std::string& e : script.errors())
                std::fprintf(stderr, "%s\n", e.c_str());
            return 1;
        }
        script.ApplyAdOutcomes(platform.ads);
        runner.SetScript(&script);
    }
    headless::Bot bot;
    if (o.bot) {
        const std::string profile = o.botProfile.empty()
                                        ? (std::filesystem::path(o.content) / "bot.json").string()
                                        : o.botProfile;
        if (!bot.Load(profile)) {
            for (const std::string& e : bot.errors())
                std::fprintf(stderr, "%s\n", e.c_str());
            return 1;
        }
        bot.SetLevels(o.levels);
        runner.SetBot(&bot);
    }
    host::TraceCapture happened;
    const headless::RunSummary s = runner.Run();
    host::Trace::Close();
    if (!s.ok) {
        std::fprintf(stderr, "viralrush: %s\n", s.error.c_str());
        return 1;
    }
    const double speed = s.realMilliseconds > 0 ? s.gameSeconds * 1000.0 / s.realMilliseconds : 0;
    fmt::print("scene '{}': {} frames, {:.2f} s of game time in {:.1f} ms ({:.0f}x real time)\n",
               engine.scene().name(), s.frames, s.gameSeconds, s.realMilliseconds, speed);
    PrintWhatHappened(happened);
    if (o.bot && o.levels > 0 && !bot.done()) {
        std::fprintf(stderr,
                     "viralrush: the bot played %d of %d level(s) within %.0f s of game time\n",
                     bot.levelsPlayed(), o.levels, run.seconds);
        return 1;
    }
    if (o.bot) fmt::print("bot: {} level(s) played\n", bot.levelsPlayed());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Viral Rush: a runner game where the player is a like count."};
    Options o;
    app.add_flag("--headless", o.headless, "Run without a window at a fixed time step");
    CLI::Option* seconds =
        app.add_option("--seconds", o.seconds,
                       "Seconds of game time to run headless (with --bot: a safety limit)")
            ->check(CLI::PositiveNumber);
    app.add_option("--scene", o.scene, "Scene to load (content/scenes/NAME.json)");
    app.add_option("--content", o.content, "Content folder")->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", o.dataDir, "Folder for the save file and preferences");
    app.add_option("--seed", o.seed, "Seed of the random generator")->check(CLI::NonNegativeNumber);
    app.add_option("--script", o.script, "Play timed input, calls and advert outcomes from a file")
        ->check(CLI::ExistingFile);
    app.add_option("--trace", o.trace, "Write trace events as JSON lines to this file");
    app.add_option("--platform", o.platform, "Platform to behave as")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));
    app.add_option("--check-content", o.checkContent,
                   "Check every scene, prefab and script of a content folder, then exit");
    app.add_flag("--bot", o.bot, "Play by itself through the finger input path");
    app.add_option("--bot-profile", o.botProfile, "The bot's profile (default CONTENT/bot.json)")
        ->check(CLI::ExistingFile);
    app.add_option("--levels", o.levels, "With --bot: stop once this many levels have ended")
        ->check(CLI::PositiveNumber);
    app.add_flag("--verbose", o.verbose, "Print informational log lines too");
    CLI11_PARSE(app, argc, argv);
    o.secondsGiven = seconds->count() > 0;
    if (o.bot && o.scene.empty()) o.scene = "Game";
    if (argc == 1) o = DemoOptions();

    if (o.verbose) host::Log::SetConsoleLevel(host::LogLevel::Info);
    host::RegisterHostTypes();
    RegisterGameTypes();
    if (!o.checkContent.empty()) return RunContentCheck(o.checkContent);
    // There is no window yet: every run is headless.
    return RunHeadless(o);
}
