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
    std::string content = "content";
    std::string dataDir;
    std::optional<std::uint64_t> seed;
    std::string trace;
    std::string script;
    std::string platform = "desktop";
    std::string checkContent;
    bool verbose = false;
    bool bot = false;
    std::string botProfile;
    int levels = 0;

    // The game time the run may take: --seconds, except that with the bot and no --seconds
    // each level asked for gets kBotSecondsPerLevel.
    double RunSeconds() const;
};

// With the bot and no --seconds, the game time allowed for each level.
constexpr double kBotSecondsPerLevel = 120;
// With no arguments at all (there is no window yet) the bot plays this many levels headless.
constexpr int kLevelsWithoutArguments = 5;
// The exit status of a command line that cannot be run.
constexpr int kCommandLineErrorStatus = 2;

struct CommandLine {
    Options options;
    // Set when the program is to exit at once: 0 after --help (`output` holds the help text),
    // kCommandLineErrorStatus for a mistake (`output` holds one line saying what is wrong).
    std::optional<int> exitStatus;
    std::string output;
};

// `args` are the arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace app
