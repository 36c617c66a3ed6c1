#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>

namespace app {
namespace {

namespace fs = std::filesystem;

// Option values are read as text and checked here, not by the parser's own converters and
// checks, so that each mistake gets a sentence of its own.
struct Texts {
    std::string seconds, scene, content, dataDir, seed, trace, script, platform, checkContent,
        botProfile, levels, complete, window, screenshot, at, author, record, runs, out, jobs,
        report;
};

struct OptionShape {
    const char* name;
    bool takesValue;
};

constexpr OptionShape kOptionShapes[] = {
    {"--headless", false}, {"--seconds", true},       {"--scene", true},  {"--content", true},
    {"--data-dir", true},  {"--seed", true},          {"--script", true}, {"--trace", true},
    {"--platform", true},  {"--check-content", true}, {"--bot", false},   {"--bot-profile", true},
    {"--levels", true},    {"--verbose", false},      {"--window", true}, {"--fullscreen", false},
    {"--stats", false},    {"--screenshot", true},    {"--at", true},     {"--author", true},
    {"--complete", true},  {"--simulate", false},     {"--runs", true},   {"--out", true},
    {"--jobs", true},      {"--report", true},        {"--record", true}, {"--hash", false},
};

// What each option's value must be, as the message says it.
const std::map<std::string, std::string, std::less<>> kWants = {
    {"--seconds", "a number above 0"},
    {"--scene", "the name of a scene in CONTENT/scenes"},
    {"--content", "a folder"},
    {"--data-dir", "a folder"},
    {"--seed", "a whole number from 0 to 18446744073709551615"},
    {"--script", "a file"},
    {"--trace", "a file to write"},
    {"--record", "a file to write, in a folder that exists"},
    {"--platform", "desktop, android or ios"},
    {"--check-content", "a folder"},
    {"--bot-profile", "a file"},
    {"--levels", "a whole number from 1 to 2147483647"},
    {"--complete", "a whole number from 1 to 2147483647"},
    {"--runs", "a whole number from 1 to 1000"},
    {"--out", "a folder to write into (made if missing)"},
    {"--jobs", "a whole number from 1 to 256"},
    {"--report", "a Markdown file to write below its marker line (made if missing)"},
    {"--window", "a size in pixels, WIDTHxHEIGHT, each from 64 to 16384"},
    {"--screenshot", "a PNG file to write"},
    {"--at", "a number of seconds, 0 or more"},
    {"--author", "a prefab or scene file inside the content folder, e.g. prefabs/patterns/x.json"},
};

const OptionShape* FindOptionShape(std::string_view name) {
    for (const OptionShape& s : kOptionShapes) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

// The user's text in a message; a very long one is cut, so a message stays one readable line.
std::string Quote(std::string_view text) {
    constexpr size_t kLongest = 40;
    if (text.size() <= kLongest) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kLongest)) + "...'";
}

std::string MustBe(std::string_view option, std::string_view value, std::string_view problem) {
    return std::string(option) + " must be " + kWants.at(std::string(option)) + "; " +
           Quote(value) + " " + std::string(problem);
}

bool IsHelp(std::string_view arg) {
    return arg == "-h" || arg == "--help";
}

// The first mistake in the shape of the command line: unknown options, stray words, options
// without their value, flags with one, options given twice. The parser proper then only binds.
std::optional<std::string> ShapeProblem(const std::vector<std::string>& args) {
    std::map<std::string, int, std::less<>> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (IsHelp(arg)) continue;
        if (arg == "--") return std::string("unexpected argument '--'");
        if (arg.rfind("--", 0) != 0) {
            if (arg.rfind('-', 0) == 0) return "unknown option " + Quote(arg);
            return "unexpected argument " + Quote(arg) + "; every option starts with --";
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionShape* shape = FindOptionShape(name);
        if (shape == nullptr) return "unknown option " + Quote(name);
        if (++seen[name] > 1 && shape->takesValue) return name + " is given more than once";
        if (!shape->takesValue) {
            if (equals != std::string::npos) return name + " takes no value";
            continue;
        }
        const std::string needs = name + " needs a value: " + kWants.at(name);
        if (equals != std::string::npos) {
            if (equals + 1 == arg.size()) return needs;
            continue;
        }
        if (i + 1 == args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
            return needs;
        ++i;
    }
    return std::nullopt;
}

// Reads a whole number the way a person writes one: plain digits, nothing around them.
// Returns the problem with the text when it is not a whole number from `least` to `most`.
template <typename T>
std::optional<std::string> ReadWhole(std::string_view text, T least, T most, T& out) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = end == text.data() + text.size();
    if (ec == std::errc::result_out_of_range && whole)
        return text.front() == '-' ? "is below " + std::to_string(least) : "is too large";
    if (ec == std::errc() && whole) {
        if (value < least) return "is below " + std::to_string(least);
        if (value > most) return "is too large";
        out = value;
        return std::nullopt;
    }
    // Not plain digits: say what it is instead.
    const std::string copy(text);
    char* stop = nullptr;
    const double number = std::strtod(copy.c_str(), &stop);
    const bool isNumber = !copy.empty() && !std::isspace(static_cast<unsigned char>(copy[0])) &&
                          stop == copy.c_str() + copy.size() && !std::isnan(number);
    if (!isNumber) return "is not a number";
    if (number < static_cast<double>(least)) return "is below " + std::to_string(least);
    if (number != std::floor(number)) return "is not a whole number";
    return "is not written in plain digits";
}

std::optional<std::string> ReadPositive(std::string_view text, double& out) {
    const std::string copy(text);
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy[0]))) return "is not a number";
    char* stop = nullptr;
    errno = 0;
    const double number = std::strtod(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size() || std::isnan(number)) return "is not a number";
    const bool underflow = errno == ERANGE && std::fabs(number) < 1;
    if (std::signbit(number) || (number == 0 && !underflow)) return "is not above 0";
    if (std::isinf(number)) return "is too large";
    if (underflow) return "is too small";
    out = number;
    return std::nullopt;
}

