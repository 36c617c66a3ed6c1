// The balance simulator (viralrush --simulate): the bot plays the first levels of the game from
// fresh saves, many seeds side by side, each game a child process of this program with a data
// folder and trace of its own (the game's singletons allow one engine per process). It plays
// two sets of the same seeds: with the upgrades the bot profile buys, and with a fresh save's
// upgrades (its rule set to none). From the traces it writes a CSV per run, a summary, plots
// and, when asked, the generated part of a Markdown report (docs/levels.md).
#pragma once

#include <filesystem>
#include <string>

namespace app {

struct SimulationOptions {
    std::filesystem::path program;  // the viralrush to start
    std::string content = "content";
    std::string botProfile;  // empty: CONTENT/bot.json
    int levels = 30;
    int runs = 20;
    int jobs = 0;  // games at once; 0: one per core
    unsigned long long firstSeed = 1;
    std::filesystem::path out;
    std::filesystem::path report;  // empty: none
    std::string command;           // the command line, as the report quotes it
};

class BalanceSimulator {
  public:
    explicit BalanceSimulator(SimulationOptions options);

    // Plays both sets and writes everything into the out folder:
    //   upgrades/run-NN/ and fresh/run-NN/   each game's data folder (data/), trace.jsonl,
    //                                        output.txt and errors.txt; replaced on every run
    //   upgrades/run-NN.csv, fresh/run-NN.csv one row per attempt at a level
    //   fresh/bot.json                       the profile of the set without upgrades
    //   summary.csv, summary.md              per level and set; the goals
    //   money.svg, level_time.svg, failure_rate.svg
    // 0 when every game completed its levels; 1 when some did not (the tables still count what
    // they played; errors.txt of each says why) or the report could not be written; 2 when the
    // out folder cannot be written or no game could start.
    int Run();

  private:
    SimulationOptions options_;
};

}  // namespace app
