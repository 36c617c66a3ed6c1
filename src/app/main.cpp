// The viralrush program: reads the command line, picks a backend and runs the game.
#include <fmt/core.h>

#include <cstdio>
#include <filesystem>

#include "app/command_line.h"
#include "backend/headless/content_checker.h"
#include "backend/headless/headless_platform.h"
#include "backend/headless/headless_runner.h"
#include "game/game_types.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/host_types.h"
#include "host/io/files.h"
#include "host/platform/platform.h"
#include "ui/random_name.h"

namespace {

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

host::PlatformKind PlatformFromName(const std::string& name) {
    if (name == "android") return host::PlatformKind::Android;
    if (name == "ios") return host::PlatformKind::IOS;
    return host::PlatformKind::Desktop;
}

// The persistent data folder of a headless run.
std::filesystem::path DataFolder(const app::Options& o) {
    return o.dataDir.empty() ? headless::DefaultHeadlessDataFolder()
                             : std::filesystem::path(o.dataDir);
}

void PrintErrors(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
}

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

int RunHeadless(const app::Options& o) {
    if (!o.trace.empty() && !host::Trace::Open(o.trace)) return 1;
    host::Platform::SetKind(PlatformFromName(o.platform));
    headless::HeadlessPlatform platform;
    host::Engine engine;
    host::Files::SetDataFolder(DataFolder(o).string());
    // Progress that cannot be kept is not played for.
    if (const host::Result<void> ready = host::Files::PrepareDataFolder(); !ready.ok()) {
        std::fprintf(stderr, "viralrush: %s\n", ready.error().c_str());
        return 2;
    }
    headless::RunOptions run;
    run.seconds = o.RunSeconds();
    run.scene = o.scene;
    run.content = o.content;
    run.seed = o.seed;
    headless::HeadlessRunner runner(engine, run);
    runner.SetLevelListener([](const headless::LevelReport& level) {
        fmt::print("{}\n", headless::LevelLine(level));
        std::fflush(stdout);
    });
    headless::ScriptPlayer script;
    if (!o.script.empty()) {
        if (!script.Load(o.script)) {
            PrintErrors(script.errors());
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
            PrintErrors(bot.errors());
            return 1;
        }
        bot.SetLevels(o.levels);
        runner.SetBot(&bot);
    }
    const headless::RunSummary s = runner.Run();
    host::Trace::Close();
    if (!s.ok) {
        std::fprintf(stderr, "viralrush: %s\n", s.error.c_str());
        return 1;
    }
    PrintSummary(o, s, engine.scene().name());
    if (o.bot && o.levels > 0 && !bot.done()) {
        std::fprintf(stderr,
                     "viralrush: the bot played %d of %d level(s) within %.0f s of game time\n",
                     bot.levelsPlayed(), o.levels, run.seconds);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
    // There is no window yet: every run is headless.
    return RunHeadless(o);
}