std::optional<std::string> ReadNotNegative(std::string_view text, double& out) {
    const std::string copy(text);
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy[0]))) return "is not a number";
    char* stop = nullptr;
    const double number = std::strtod(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size() || std::isnan(number)) return "is not a number";
    if (std::signbit(number) && number != 0) return "is below 0";
    if (std::isinf(number)) return "is too large";
    out = number < 0 ? 0 : number;
    return std::nullopt;
}

// WIDTHxHEIGHT, plain digits either side of one 'x'.
std::optional<std::string> ReadSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos || x == 0 || x + 1 == text.size())
        return std::string("is not WIDTHxHEIGHT");
    int w = 0;
    int h = 0;
    if (ReadWhole<int>(text.substr(0, x), kSmallestWindowSide, kLargestWindowSide, w) ||
        ReadWhole<int>(text.substr(x + 1), kSmallestWindowSide, kLargestWindowSide, h)) {
        return std::string("is not two whole numbers from 64 to 16384");
    }
    width = w;
    height = h;
    return std::nullopt;
}

// The options that only the window has, as a problem when they are given with --headless.
std::optional<std::string> WindowOnly(const CLI::App& app, bool headless) {
    if (!headless) return std::nullopt;
    for (const char* name : {"--window", "--fullscreen", "--stats", "--screenshot", "--at"}) {
        if (app.count(name) > 0) return std::string(name) + " is for the window, not --headless";
    }
    return std::nullopt;
}

