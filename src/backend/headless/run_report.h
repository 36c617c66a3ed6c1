// What a headless run did, read from the trace events as they pass: the events counted by kind,
// and the game's levels, each told to a listener once the game has moved past it. Nothing else
// of an event is kept, so the memory a run takes does not grow with its length.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/core/trace.h"

namespace headless {

// One level, from the event that set it up to the next level's (or the end of the run).
struct LevelReport {
    long long number = 0;   // the level the player sees, from 1
    std::string levelName;  // the template played
    std::string outcome;    // "complete", "fail", or empty when the run stopped first
    double multiplier = 0;  // of a completed level, when the runner's result told it
    bool multiplierKnown = false;
    double moneyGained = 0;   // money added (less spent) while it was played
    double moneyTotal = 0;    // the saved money after it, when a money event told it
    bool moneyKnown = false;  // whether moneyTotal is known
    int saves = 0;            // save file writes while it was played (the move on included)
    int failedSaves = 0;
};

struct RunTotals {
    int levels = 0;  // levels set up
    int completed = 0;
    int failed = 0;
    double moneyGained = 0;
    double moneyTotal = 0;
    bool moneyKnown = false;
    int saves = 0;
    int failedSaves = 0;
    int loads = 0;
    int failedLoads = 0;
};

class RunReport {
  public:
    using LevelListener = std::function<void(const LevelReport&)>;

    // Listens to the trace while it lives; `onLevel` (may be empty) hears each level once the
    // next one is set up, or at Finish.
    explicit RunReport(LevelListener onLevel = {});
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Tells the level still open, if any; call once the run is over.
    void Finish();

    const RunTotals& totals() const { return totals_; }
    // Event name -> how many were emitted.
    const std::map<std::string, long long, std::less<>>& eventCounts() const {
        return counter_.counts();
    }

  private:
    void See(const nlohmann::ordered_json& line);
    // The first word on how the level ended counts; the runner's result and the game's state
    // change both tell it.
    void SetOutcome(const std::string& outcome);
    void CloseLevel();

    LevelListener onLevel_;
    RunTotals totals_;
    LevelReport level_;
    // The saved total the last money event told, if any did.
    std::optional<double> lastToldTotal_;
    bool levelOpen_ = false;
    host::TraceCounter counter_;
    // Last, so that it stops listening before the state it writes to goes.
    host::TraceListening listening_;
};

// One line a person reads: "level 2  Level_2_TrackTour   complete x1.4   money +4 (4)   saves 5".
std::string LevelLine(const LevelReport& level);
// The run's game in one line: levels and results, money, saves.
std::string TotalsLine(const RunTotals& totals);

}  // namespace headless
