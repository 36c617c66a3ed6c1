// The viralrush command line: every option read into Options, with the message a person gets for
// each way an option can be wrong. Parsing never exits the process, so tests can run it as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    double seconds = 10;
    bool secondsGiven = false;
    std::string scene = "Game";
    bool sceneGiven = false;
    std::string content = "content";
    std::string dataDir;
    std::optional<std::uint64_t> seed;
    std::string trace;
    std::string script;
    std::string platform = "desktop";
    bool platformGiven = false;
    // --record: the script to write of what came from outside during the run.
    std::string record;
    // --hash: print the state hash at the end of the run.
    bool hash = false;
    std::string checkContent;
    // --author: a prefab or scene file, relative to the content folder, to run the authoring
    // step of and write back.
    std::string author;
    bool verbose = false;
    bool bot = false;
    std::string botProfile;
    int levels = 0;
    // --complete N: `levels` counts completed levels only (a failed level is retried).
    bool countCompleted = false;
    // --simulate: the balance simulator (app/balance_simulator.h) plays `levels` levels `runs`
    // times from fresh saves, `jobs` child processes at once (0: one per core), writes its
    // tables and plots into `out` and, with `report`, the generated part of that Markdown file.
    bool simulate = false;
    int runs = 20;
    int jobs = 0;
    std::string out;
    std::string report;
    // The window (every run but --headless and --check-content).
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool stats = false;
    std::string screenshot;  // with screenshotAt: the PNG to write, then the run ends
    double screenshotAt = 0;
    // Nothing was given on the command line: the window opens and a person plays; without a
    // display the run falls back to NoDisplayFallback().
    bool noArguments = false;

    // The game time the run may take: --seconds, except that with the bot and no --seconds
    // each level asked for gets kBotSecondsPerLevel (kCompleteSecondsFactor times as much with
    // --complete).
    double RunSeconds() const;
};

// With the bot and no --seconds, the game time allowed for each level.
constexpr double kBotSecondsPerLevel = 120;
// With --complete and no --seconds, a level may be retried: each level asked for gets this many
// times kBotSecondsPerLevel.
constexpr int kCompleteSecondsFactor = 3;
// The most runs and child processes at once of --simulate.
constexpr int kMostRuns = 1000;
constexpr int kMostJobs = 256;
// With no arguments and no display, the bot plays this many levels headless instead.
constexpr int kLevelsWithoutArguments = 5;
// The window's size bounds, each side in pixels.
constexpr int kSmallestWindowSide = 64;
constexpr int kLargestWindowSide = 16384;
// The exit status of a command line that cannot be run.
constexpr int kCommandLineErrorStatus = 2;

struct CommandLine {
    Options options;
    // Set when the program is to exit at once: 0 after --help (`output` holds the help text),
    // kCommandLineErrorStatus for a mistake (`output` holds one line saying what is wrong).
    std::optional<int> exitStatus;
    std::string output;
};

// What a run with no arguments does when there is no display to open the window on: the bot
// plays kLevelsWithoutArguments levels headless and the run prints what happened.
Options NoDisplayFallback();

// `args` are the arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace app
