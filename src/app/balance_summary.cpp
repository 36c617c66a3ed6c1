/*
 * Boils simulated runs down to one row of medians and counts per level. From first collects the
 * upgrade names of all runs, then for each level has Gather add every run's share to a fresh
 * Gathered, and takes the medians from those pools. The order of the upgrade names fixes the index
 * used by each per-upgrade list, so it must be complete before the first level is gathered. Times
 * of completed attempts are also pooled across levels, and a separate pass per run measures the
 * stretches without an affordable card.
 */
#include "app/balance_summary.h"

#include <algorithm>
#include <map>

namespace app {
namespace {

using Values = std::vector<double>;

// The levels of the summary's upgrades in one attempt, by name (a run may have met its cards in
// another order).
std::optional<double> UpgradeValue(const SimulatedRun& run, const SimulatedAttempt& a,
                                   const std::string& name, bool cost) {
    // The position of the name in this run's own list is the index into the attempt's costs and
    // levels.
    const auto it = std::find(run.upgrades.begin(), run.upgrades.end(), name);
    if (it == run.upgrades.end()) return std::nullopt;
    const size_t i = static_cast<size_t>(it - run.upgrades.begin());
    // An attempt may list fewer entries than the run has upgrades, or hold no price for one; both
    // give nullopt, so the value is left out of the median instead of counting as 0.
    if (cost) return i < a.costs.size() ? a.costs[i] : std::nullopt;
    if (i < a.upgradeLevels.size()) return a.upgradeLevels[i];
    return std::nullopt;
}

std::optional<double> Min(const Values& v) {
    if (v.empty()) return std::nullopt;
    return *std::min_element(v.begin(), v.end());
}

std::optional<double> Max(const Values& v) {
    if (v.empty()) return std::nullopt;
    return *std::max_element(v.begin(), v.end());
}

// What one level gathers from all runs before the medians are taken.
struct Gathered {
    std::map<std::string, int> names;  // template -> attempts
    Values seconds, counts, multipliers, earned, spent, saved, cheapest;
    std::vector<Values> levels, costs;  // per upgrade
    int affordableRuns = 0;
};

// Adds one run's attempts at one level. Counts go straight into `out`, values into `g`, whose
// `levels` and `costs` must already have one slot per upgrade. Money gives one value per run
// however often the level was retried, while time, count and multiplier give one per completed
// attempt.
void Gather(const SimulatedRun& run, int level, const std::vector<std::string>& upgrades,
            BalanceSummary::Level& out, Gathered& g) {
    double earned = 0;
    double spent = 0;
    const SimulatedAttempt* last = nullptr;
    const SimulatedAttempt* first = nullptr;
    const SimulatedAttempt* completed = nullptr;
    bool affordable = false;
    for (const SimulatedAttempt& a : run.attempts) {
        if (a.level != level) continue;
        if (first == nullptr) first = &a;
        last = &a;
        ++out.attempts;
        ++g.names[a.levelName];
        earned += a.earned;
        spent += a.spent;
        affordable = affordable || a.affordable;
        // Failed attempts have already added their money and affordability above; only the
        // completion figures skip them.
        if (a.result != "complete") {
            ++out.failures;
            continue;
        }
        completed = &a;
        g.seconds.push_back(a.seconds);
        if (a.finishCount) g.counts.push_back(static_cast<double>(*a.finishCount));
        g.multipliers.push_back(a.multiplier);
    }
    // A run that never reached the level must not count in `runs` or put zeros into the money
    // medians.
    if (first == nullptr) return;
    ++out.runs;
    g.earned.push_back(earned);
    g.spent.push_back(spent);
    g.saved.push_back(last->saved);
    if (affordable) ++g.affordableRuns;
    std::optional<double> cheapest;
    for (size_t u = 0; u < upgrades.size(); ++u) {
        // Prices come from the first attempt, whether or not it was completed, but upgrade levels
        // from the last completed one, so a run that only failed still gives prices.
        if (const auto c = UpgradeValue(run, *first, upgrades[u], true)) {
            g.costs[u].push_back(*c);
            cheapest = cheapest ? std::min(*cheapest, *c) : *c;
        }
        if (completed == nullptr) continue;
        if (const auto l = UpgradeValue(run, *completed, upgrades[u], false))
            g.levels[u].push_back(*l);
    }
    if (cheapest) g.cheapest.push_back(*cheapest);
    if (completed != nullptr) ++out.completedRuns;
}

int LongestWithoutAffordable(const SimulatedRun& run, int upTo) {
    std::map<int, bool> affordable;  // level -> a card could be paid on one of its screens
    for (const SimulatedAttempt& a : run.attempts) {
        if (a.level >= 2 && a.level <= upTo)
            affordable[a.level] = affordable[a.level] || a.affordable;
    }
    // A level that the run did not play has no entry, so it neither ends nor lengthens a stretch.
    // With levels 2 to 5 as no, no, yes, no, the stretch goes 1, 2, 0, 1 and the result is 2.
    int longest = 0;
    int stretch = 0;
    for (const auto& [level, yes] : affordable) {
        stretch = yes ? 0 : stretch + 1;
        longest = std::max(longest, stretch);
    }
    return longest;
}

}  // namespace

std::optional<double> BalanceSummary::Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    const size_t mid = values.size() / 2;
    // Only a partial sort: everything before `mid` is no larger than the element there, so for an
    // even count the other middle value is the largest of that front part. For 4, 1, 3, 2, `mid`
    // is 2, `upper` 3 and `lower` 2, giving 2.5.
    std::nth_element(values.begin(), values.begin() + static_cast<long>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<long>(mid));
    return (lower + upper) / 2;
}

