/*
 * Plays the set with upgrades and then the fresh set, each as a batch of child processes, and
 * turns the trace each game leaves into a run record. The records become a CSV per run and two
 * summaries, from which BalanceReport makes the tables and plots. A game that fails is counted and
 * the work goes on, while a profile, folder or result file that cannot be read or written ends Run
 * early. The optional report comes last, so its failure leaves the results in the out folder
 * complete.
 */
#include "app/balance_simulator.h"

#include <fmt/core.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "app/balance_report.h"
#include "app/balance_summary.h"
#include "app/child_processes.h"
#include "app/simulated_run.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool WriteText(const fs::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so an error that appears only then, such as a full disk, is
    // caught by the test below; without it the function could report success too early.
    out.close();
    if (out) return true;
    error = "cannot write " + file.string();
    return false;
}

// Leaves the text untouched when the file cannot be opened, which lets a missing report count as
// empty. An empty file is a success with empty text.
bool ReadText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Names both the folder and the CSV of a run. Numbers start at 1 and are padded to two digits:
// "run-01", but "run-100".
std::string RunName(int run) {
    return fmt::format("run-{:02}", run);
}

// The first line of a file, for a message; empty when there is none.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// One set of runs: its folder, the profile its games play with, what they left behind.
struct Set {
    // Run fills these fields by position, so their order matters. The name also appears in
    // messages and decides the wording of the progress line.
    const char* name;  // "upgrades" or "fresh"
    fs::path folder;
    std::string profile;
    // Run number r is at index r - 1, and failed games have an entry too.
    std::vector<SimulatedRun> runs;
    int failedRuns = 0;
    double wallSeconds = 0;
};

}  // namespace

BalanceSimulator::BalanceSimulator(SimulationOptions options) : options_(std::move(options)) {}

