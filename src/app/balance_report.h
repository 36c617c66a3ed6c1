// The balance simulator's tables, goals and plots, from the summaries of its two sets of runs:
// with the upgrades the bot buys, and with a fresh save's upgrades (none bought).
#pragma once

#include <map>
#include <string>

#include "app/balance_summary.h"

namespace app {

class BalanceReport {
  public:
    // The line of docs/levels.md below which everything is written by the simulator.
    static constexpr const char* kMarker = "<!-- generated below: do not edit by hand -->";

    // How the simulation ran, as the report states it.
    struct Context {
        std::string command;               // the command line that regenerates it
        int levels = 0;                    // asked for
        int runs = 0;                      // per set
        unsigned long long firstSeed = 1;  // runs play this seed and the ones after it
        int jobs = 0;                      // games at once
        unsigned cores = 0;                // of the machine
        double wallSeconds = 0;  // of the set with upgrades, from the first start to the last end
        double freshWallSeconds = 0;
        int failedRuns = 0;  // runs whose game did not complete its levels (both sets)
    };

    BalanceReport(BalanceSummary withUpgrades, BalanceSummary fresh, Context context);

    // One row per level and set, with a header row.
    std::string SummaryCsv() const;
    // The results in Markdown: both tables, the goals with their measured values, and the
    // plots as images under `imageFolder` (relative to the Markdown file; may be empty).
    std::string Markdown(const std::string& imageFolder) const;
    // The plots by file name (money.svg, level_time.svg, failure_rate.svg) -> SVG document.
    std::map<std::string, std::string> Plots() const;

    // `existing` (a Markdown file's text, may be empty) with everything below kMarker replaced
    // by `generated`; the marker is added at the end when the text has none.
    static std::string Regenerate(const std::string& existing, const std::string& generated);

    // The goals of the shipped game.
    static constexpr double kShortestMedianSeconds = 20;
    static constexpr double kLongestMedianSeconds = 40;
    static constexpr int kLongestWithoutAffordable = 1;  // an upgrade at least every two levels
    static constexpr int kAffordableOverLevels = 30;
    static constexpr double kMostFailureRate = 0.30;
    static constexpr double kMostWallSeconds = 60;
    static constexpr int kGoalLevels = 30;
    static constexpr int kGoalRuns = 20;

  private:
    std::string LevelTable(const BalanceSummary& s, bool withMoney) const;
    std::string Goals() const;

    BalanceSummary upgrades_;
    BalanceSummary fresh_;
    Context context_;
};

}  // namespace app
