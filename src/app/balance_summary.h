// What many simulated games tell per level: how often the bot fails it, how long it takes, what
// it pays, and what the shop offered, from runs of the balance simulator (app/simulated_run.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/simulated_run.h"

namespace app {

struct BalanceSummary {
    // One level over all runs. Medians are over the runs that played the level (money, upgrade
    // levels, prices) or over its completed attempts (time, count, multiplier); empty when
    // nothing gave one.
    struct Level {
        int level = 0;
        std::string levelName;  // the template most runs played
        int runs = 0;           // runs that played it
        int completedRuns = 0;  // runs that completed it
        int attempts = 0;
        int failures = 0;
        std::optional<double> medianSeconds, minSeconds, maxSeconds;
        std::optional<double> medianFinishCount;
        std::optional<double> medianMultiplier;
        // Per run: the money earned over its attempts at the level, spent on their start
        // screens, and saved after the last one.
        std::optional<double> medianEarned, medianSpent, medianSaved;
        // Per upgrade (BalanceSummary::upgrades): its level while the level was completed, and
        // its price on the level's first start screen.
        std::vector<std::optional<double>> medianUpgradeLevels;
        std::vector<std::optional<double>> medianCosts;
        std::optional<double> medianCheapest;  // the cheapest price on that screen
        // The share of the runs that played it in which a card could be paid on one of its
        // start screens.
        double affordableShare = 0;

        double FailureRate() const { return attempts > 0 ? double(failures) / attempts : 0; }
    };

    std::vector<std::string> upgrades;
    std::vector<Level> levels;  // 1 ... the levels asked for
    int runs = 0;
    // Per run: the longest stretch of consecutive levels, from 2 to `affordableUpTo`, at whose
    // start screens no card could be paid (the shop is hidden on level 1).
    std::vector<int> longestWithoutAffordable;
    int affordableUpTo = 0;
    // The median time of every completed attempt at the levels asked for.
    std::optional<double> overallMedianSeconds;

    static BalanceSummary From(const std::vector<SimulatedRun>& runs, int levels,
                               int affordableUpTo);
    // The median of the values, nullopt for none.
    static std::optional<double> Median(std::vector<double> values);
};

}  // namespace app
