/*
 * Turns a run's trace, one JSON object per line, into a list of level attempts and then into a CSV
 * table. ReadSimulatedRun parses each line and hands it to a Reader, which gathers events into one
 * open attempt until the next "level" event or the end of the trace closes it. Upgrade levels and
 * the money total carry over from one attempt to the next. SimulatedRunCsv writes a row per kept
 * attempt.
 */
#include "app/simulated_run.h"

#include <fmt/core.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// A missing key or a value of another type reads as 0, so an odd event cannot throw.
double Number(const Json& line, const char* key) {
    const auto it = line.find(key);
    return it != line.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string Text(const Json& line, const char* key) {
    const auto it = line.find(key);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Follows the trace line by line, keeping the attempt under way.
class Reader {
  public:
    void See(const Json& line) {
        const std::string ev = Text(line, "ev");
        if (ev == "level") return BeginAttempt(line);
        if (!open_) return;  // before the first set-up: nothing to tell it to
        if (ev == "bot") return SeeBot(line);
        if (ev == "money") return SeeMoney(line);
        if (ev == "count") {
            count_ = static_cast<long long>(Number(line, "value"));
        } else if (ev == "contact") {
            // The first touch of the finish line fixes the count, as last reported by a "count"
            // event; later touches leave it alone.
            if (Text(line, "tag") == "FinishLine" && !now_.finishCount) now_.finishCount = count_;
        } else if (ev == "state") {
            // Only the first entry into Gameplay starts the clock, so leaving and re-entering that
            // state does not restart it. The upgrade levels are fixed here as those the attempt is
            // played with.
            if (Text(line, "to") == "Gameplay" && !playing_) {
                playing_ = true;
                playStart_ = Number(line, "t");
                now_.upgradeLevels = levels_;
            }
        } else if (ev == "result") {
            // The first outcome stands. With play begun at t=12 and a result at t=42.5, the
            // attempt lasts 30.5 s; without any play it lasts 0.
            if (!now_.result.empty()) return;
            now_.result = Text(line, "outcome");
            now_.multiplier = Number(line, "multiplier");
            now_.seconds = playing_ ? Number(line, "t") - playStart_ : 0;
        }
    }

    SimulatedRun Finish() {
        EndAttempt();
        return std::move(run_);
    }
    void Unreadable() { ++run_.unreadableLines; }

  private:
    void BeginAttempt(const Json& line) {
        EndAttempt();
        open_ = true;
        playing_ = false;
        now_ = {};
        // Numbers count attempts begun, including those later dropped: if the second gets no
        // result, the rows are numbered 1 and 3.
        now_.attempt = ++attempts_;
        now_.level = static_cast<int>(Number(line, "external"));
        now_.levelName = Text(line, "template");
        now_.saved = saved_;
        now_.upgradeLevels = levels_;
        now_.costs.assign(run_.upgrades.size(), std::nullopt);
    }

    // Runs at the next "level" event rather than at the result, so money and purchases after the
    // result still belong to the attempt just played.
    void EndAttempt() {
        if (!open_) return;
        open_ = false;
        // Only an attempt that ended tells how the level went.
        if (!now_.result.empty()) run_.attempts.push_back(std::move(now_));
    }

    // The index of an upgrade by its name, added when first met.
    size_t Upgrade(const std::string& name) {
        const auto it = std::find(run_.upgrades.begin(), run_.upgrades.end(), name);
        if (it != run_.upgrades.end()) return static_cast<size_t>(it - run_.upgrades.begin());
        run_.upgrades.push_back(name);
        // One index serves run_.upgrades, levels_ and both lists of the open attempt, so all four
        // must grow together.
        levels_.push_back(1);
        now_.upgradeLevels.push_back(1);
        now_.costs.push_back(std::nullopt);
        return run_.upgrades.size() - 1;
    }

    void SeeBot(const Json& line) {
        const std::string what = Text(line, "what");
        if (what == "shop") {
            const auto costs = line.find("costs");
            if (costs != line.end() && costs->is_object()) {
                for (auto it = costs->begin(); it != costs->end(); ++it) {
                    const size_t i = Upgrade(it.key());
                    if (it->is_number()) now_.costs[i] = it->get<double>();
                }
            }
            const auto affordable = line.find("affordable");
            now_.affordable =
                affordable != line.end() && affordable->is_array() && !affordable->empty();
        } else if (what == "upgrade") {
            const std::string name = Text(line, "name");
            const size_t i = Upgrade(name);
            // An upgrade first met through its purchase is added at 1 and raised to 2 here. Bought
            // once play has begun, it shows in upgradeLevels only from the next attempt on.
            ++levels_[i];
            now_.bought.push_back(name);
            if (!playing_) now_.upgradeLevels = levels_;
        }
    }

    void SeeMoney(const Json& line) {
        const double delta = Number(line, "delta");
        // Spending is kept as a positive sum: a delta of -30 adds 30 to spent. The balance comes
        // from the event's own total.
        if (delta < 0)
            now_.spent -= delta;
        else
            now_.earned += delta;
        saved_ = Number(line, "total");
        now_.saved = saved_;
    }

    SimulatedRun run_;
    SimulatedAttempt now_;
    bool open_ = false;
    bool playing_ = false;
    double playStart_ = 0;
    long long count_ = 0;
    double saved_ = 0;
    int attempts_ = 0;
    std::vector<int> levels_;  // per upgrade, from a fresh save's 1
};

// Quotes a cell only when it holds a comma, quote or newline, doubling inner quotes: a"b becomes
// "a""b".
std::string CsvText(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Join(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : between) + p;
    return out;
}

}  // namespace

double SimulatedRun::Earned() const {
    double sum = 0;
    for (const SimulatedAttempt& a : attempts)
        sum += a.earned;
    return sum;
}

double SimulatedRun::Spent() const {
    double sum = 0;
    for (const SimulatedAttempt& a : attempts)
        sum += a.spent;
    return sum;
}

// The balance is a running total, so the last kept attempt's figure is taken instead of a sum.
double SimulatedRun::Saved() const {
    return attempts.empty() ? 0 : attempts.back().saved;
}

int SimulatedRun::CompletedLevels() const {
    return static_cast<int>(std::count_if(attempts.begin(), attempts.end(),
                                          [](const auto& a) { return a.result == "complete"; }));
}

SimulatedRun ReadSimulatedRun(std::istream& trace) {
    Reader reader;
    std::string text;
    while (std::getline(trace, text)) {
        if (text.empty()) continue;
        // With exceptions turned off, broken JSON comes back as a discarded value. It is counted
        // as unreadable, like valid JSON that is not an object, and reading goes on.
        const Json line = Json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            reader.Unreadable();
            continue;
        }
        reader.See(line);
    }
    return reader.Finish();
}