// The simulator starts games of its own; only what it hands on to them goes with it.
std::optional<std::string> SimulateAlone(const CLI::App& app) {
    for (const OptionShape& s : kOptionShapes) {
        const std::string_view name = s.name;
        const bool handedOn = name == "--simulate" || name == "--content" || name == "--seed" ||
                              name == "--bot-profile" || name == "--levels" || name == "--runs" ||
                              name == "--out" || name == "--jobs" || name == "--report" ||
                              name == "--verbose";
        if (!handedOn && app.count(s.name) > 0)
            return std::string(name) + " does not go with --simulate";
    }
    return std::nullopt;
}

// The authoring mode runs no game, so only the content folder and the log level go with it.
std::optional<std::string> AuthorAlone(const CLI::App& app) {
    for (const OptionShape& s : kOptionShapes) {
        const std::string_view name = s.name;
        if (name == "--author" || name == "--content" || name == "--verbose") continue;
        if (app.count(s.name) > 0) return std::string(name) + " does not go with --author";
    }
    return std::nullopt;
}

std::optional<std::string> CheckExisting(std::string_view option, const std::string& path,
                                         bool folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return MustBe(option, path, "does not exist");
    if (folder && !fs::is_directory(status)) return MustBe(option, path, "is not a folder");
    if (!folder && fs::is_directory(status)) return MustBe(option, path, "is a folder");
    return std::nullopt;
}