BalanceSummary BalanceSummary::From(const std::vector<SimulatedRun>& runs, int levels,
                                    int affordableUpTo) {
    BalanceSummary s;
    s.runs = static_cast<int>(runs.size());
    s.affordableUpTo = affordableUpTo;
    for (const SimulatedRun& run : runs) {
        for (const std::string& u : run.upgrades) {
            if (std::find(s.upgrades.begin(), s.upgrades.end(), u) == s.upgrades.end())
                s.upgrades.push_back(u);
        }
    }
    Values all;
    for (int level = 1; level <= levels; ++level) {
        Level out;
        out.level = level;
        Gathered g;
        g.levels.resize(s.upgrades.size());
        g.costs.resize(s.upgrades.size());
        for (const SimulatedRun& run : runs)
            Gather(run, level, s.upgrades, out, g);
        // The template most attempts played; the first by name on a tie.
        int most = 0;
        for (const auto& [name, n] : g.names) {
            if (n > most) {
                most = n;
                out.levelName = name;
            }
        }
        // Pooling the single times weights each attempt equally in the overall median, which a
        // median of the levels' medians would not.
        all.insert(all.end(), g.seconds.begin(), g.seconds.end());
        out.medianSeconds = Median(g.seconds);
        out.minSeconds = Min(g.seconds);
        out.maxSeconds = Max(g.seconds);
        out.medianFinishCount = Median(g.counts);
        out.medianMultiplier = Median(g.multipliers);
        out.medianEarned = Median(g.earned);
        out.medianSpent = Median(g.spent);
        out.medianSaved = Median(g.saved);
        out.medianCheapest = Median(g.cheapest);
        for (size_t u = 0; u < s.upgrades.size(); ++u) {
            out.medianUpgradeLevels.push_back(Median(g.levels[u]));
            out.medianCosts.push_back(Median(g.costs[u]));
        }
        out.affordableShare = out.runs > 0 ? double(g.affordableRuns) / out.runs : 0;
        // A level no run played is still added, with empty medians, so `levels[i]` is level i + 1.
        s.levels.push_back(std::move(out));
    }
    s.overallMedianSeconds = Median(all);
    for (const SimulatedRun& run : runs)
        s.longestWithoutAffordable.push_back(LongestWithoutAffordable(run, affordableUpTo));
    return s;
}

}  // namespace app
