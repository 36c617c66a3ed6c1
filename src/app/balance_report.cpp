/*
 * Turns the two summaries given to the constructor into text: a CSV, Markdown tables with a goals
 * table, and SVG plots. Nothing here touches a file; the caller stores the returned strings.
 * Markdown puts the page together from Goals and LevelTable and links to images by name, so those
 * names have to match the keys that Plots returns. A median that does not exist stays an empty
 * optional until it is printed: an empty cell in the CSV, a dash in Markdown, an empty entry in a
 * plot's series.
 */
#include "app/balance_report.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "app/svg_plot.h"

namespace app {
namespace {

// In the time and failure plots blue is the set with upgrades and orange the fresh one; the money
// plot, which shows one set only, uses blue for saved and green for earned.
constexpr const char* kBlue = "#1f77b4";
constexpr const char* kOrange = "#ff7f0e";
constexpr const char* kGreen = "#2ca02c";
// Taken in turn by upgrade index, so with more than five upgrades the sixth gets the first colour
// again.
constexpr const char* kPriceColours[] = {"#9467bd", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22"};

// A figure for a table: "–" when there is none, money and counts without needless decimals.
std::string Figure(const std::optional<double>& v, int decimals = 1) {
    if (!v) return "–";
    // Tested before rounding: 1234.56 prints as "1235", while 999.96 keeps its decimal and prints
    // as "1000.0".
    if (decimals > 0 && std::fabs(*v) >= 1000) decimals = 0;
    return fmt::format("{:.{}f}", *v, decimals);
}

// Takes a share from 0 to 1 and rounds it to a whole percent, for display only; the goals compare
// the unrounded share.
std::string Percent(double share) {
    return fmt::format("{:.0f} %", share * 100);
}

// An empty cell keeps "no value" apart from a real 0. The general format drops trailing zeros and
// keeps six significant digits, so 12.50 gives "12.5" and 1234567 gives "1.23457e+06".
std::string CsvFigure(const std::optional<double>& v) {
    return v ? fmt::format("{:g}", *v) : std::string();
}

// The bold marks are Markdown, so this fits table cells there but not the CSV.
const char* Met(bool met) {
    return met ? "yes" : "**no**";
}

// Plots takes these positions from the set with upgrades and uses them for both sets, so a curve
// of the fresh set lines up only while both summaries list the same levels in the same order.
std::vector<double> Positions(const BalanceSummary& s) {
    std::vector<double> x;
    for (const BalanceSummary::Level& l : s.levels)
        x.push_back(l.level);
    return x;
}

// Gives one entry per level, in level order. A level without a value still takes its place as an
// empty optional; dropping it would shift every later value onto the wrong level.
template <class Get>
std::vector<std::optional<double>> Column(const BalanceSummary& s, Get get) {
    std::vector<std::optional<double>> out;
    for (const BalanceSummary::Level& l : s.levels)
        out.push_back(get(l));
    return out;
}

}  // namespace

BalanceReport::BalanceReport(BalanceSummary withUpgrades, BalanceSummary fresh, Context context)
    : upgrades_(std::move(withUpgrades)), fresh_(std::move(fresh)), context_(std::move(context)) {}

// The header is built from the upgrade names of the set with upgrades, and rows of both sets
// follow it. Names are written without quotes, so a level or upgrade name must hold no comma.
std::string BalanceReport::SummaryCsv() const {
    std::string out =
        "set,level,template,runs,completed_runs,attempts,failures,failure_rate,median_time_s,"
        "min_time_s,max_time_s,median_finish_count,median_multiplier,median_money_earned,"
        "median_money_spent,median_money_saved,median_cheapest_cost,affordable_share";
    // All level columns come first, then all cost columns. The two passes over the upgrades in
    // each row repeat this order, so a change to one needs the same change to the other.
    for (const std::string& u : upgrades_.upgrades)
        out += ",median_" + u + "_level";
    for (const std::string& u : upgrades_.upgrades)
        out += ",median_" + u + "_cost";
    out += "\n";
    auto rows = [&](const char* set, const BalanceSummary& s) {
        for (const BalanceSummary::Level& l : s.levels) {
            out += fmt::format(
                "{},{},{},{},{},{},{},{:.4f},{},{},{},{},{},{},{},{},{},{:.4f}", set, l.level,
                l.levelName, l.runs, l.completedRuns, l.attempts, l.failures, l.FailureRate(),
                CsvFigure(l.medianSeconds), CsvFigure(l.minSeconds), CsvFigure(l.maxSeconds),
                CsvFigure(l.medianFinishCount), CsvFigure(l.medianMultiplier),
                CsvFigure(l.medianEarned), CsvFigure(l.medianSpent), CsvFigure(l.medianSaved),
                CsvFigure(l.medianCheapest), l.affordableShare);
            // The columns follow the set with upgrades; a set that met other cards leaves gaps.
            for (int pass = 0; pass < 2; ++pass) {
                for (const std::string& u : upgrades_.upgrades) {
                    // Values are matched by name because the two sets may list their upgrades in a
                    // different order. With columns A and B and a set that knows only B, A is not
                    // found, its index becomes 1, which is past the single value, and the cell
                    // stays empty; B gets index 0 and its value.
                    const auto it = std::find(s.upgrades.begin(), s.upgrades.end(), u);
                    const size_t i = static_cast<size_t>(it - s.upgrades.begin());
                    const auto& values = pass == 0 ? l.medianUpgradeLevels : l.medianCosts;
                    out += "," + (i < values.size() ? CsvFigure(values[i]) : std::string());
                }
            }
            out += "\n";
        }
    };
    // The first argument fills the "set" column, which is what tells the two rows of the same
    // level apart.
    rows("upgrades", upgrades_);
    rows("fresh", fresh_);
    return out;
}

// Builds the header, the alignment rule and the rows separately, so the three must agree on the
// number of cells: eight in the common part and six more with money.
std::string BalanceReport::LevelTable(const BalanceSummary& s, bool withMoney) const {
    std::string out =
        "| level | template | completed | failed | median time (s) | time range (s) "
        "| count at finish | multiplier |";
    std::string rule = "|---:|---|---:|---:|---:|---:|---:|---:|";
    if (withMoney) {
        std::string names;
        // The names share one header cell, separated by slashes, and each row lists its levels in
        // the same way, so the order of the upgrades is the only link between a name and its
        // number.
        for (const std::string& u : s.upgrades)
            names += (names.empty() ? "" : " / ") + u;
        out += " money earned | money spent | money saved after | upgrade levels (" + names +
               ") | cheapest price | upgrade affordable |";
        rule += "---:|---:|---:|---:|---:|---:|";
    }
    out += "\n" + rule + "\n";
    for (const BalanceSummary::Level& l : s.levels) {
        // The minimum alone decides whether there is a range; if only the maximum were absent, its
        // side would print as a dash.
        const std::string range =
            l.minSeconds ? Figure(l.minSeconds) + "–" + Figure(l.maxSeconds) : "–";
        // Completed runs are set against all runs of the set, not against the level's own run
        // count that the CSV lists. Failures are set against attempts, so a run that retries a
        // level counts there more than once.
        out += fmt::format("| {} | {} | {} of {} | {} of {} ({}) | {} | {} | {} | {} |", l.level,
                           l.levelName.empty() ? "–" : "`" + l.levelName + "`", l.completedRuns,
                           s.runs, l.failures, l.attempts, Percent(l.FailureRate()),
                           Figure(l.medianSeconds), range, Figure(l.medianFinishCount, 0),
                           Figure(l.medianMultiplier, 2));
        if (withMoney) {
            std::string levels;
            // An upgrade without a median still prints a dash, as in "3 / – / 1", which keeps the
            // later numbers under their names. Figure never returns an empty string, so an empty
            // text here means that no upgrade has been added yet.
            for (const auto& v : l.medianUpgradeLevels)
                levels += (levels.empty() ? "" : " / ") + Figure(v, 0);
            out += fmt::format(" {} | {} | {} | {} | {} | {} |", Figure(l.medianEarned),
                               Figure(l.medianSpent), Figure(l.medianSaved),
                               levels.empty() ? "–" : levels, Figure(l.medianCheapest, 0),
                               Percent(l.affordableShare));
        }
        out += "\n";
    }
    return out;
}

// Judges the set with upgrades only; of the fresh set, just its wall time is mentioned. The goal
// texts hold their limits as literals ("20–40 s", "30 %", "30 × 20"), so a change to a limit in
// the header needs the text here changed too.
std::string BalanceReport::Goals() const {
    const Context& c = context_;
    std::string out = "| goal | measured | met |\n|---|---|---|\n";

    // Each level's median time within the range.
    int outside = 0;
    const BalanceSummary::Level* shortest = nullptr;
    const BalanceSummary::Level* longest = nullptr;
    for (const BalanceSummary::Level& l : upgrades_.levels) {
        // A level without a median cannot be judged or dereferenced below. It still counts in the
        // total number of levels printed in the row.
        if (!l.medianSeconds) continue;
        // Both ends belong to the goal: 20 s and 40 s are inside, 40.1 s is outside.
        if (*l.medianSeconds < kShortestMedianSeconds || *l.medianSeconds > kLongestMedianSeconds)
            ++outside;
        // The strict comparisons keep the earliest level on a tie. The first timed level sets both
        // pointers, so testing one of them afterwards is enough.
        if (shortest == nullptr || *l.medianSeconds < *shortest->medianSeconds) shortest = &l;
        if (longest == nullptr || *l.medianSeconds > *longest->medianSeconds) longest = &l;
    }
    const bool timed = shortest != nullptr;
    const std::string timeText =
        timed ? fmt::format(
                    "overall median {} s; level medians from {} s (level {}) to {} s "
                    "(level {}); {} of {} levels outside",
                    Figure(upgrades_.overallMedianSeconds), Figure(shortest->medianSeconds),
                    shortest->level, Figure(longest->medianSeconds), longest->level, outside,
                    upgrades_.levels.size())
              : std::string("no level was completed");
    // Without any completed level nothing is counted as outside, so the time test is needed to
    // keep that case from passing.
    out += fmt::format(
        "| median level time 20–40 s (each level's median, with upgrades) | {} | {} |\n", timeText,
        Met(timed && outside == 0));

    // An upgrade affordable at least every two levels.
    const auto& gaps = upgrades_.longestWithoutAffordable;
    // One entry per run. With gaps of 0, 1 and 2 the worst is 2 and two of three runs meet the
    // limit of 1, so the goal is not met: the worst run decides. An empty list has no maximum to
    // read, hence the 0, and is reported as not met further down.
    const int worst = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    const long meeting = std::count_if(gaps.begin(), gaps.end(),
                                       [](int g) { return g <= kLongestWithoutAffordable; });
    // The number of levels named is the smaller of those played and 30, the same limit the
    // simulator gives to the summary; a simulation of 10 levels says "the first 10".
    out += fmt::format(
        "| an upgrade affordable at least every two levels over the first {} | longest stretch "
        "of levels (from level 2; the shop is hidden on level 1) whose start screen offered no "
        "card the money could pay: {} in the worst run; {} of {} runs have none longer than {} | "
        "{} |\n",
        std::min(c.levels, kAffordableOverLevels), worst, meeting, gaps.size(),
        kLongestWithoutAffordable, Met(!gaps.empty() && worst <= kLongestWithoutAffordable));

    // No level failed too often.
    const BalanceSummary::Level* worstLevel = nullptr;
    for (const BalanceSummary::Level& l : upgrades_.levels) {
        // Ties keep the earliest level, so when nothing failed the row names the first level with
        // 0 %.
        if (worstLevel == nullptr || l.FailureRate() > worstLevel->FailureRate()) worstLevel = &l;
    }
    const double rate = worstLevel ? worstLevel->FailureRate() : 0;
    // A rate of exactly 0.30 meets the goal. As the test uses the unrounded rate, 0.304 is shown
    // as "30 %" and yet is not met.
    out += fmt::format(
        "| no level failed more than 30 % of the time with the expected upgrades | highest "
        "failure rate {} (level {}: {} of {} attempts) | {} |\n",
        Percent(rate), worstLevel ? worstLevel->level : 0, worstLevel ? worstLevel->failures : 0,
        worstLevel ? worstLevel->attempts : 0,
        Met(worstLevel != nullptr && rate <= kMostFailureRate));

    // The wall time of the whole simulation.
    const bool full = c.levels >= kGoalLevels && c.runs >= kGoalRuns;
    // The time of the fresh set is stated apart and is not part of the time that the goal
    // compares.
    const std::string wall = fmt::format(
        "{:.1f} s for {} levels × {} runs with upgrades ({} games at once on {} cores; the set "
        "without upgrades took {:.1f} s more)",
        c.wallSeconds, c.levels, c.runs, c.jobs, c.cores, c.freshWallSeconds);
    // A larger simulation than 30 × 20 is judged as well, against the same 60 seconds, which must
    // not be reached. A smaller one gets "not measured" instead of a verdict, since its time says
    // nothing about the full size.
    out += fmt::format("| the whole 30 × 20 simulation under a minute of wall time | {}{} | {} |\n",
                       wall, full ? "" : "; not the full 30 × 20",
                       full ? Met(c.wallSeconds < kMostWallSeconds) : "not measured");
    return out;
}

std::string BalanceReport::Markdown(const std::string& imageFolder) const {
    const Context& c = context_;
    // With the folder "levels" the links read "levels/money.svg"; with an empty one they point
    // beside the Markdown file, without a leading slash that would make them absolute.
    const std::string prefix = imageFolder.empty() ? "" : imageFolder + "/";
    std::string out = "## Bot results\n\n";
    out +=
        "Written by the balance simulator (docs/command-line.md, \"The balance simulator\"), "
        "from the repository root, with:\n\n";
    out += "```\n" + c.command + "\n```\n\n";
    out +=
        "`scripts/levels-report.sh` builds the release program and runs that command for "
        "docs/levels.md.\n\n";
    // The last seed is inclusive: first seed 1 with 20 runs gives "seeds 1 to 20".
    out += fmt::format(
        "The bot plays the first {} levels from a fresh save, {} runs side by side (seeds {} to "
        "{}), each in a process and data folder of its own, retrying a failed level until it is "
        "completed. Runs **with upgrades** buy them as the bot profile says (`upgrades` in "
        "`content/bot.json`: the cheapest card the money can pay, on the start screen before "
        "each level) and claim every second completed level with an advert (`advert`); runs "
        "**from a fresh save** play the same seeds and buy nothing, so every level is played "
        "with a fresh save's upgrades. Times are game seconds of play, from the start to the "
        "result; money and counts are medians over the runs; \"failed\" counts the attempts "
        "that failed.\n\n",
        c.levels, c.runs, c.firstSeed, c.firstSeed + static_cast<unsigned long long>(c.runs) - 1);
    // This number covers both sets, so it can exceed the runs per set named above.
    if (c.failedRuns > 0) {
        out += fmt::format(
            "**{} run(s) did not complete all levels** within their time limit; their levels "
            "up to that point are counted.\n\n",
            c.failedRuns);
    }
    out += "### Goals\n\n" + Goals() + "\n";
    out += "### With upgrades\n\n" + LevelTable(upgrades_, true) + "\n";
    out += "### From a fresh save (no upgrades bought)\n\n" + LevelTable(fresh_, false) + "\n";
    out += "### Plots\n\n";
    // The three file names are repeated as keys in Plots; renaming one there without changing it
    // here breaks the image link.
    out += "![Money saved and upgrade prices over levels](" + prefix + "money.svg)\n\n";
    out += "![Median level time](" + prefix + "level_time.svg)\n\n";
    out += "![Failure rate per level](" + prefix + "failure_rate.svg)\n";
    return out;
}

// The keys are plain file names without a folder, because the simulator writes the same plots to
// more than one place.
std::map<std::string, std::string> BalanceReport::Plots() const {
    std::map<std::string, std::string> plots;
    const std::vector<double> x = Positions(upgrades_);

    SvgPlot money("Money and upgrade prices (with upgrades, medians)", "level", "money");
    money.SetX(x);
    money.Add({"saved after level", kBlue,
               Column(upgrades_, [](const auto& l) { return l.medianSaved; })});
    money.Add({"earned in level", kGreen,
               Column(upgrades_, [](const auto& l) { return l.medianEarned; })});
    for (size_t u = 0; u < upgrades_.upgrades.size(); ++u) {
        // The price curve is found by the upgrade's index, not its name, so the costs of a level
        // must be in the order of the upgrades. A level with a shorter list gives an empty entry
        // instead of a read past its end.
        money.Add({upgrades_.upgrades[u] + " price", kPriceColours[u % std::size(kPriceColours)],
                   Column(upgrades_,
                          [u](const auto& l) {
                              return u < l.medianCosts.size() ? l.medianCosts[u] : std::nullopt;
                          }),
                   false, true});
    }
    plots["money.svg"] = money.Write();

    SvgPlot time("Median level time", "level", "seconds of play");
    time.SetX(x);
    // The band and the goals table share the same two limits, but the label is literal text and
    // has to be changed along with them.
    time.AddBand(kShortestMedianSeconds, kLongestMedianSeconds, "goal 20–40 s");
    time.Add(
        {"with upgrades", kBlue, Column(upgrades_, [](const auto& l) { return l.medianSeconds; })});
    time.Add({"fresh save", kOrange, Column(fresh_, [](const auto& l) { return l.medianSeconds; }),
              false, true});
    plots["level_time.svg"] = time.Write();

    SvgPlot failures("Failure rate per level (failed attempts)", "level", "failed");
    failures.SetX(x);
    failures.ShowYAsPercent();
    // The limit line is a share, 0.30, like the plotted rates; only the axis labels turn it into
    // percent.
    failures.AddLimit(kMostFailureRate, "goal ≤ 30 %");
    failures.Add(
        {"with upgrades", kBlue,
         Column(upgrades_, [](const auto& l) -> std::optional<double> { return l.FailureRate(); }),
         true});
    failures.Add(
        {"fresh save", kOrange,
         Column(fresh_, [](const auto& l) -> std::optional<double> { return l.FailureRate(); }),
         true});
    plots["failure_rate.svg"] = failures.Write();
    return plots;
}

// Works on text alone and gives the same result when repeated: a second call with the same
// generated part finds the marker and rebuilds an identical document.
std::string BalanceReport::Regenerate(const std::string& existing, const std::string& generated) {
    const size_t at = existing.find(kMarker);
    std::string top;
    if (at == std::string::npos) {
        // The line breaks put the marker in a paragraph of its own: "Notes" becomes "Notes", an
        // empty line, then the marker. An empty text gets no leading blank lines.
        top = existing;
        if (!top.empty() && top.back() != '\n') top += '\n';
        if (!top.empty()) top += '\n';
        top += kMarker;
    } else {
        // The cut is after the first marker, which is itself kept so that the next call finds it;
        // everything behind it is dropped, including edits by hand.
        top = existing.substr(0, at + std::string(kMarker).size());
    }
    return top + "\n\n" + generated;
}

}  // namespace app