int BalanceSimulator::Run() {
    const SimulationOptions& o = options_;
    const std::string profile =
        o.botProfile.empty() ? (fs::path(o.content) / "bot.json").string() : o.botProfile;
    std::string error;
    std::error_code ec;
    Set upgrades{"upgrades", o.out / "upgrades", profile, {}, 0, 0};
    Set fresh{"fresh", o.out / "fresh", (o.out / "fresh" / "bot.json").string(), {}, 0, 0};
    for (const Set* set : {&upgrades, &fresh}) {
        // A folder that already exists is no error, so an out folder can be used again. The fresh
        // folder must exist before its profile is written into it.
        fs::create_directories(set->folder, ec);
        if (ec) {
            std::fprintf(stderr, "viralrush: cannot make %s: %s\n", set->folder.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }

    // The set without upgrades plays the same profile with its rule set to none.
    std::string text;
    if (!ReadText(profile, text)) {
        std::fprintf(stderr, "viralrush: cannot read the bot profile %s\n", profile.c_str());
        return 2;
    }
    // The last argument turns exceptions off, so broken JSON gives a discarded value that is
    // tested next. The ordered type keeps the keys in the order of the source profile.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "viralrush: the bot profile %s is not a JSON object\n",
                     profile.c_str());
        return 2;
    }
    // Setting a key on a string or a number would throw, so anything but an object is replaced
    // first. An existing object keeps its other settings and changes only its rule.
    if (!doc.contains("upgrades") || !doc["upgrades"].is_object()) doc["upgrades"] = {};
    doc["upgrades"]["rule"] = "none";
    if (!WriteText(fresh.profile, doc.dump(2) + "\n", error)) {
        std::fprintf(stderr, "viralrush: %s\n", error.c_str());
        return 2;
    }

    // The library may report 0 when it cannot tell the number of cores.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Never more games at once than there are runs: with no number asked for, 8 cores and 20 runs
    // give 8, and 64 cores give 20.
    const int jobs = std::min(o.jobs > 0 ? o.jobs : static_cast<int>(cores), o.runs);
    int failedRuns = 0;
    // The sets run one after the other, so they do not compete for cores and each gets a wall time
    // of its own.
    for (Set* set : {&upgrades, &fresh}) {
        // The measured time also covers emptying the run folders and reading the traces.
        const Clock::time_point start = Clock::now();
        std::vector<ChildProcesses::Job> children;
        for (int r = 1; r <= o.runs; ++r) {
            const fs::path folder = set->folder / RunName(r);
            // A fresh save: nothing of an earlier simulation may be left in its data folder.
            fs::remove_all(folder, ec);
            fs::create_directories(folder, ec);
            if (ec) {
                std::fprintf(stderr, "viralrush: cannot make %s: %s\n", folder.c_str(),
                             ec.message().c_str());
                return 2;
            }
            // Run 1 plays the first seed itself. The same run number has the same seed in both
            // sets, so run-07 of one can be compared with run-07 of the other.
            const unsigned long long seed = o.firstSeed + static_cast<unsigned long long>(r - 1);
            // Apart from the folders, the bot profile is the only argument that differs between
            // the sets.
            children.push_back(
                {{o.program.string(), "--headless", "--bot", "--complete", std::to_string(o.levels),
                  "--seed", std::to_string(seed), "--content", o.content, "--data-dir",
                  (folder / "data").string(), "--trace", (folder / "trace.jsonl").string(),
                  "--bot-profile", set->profile},
                 folder / "output.txt",
                 folder / "errors.txt"});
        }
        const std::vector<ChildProcesses::Outcome> outcomes = ChildProcesses::Run(children, jobs);
        int started = 0;
        for (int r = 1; r <= o.runs; ++r) {
            // Matched by index, so outcomes must come in the order in which the jobs were added.
            const ChildProcesses::Outcome& outcome = outcomes[r - 1];
            const fs::path folder = set->folder / RunName(r);
            started += outcome.started;
            if (!outcome.started || outcome.status != 0) {
                ++set->failedRuns;
                // A game that never started has left no error output, so the reason comes from the
                // outcome instead.
                const std::string why =
                    outcome.started ? FirstLine(folder / "errors.txt") : outcome.error;
                std::fprintf(stderr, "viralrush: %s/%s did not complete its levels (exit %d)%s%s\n",
                             set->name, RunName(r).c_str(), outcome.status, why.empty() ? "" : ": ",
                             why.c_str());
            }
            // Read even after a failure, so that the levels played until then count and the run
            // numbers stay in line with the list.
            std::ifstream trace(folder / "trace.jsonl");
            set->runs.push_back(ReadSimulatedRun(trace));
        }
        set->wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Checked per set, so when no game of the first set starts, the second is not tried.
        if (started == 0) {
            std::fprintf(stderr, "viralrush: no game of the simulation could start\n");
            return 2;
        }
        for (int r = 1; r <= o.runs; ++r) {
            const fs::path csv = set->folder / (RunName(r) + ".csv");
            if (!WriteText(csv, SimulatedRunCsv(set->runs[r - 1]), error)) {
                std::fprintf(stderr, "viralrush: %s\n", error.c_str());
                return 2;
            }
        }
        failedRuns += set->failedRuns;
        fmt::print("{}: {} runs of {} levels in {:.1f} s of wall time ({} at once)\n",
                   set->name == std::string("upgrades") ? "with upgrades" : "from a fresh save",
                   o.runs, o.levels, set->wallSeconds, jobs);
        // Shows the line before the long second set starts, even when the output is buffered.
        std::fflush(stdout);
    }

    const int upTo = std::min(o.levels, BalanceReport::kAffordableOverLevels);
    BalanceReport::Context context;
    context.command = o.command;
    context.levels = o.levels;
    context.runs = o.runs;
    context.firstSeed = o.firstSeed;
    context.jobs = jobs;
    context.cores = cores;
    context.wallSeconds = upgrades.wallSeconds;
    context.freshWallSeconds = fresh.wallSeconds;
    context.failedRuns = failedRuns;
    const BalanceReport report(BalanceSummary::From(upgrades.runs, o.levels, upTo),
                               BalanceSummary::From(fresh.runs, o.levels, upTo), context);
    // The chain stops at the first failure, so the message printed below belongs to the file that
    // failed. The empty image folder makes summary.md link to the plots beside it.
    bool written = WriteText(o.out / "summary.csv", report.SummaryCsv(), error) &&
                   WriteText(o.out / "summary.md", report.Markdown(""), error);
    for (const auto& [name, svg] : report.Plots())
        written = written && WriteText(o.out / name, svg, error);
    if (!written) {
        std::fprintf(stderr, "viralrush: %s\n", error.c_str());
        return 2;
    }
    fmt::print("tables and plots in {}\n", o.out.string());

    if (!o.report.empty()) {
        // The plots go beside the report, in a folder named after it (docs/levels.md:
        // docs/levels/).
        const fs::path images = o.report.parent_path() / o.report.stem();
        // Making this folder also makes the one that holds the report, as it lies inside it.
        fs::create_directories(images, ec);
        std::string existing;
        ReadText(o.report, existing);  // a missing report is made
        bool ok = !ec;
        for (const auto& [name, svg] : report.Plots())
            ok = ok && WriteText(images / name, svg, error);
        const std::string markdown =
            BalanceReport::Regenerate(existing, report.Markdown(o.report.stem().string()));
        // Written after the plots and only if all of them succeeded, so a failed plot leaves the
        // old report as it was.
        ok = ok && WriteText(o.report, markdown, error);
        if (!ok) {
            // A folder that could not be made is described by the error code; a failed write has
            // left its message in the error text.
            std::fprintf(stderr, "viralrush: the report %s was not written: %s\n", o.report.c_str(),
                         ec ? ec.message().c_str() : error.c_str());
            return 1;
        }
        fmt::print("report: {} (plots in {})\n", o.report.string(), images.string());
    }
    // A failed game in either set gives 1, even though all tables and plots were written.
    return failedRuns > 0 ? 1 : 0;
}

}  // namespace app