// Converts and checks the values, and how the options go together; the first problem, if any.
std::optional<std::string> ReadValues(const Texts& t, const CLI::App& app, Options& o) {
    const auto given = [&app](const char* name) { return app.count(name) > 0; };
    if (given("--seconds")) {
        if (auto p = ReadPositive(t.seconds, o.seconds)) return MustBe("--seconds", t.seconds, *p);
        o.secondsGiven = true;
    }
    if (given("--content")) {
        if (auto p = CheckExisting("--content", t.content, true)) return p;
        o.content = t.content;
    }
    if (given("--scene")) {
        const fs::path file = fs::path(o.content) / "scenes" / (t.scene + ".json");
        std::error_code ec;
        if (!fs::is_regular_file(file, ec))
            return MustBe("--scene", t.scene, "has no file " + file.string());
        o.scene = t.scene;
        o.sceneGiven = true;
    }
    if (given("--data-dir")) {
        std::error_code ec;
        if (fs::exists(t.dataDir, ec) && !fs::is_directory(t.dataDir, ec))
            return MustBe("--data-dir", t.dataDir, "is not a folder");
        o.dataDir = t.dataDir;
    }
    if (given("--seed")) {
        std::uint64_t seed = 0;
        constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
        if (auto p = ReadWhole<std::uint64_t>(t.seed, 0, kMost, seed))
            return MustBe("--seed", t.seed, *p);
        o.seed = seed;
    }
    if (given("--script")) {
        if (auto p = CheckExisting("--script", t.script, false)) return p;
        o.script = t.script;
    }
    if (given("--trace")) o.trace = t.trace;
    if (given("--record")) {
        std::error_code ec;
        const fs::path parent = fs::absolute(t.record, ec).parent_path();
        if (t.record.empty() || fs::is_directory(t.record, ec))
            return MustBe("--record", t.record, "is not a file name");
        if (!fs::is_directory(parent, ec))
            return MustBe("--record", t.record, "is in no folder that exists");
        if (given("--script") && fs::equivalent(t.record, t.script, ec))
            return MustBe("--record", t.record, "is the --script file");
        o.record = t.record;
    }
    if (given("--platform")) {
        if (t.platform != "desktop" && t.platform != "android" && t.platform != "ios")
            return MustBe("--platform", t.platform, "is none of them");
        o.platform = t.platform;
        o.platformGiven = true;
    }
    if (given("--check-content")) {
        if (auto p = CheckExisting("--check-content", t.checkContent, true)) return p;
        o.checkContent = t.checkContent;
    }
    if (given("--simulate")) {
        if (auto p = SimulateAlone(app)) return p;
        if (!given("--levels")) return std::string("--simulate needs --levels");
        if (!given("--out")) return std::string("--simulate needs --out");
    }
    for (const char* name : {"--runs", "--out", "--jobs", "--report"}) {
        if (given(name) && !o.simulate) return std::string(name) + " needs --simulate";
    }
    if (given("--bot-profile")) {
        if (!o.bot && !o.simulate) return std::string("--bot-profile needs --bot or --simulate");
        if (auto p = CheckExisting("--bot-profile", t.botProfile, false)) return p;
        o.botProfile = t.botProfile;
    }
    if (given("--levels")) {
        if (!o.bot && !o.simulate) return std::string("--levels needs --bot or --simulate");
        if (given("--complete")) return std::string("--levels does not go with --complete");
        constexpr int kMost = std::numeric_limits<int>::max();
        if (auto p = ReadWhole<int>(t.levels, 1, kMost, o.levels))
            return MustBe("--levels", t.levels, *p);
    }
    if (given("--complete")) {
        if (!o.bot) return std::string("--complete needs --bot");
        constexpr int kMost = std::numeric_limits<int>::max();
        if (auto p = ReadWhole<int>(t.complete, 1, kMost, o.levels))
            return MustBe("--complete", t.complete, *p);
        o.countCompleted = true;
    }
    if (given("--runs")) {
        if (auto p = ReadWhole<int>(t.runs, 1, kMostRuns, o.runs))
            return MustBe("--runs", t.runs, *p);
    }
    if (given("--jobs")) {
        if (auto p = ReadWhole<int>(t.jobs, 1, kMostJobs, o.jobs))
            return MustBe("--jobs", t.jobs, *p);
    }
    if (given("--out")) {
        std::error_code ec;
        if (fs::exists(t.out, ec) && !fs::is_directory(t.out, ec))
            return MustBe("--out", t.out, "is not a folder");
        o.out = t.out;
    }
    if (given("--report")) {
        std::error_code ec;
        if (fs::is_directory(t.report, ec)) return MustBe("--report", t.report, "is a folder");
        o.report = t.report;
    }
    if (given("--author")) {
        if (auto p = AuthorAlone(app)) return p;
        const fs::path file = fs::path(o.content) / t.author;
        if (auto p = CheckExisting("--author", file.string(), false))
            return MustBe("--author", t.author, "is no file in " + o.content);
        o.author = t.author;
    }
    if (auto p = WindowOnly(app, o.headless)) return p;
    if (given("--window")) {
        if (auto p = ReadSize(t.window, o.windowWidth, o.windowHeight))
            return MustBe("--window", t.window, *p);
    }
    if (given("--screenshot") != given("--at"))
        return std::string(given("--at") ? "--at needs --screenshot" : "--screenshot needs --at");
    if (given("--screenshot")) {
        if (auto p = ReadNotNegative(t.at, o.screenshotAt)) return MustBe("--at", t.at, *p);
        o.screenshot = t.screenshot;
    }
    return std::nullopt;
}

