#include "backend/headless/run_report.h"

#include <fmt/core.h>

#include "util/number_text.h"

namespace headless {
namespace {

// Event fields are read leniently: a field that is missing or of another type reads as 0 or "",
// since the report must never stop a run.
double Number(const nlohmann::ordered_json& line, const char* key) {
    const auto it = line.find(key);
    return it != line.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string Text(const nlohmann::ordered_json& line, const char* key) {
    const auto it = line.find(key);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Ok(const nlohmann::ordered_json& line) {
    const auto it = line.find("ok");
    return it != line.end() && it->is_boolean() && it->get<bool>();
}

// Money and multipliers are floats in the game; written with the float's digits (1.6, not
// 1.600000023841858).
std::string Amount(double value) {
    return util::GeneralText(static_cast<float>(value));
}

std::string Signed(double value) {
    return (value >= 0 ? "+" : "") + Amount(value);
}

std::string Saves(int saves, int failed) {
    std::string text = fmt::format("{} save{}", saves, saves == 1 ? "" : "s");
    if (failed > 0) text += fmt::format(" ({} failed)", failed);
    return text;
}

std::string Money(double gained, double total, bool known) {
    std::string text = "money " + Signed(gained);
    if (known) text += " (total " + Amount(total) + ")";
    return text;
}

}  // namespace

RunReport::RunReport(LevelListener onLevel)
    : onLevel_(std::move(onLevel)),
      listening_([this](const nlohmann::ordered_json& line) { See(line); }) {}

void RunReport::Finish() {
    CloseLevel();
}

void RunReport::See(const nlohmann::ordered_json& line) {
    const std::string& ev = line["ev"].get_ref<const std::string&>();
    if (ev == "level") {
        CloseLevel();
        level_ = LevelReport();
        level_.number = static_cast<long long>(Number(line, "external"));
        level_.levelName = Text(line, "template");
        level_.moneyTotal = totals_.moneyTotal;
        level_.moneyKnown = totals_.moneyKnown;
        levelOpen_ = true;
        ++totals_.levels;
    } else if (ev == "result") {
        SetOutcome(Text(line, "outcome"));
        level_.multiplier = Number(line, "multiplier");
        level_.multiplierKnown = true;
    } else if (ev == "state") {
        // A level can also end without the runner's result, by a call to the game controller
        // (a script does that); its state change still tells how it ended.
        const std::string to = Text(line, "to");
        if (to == "Completed") SetOutcome("complete");
        if (to == "Failed") SetOutcome("fail");
    } else if (ev == "money") {
        // Once a saved total has been told, the gain is the total's change: the game adds its
        // payments in float, so the deltas' sum drifts from what was saved (thirty coins of 100/30
        // sum to 99.999985 where the save holds 100).
        const auto told = line.find("total");
        const bool hasTotal = told != line.end() && told->is_number();
        const double delta = hasTotal && lastToldTotal_ ? Number(line, "total") - *lastToldTotal_
                                                        : Number(line, "delta");
        if (hasTotal) lastToldTotal_ = Number(line, "total");
        totals_.moneyGained += delta;
        totals_.moneyTotal = Number(line, "total");
        totals_.moneyKnown = true;
        level_.moneyGained += delta;
        level_.moneyTotal = totals_.moneyTotal;
        level_.moneyKnown = true;
    } else if (ev == "save") {
        const bool ok = Ok(line);
        ++totals_.saves;
        ++level_.saves;
        if (!ok) ++totals_.failedSaves;
        if (!ok) ++level_.failedSaves;
    } else if (ev == "load") {
        ++totals_.loads;
        if (!Ok(line)) ++totals_.failedLoads;
    }
}

void RunReport::SetOutcome(const std::string& outcome) {
    if (!level_.outcome.empty() || outcome.empty()) return;
    level_.outcome = outcome;
    if (outcome == "complete") ++totals_.completed;
    if (outcome == "fail") ++totals_.failed;
}

void RunReport::CloseLevel() {
    if (!levelOpen_) return;
    levelOpen_ = false;
    if (onLevel_) onLevel_(level_);
    level_ = LevelReport();
}

std::string LevelLine(const LevelReport& level) {
    std::string result = "not finished";
    if (level.outcome == "complete") {
        result = "completed";
        if (level.multiplierKnown) result += " x" + Amount(level.multiplier);
    }
    if (level.outcome == "fail") result = "failed";
    return fmt::format("level {:<3} {:<20} {:<15} {:<24} {}", level.number, level.levelName, result,
                       Money(level.moneyGained, level.moneyTotal, level.moneyKnown),
                       Saves(level.saves, level.failedSaves));
}

std::string TotalsLine(const RunTotals& totals) {
    const std::string levels =
        totals.levels == 0
            ? std::string("no level was set up")
            : fmt::format("{} level{}: {} completed, {} failed", totals.levels,
                          totals.levels == 1 ? "" : "s", totals.completed, totals.failed);
    std::string loads = fmt::format("{} load{}", totals.loads, totals.loads == 1 ? "" : "s");
    if (totals.failedLoads > 0) loads += fmt::format(" ({} failed)", totals.failedLoads);
    return fmt::format("{}; {}; {}, {}", levels,
                       Money(totals.moneyGained, totals.moneyTotal, totals.moneyKnown),
                       Saves(totals.saves, totals.failedSaves), loads);
}

}  // namespace headless