std::string SimulatedRunCsv(const SimulatedRun& run) {
    // The header and the rows must keep the same order: twelve fixed columns, then a level per
    // upgrade, then a cost per upgrade.
    std::string out =
        "attempt,level,template,result,level_time_s,finish_count,multiplier,money_earned,"
        "money_spent,money_saved,bought,affordable";
    for (const std::string& u : run.upgrades)
        out += "," + CsvText(u + "_level");
    for (const std::string& u : run.upgrades)
        out += "," + CsvText(u + "_cost");
    out += "\n";
    for (const SimulatedAttempt& a : run.attempts) {
        out += fmt::format("{},{},{},{},{:.3f},{},{:g},{:.2f},{:.2f},{:.2f},{},{}", a.attempt,
                           a.level, CsvText(a.levelName), a.result, a.seconds,
                           a.finishCount ? std::to_string(*a.finishCount) : "", a.multiplier,
                           a.earned, a.spent, a.saved, CsvText(Join(a.bought, " ")),
                           a.affordable ? "yes" : "no");
        // Attempts closed before an upgrade was first met have shorter lists, so their cells for
        // it stay empty.
        for (size_t i = 0; i < run.upgrades.size(); ++i)
            out += "," + (i < a.upgradeLevels.size() ? std::to_string(a.upgradeLevels[i]) : "");
        for (size_t i = 0; i < run.upgrades.size(); ++i) {
            const bool known = i < a.costs.size() && a.costs[i].has_value();
            out += "," + (known ? fmt::format("{:g}", *a.costs[i]) : std::string());
        }
        out += "\n";
    }
    return out;
}

}  // namespace app
