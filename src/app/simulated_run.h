// One game of the balance simulator, read back from its trace (docs/trace.md): every attempt at
// a level with what it took and paid, and the upgrades the bot saw and bought on the start
// screen before it. The trace is the only source, so a run can be read again at any time.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One attempt at a level: from its set-up (the start screen, where upgrades are bought) through
// its play and its claim to the next set-up. A retry is an attempt of its own.
struct SimulatedAttempt {
    int attempt = 0;  // 1, 2, ... within the run
    int level = 0;    // the level the player sees, from 1
    std::string levelName;
    std::string result;  // "complete" or "fail"
    double seconds = 0;  // of play: from the state Gameplay to the result, game time
    std::optional<long long> finishCount;  // the like count as the runner crossed the finish line
    double multiplier = 0;
    double earned = 0;  // money added from the set-up to the next one (posts, end posts, claim)
    double spent = 0;   // money paid for upgrades on its start screen
    double saved = 0;   // the saved money at the end of the attempt
    std::vector<std::string> bought;  // the upgrades bought on its start screen, in order
    // Per upgrade of the run (SimulatedRun::upgrades): its level while this attempt was played,
    // counted from a fresh save's 1, and the price its card showed before anything was bought.
    std::vector<int> upgradeLevels;
    std::vector<std::optional<double>> costs;
    bool affordable = false;  // some card could be paid with money on its start screen
};

struct SimulatedRun {
    // The upgrade cards by their names in the bot profile, in its order (from the first shop).
    std::vector<std::string> upgrades;
    // The attempts that ended (an attempt cut off by the end of the run is left out).
    std::vector<SimulatedAttempt> attempts;
    int unreadableLines = 0;  // lines that are not JSON (a cut-off last line)

    double Earned() const;
    double Spent() const;
    // The saved money at the end: the last attempt's, 0 without attempts (a fresh save).
    double Saved() const;
    // How many attempts ended in a completion.
    int CompletedLevels() const;
};

// Reads a trace of a bot run that began with a fresh save.
SimulatedRun ReadSimulatedRun(std::istream& trace);

// The run as CSV, one row per attempt, with a header row.
std::string SimulatedRunCsv(const SimulatedRun& run);

}  // namespace app