void Describe(CLI::App& app, Options& o, Texts& t) {
    app.add_flag("--headless", o.headless, "Run without a window at a fixed time step");
    app.add_option("--window", t.window, "Window size in pixels (default 540x960)")
        ->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles it)");
    app.add_flag("--stats", o.stats, "Print frame rate, frame times and draw calls once a second");
    app.add_option("--screenshot", t.screenshot,
                   "With --at: write a PNG of the frame at that game time, then quit")
        ->type_name("FILE");
    app.add_option("--at", t.at, "With --screenshot: the game time in seconds")
        ->type_name("SECONDS");
    app.add_option("--seconds", t.seconds,
                   "Seconds of game time to run (headless default 10; with --bot a safety "
                   "limit; the window runs until closed)")
        ->type_name("SECONDS");
    app.add_option("--scene", t.scene, "Scene to load, CONTENT/scenes/NAME.json (default Game)")
        ->type_name("NAME");
    app.add_option("--content", t.content, "Content folder (default content)")->type_name("DIR");
    app.add_option("--data-dir", t.dataDir, "Folder for the save file and preferences")
        ->type_name("DIR");
    app.add_option("--seed", t.seed, "Seed of the random generator")->type_name("N");
    app.add_option("--script", t.script, "Play timed input, calls and advert outcomes from a file")
        ->type_name("FILE");
    app.add_option("--trace", t.trace, "Write trace events as JSON lines to this file")
        ->type_name("FILE");
    app.add_option("--record", t.record,
                   "Write everything that came from outside during the run to a script that "
                   "--headless --script replays")
        ->type_name("FILE");
    app.add_flag("--hash", o.hash, "Print a hash of the game's state at the end of the run");
    app.add_option("--platform", t.platform, "Platform to behave as: desktop, android or ios")
        ->type_name("NAME");
    app.add_option("--check-content", t.checkContent,
                   "Check every scene, prefab and script of a content folder, then exit")
        ->type_name("DIR");
    app.add_option("--author", t.author,
                   "Run the authoring step of a prefab or scene file of the content folder "
                   "(pattern generators) and write it back, then exit")
        ->type_name("FILE");
    app.add_flag("--bot", o.bot, "Play by itself through the finger input path");
    app.add_option("--bot-profile", t.botProfile,
                   "With --bot: its profile (default CONTENT/bot.json)")
        ->type_name("FILE");
    app.add_option("--levels", t.levels, "With --bot: stop once this many levels have ended")
        ->type_name("N");
    app.add_option("--complete", t.complete,
                   "With --bot: stop once this many levels have been completed (a failed level "
                   "is retried and not counted)")
        ->type_name("N");
    app.add_flag("--simulate", o.simulate,
                 "Balance simulator: the bot plays the first --levels levels from fresh saves, "
                 "--runs seeds side by side, and tables and plots go to --out");
    app.add_option("--runs", t.runs, "With --simulate: how many seeds are played (default 20)")
        ->type_name("R");
    app.add_option("--out", t.out, "With --simulate: the folder for runs, tables and plots")
        ->type_name("DIR");
    app.add_option("--jobs", t.jobs, "With --simulate: games played at once (default one per core)")
        ->type_name("J");
    app.add_option("--report", t.report,
                   "With --simulate: write the results into this Markdown file below its line "
                   "'<!-- generated below: do not edit by hand -->', plots beside it")
        ->type_name("FILE");
    app.add_flag("--verbose", o.verbose, "Print informational log lines too");
}

CommandLine Failure(std::string message) {
    CommandLine line;
    line.exitStatus = kCommandLineErrorStatus;
    line.output = std::move(message);
    return line;
}

}  // namespace

double Options::RunSeconds() const {
    if (bot && !secondsGiven) {
        const double perLevel = kBotSecondsPerLevel * (countCompleted ? kCompleteSecondsFactor : 1);
        return perLevel * std::max(levels, 1);
    }
    return seconds;
}

Options NoDisplayFallback() {
    Options o;
    o.headless = true;
    o.bot = true;
    o.levels = kLevelsWithoutArguments;
    o.noArguments = true;
    return o;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    if (args.empty()) {
        line.options.noArguments = true;
        return line;
    }
    const bool help = std::any_of(args.begin(), args.end(), IsHelp);
    if (!help) {
        if (auto problem = ShapeProblem(args)) return Failure(*problem);
    }
    CLI::App app{"Viral Rush: a runner game where the player is a like count.", "viralrush"};
    Texts texts;
    Describe(app, line.options, texts);
    // CLI11 takes the arguments in reverse order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        line.exitStatus = 0;
        line.output = app.help();
        return line;
    } catch (const CLI::ParseError& e) {
        return Failure(e.what());
    }
    if (auto problem = ReadValues(texts, app, line.options)) return Failure(*problem);
    return line;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

}  // namespace app
