// The simulator's reading of a trace, its per-level summary and the report's regeneration, on
// small hand-written traces whose figures can be worked out by hand.
#include "app/simulated_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/balance_report.h"
#include "app/balance_summary.h"
#include "app/svg_plot.h"

namespace {

// Level 1 failed once and then completed; level 2 bought two upgrades on its start screen and
// completed; level 3 was set up and cut off (the run ended), its last line half written.
constexpr const char* kTrace =
    R"({"t":0,"f":0,"ev":"level","external":1,"internal":0,"template":"Level_A"}
{"t":0.5,"f":30,"ev":"bot","what":"shop","costs":{"income":50,"throw":50,"start":null},"affordable":[],"level":0}
{"t":0.6,"f":36,"ev":"state","from":"Idle","to":"Gameplay"}
{"t":1,"f":60,"ev":"count","value":4}
{"t":2,"f":120,"ev":"money","delta":3,"total":3}
{"t":5.6,"f":336,"ev":"result","outcome":"fail","multiplier":0}
{"t":8,"f":480,"ev":"level","external":1,"internal":0,"template":"Level_A"}
{"t":8.5,"f":510,"ev":"state","from":"Idle","to":"Gameplay"}
{"t":9,"f":540,"ev":"count","value":12}
{"t":20,"f":1200,"ev":"contact","tag":"FinishLine","object":"Finish"}
{"t":21,"f":1260,"ev":"count","value":2}
{"t":21.5,"f":1290,"ev":"contact","tag":"FinishLine","object":"Finish"}
{"t":30.5,"f":1830,"ev":"result","outcome":"complete","multiplier":1.4}
{"t":31,"f":1860,"ev":"money","delta":100,"total":103}
{"t":33,"f":1980,"ev":"level","external":2,"internal":1,"template":"Level_B"}
{"t":33.5,"f":2010,"ev":"bot","what":"shop","costs":{"income":50,"throw":60,"start":40},"affordable":["income","throw","start"],"level":2}
{"t":33.5,"f":2010,"ev":"bot","what":"upgrade","name":"start","object":"PostCountButton","cost":40,"level":2}
{"t":33.6,"f":2011,"ev":"money","delta":-40,"total":63}
{"t":33.8,"f":2025,"ev":"bot","what":"upgrade","name":"income","object":"IncomeButton","cost":50,"level":2}
{"t":33.9,"f":2026,"ev":"money","delta":-50,"total":13}
{"t":34,"f":2040,"ev":"state","from":"Idle","to":"Gameplay"}
{"t":60,"f":3600,"ev":"result","outcome":"complete","multiplier":2}
{"t":61,"f":3660,"ev":"money","delta":7.5,"total":20.5}
{"t":63,"f":3780,"ev":"level","external":3,"internal":2,"template":"Level_C"}
{"t":63.5,"f":3810,"ev":"state","from":"Idle","to":"Gameplay"}
{"t":64,"f":3840,"ev":"money","delta":1,"tot)";

// Feeds hand-written text to the reader through a stream, so the tests need no trace file on disk.
app::SimulatedRun Read(const std::string& text) {
    std::istringstream in(text);
    return app::ReadSimulatedRun(in);
}

// Follows one trace from its events to the attempts, then to the run's totals and the CSV. An
// attempt gets into the results only through its result event, which is why level 3, set up and
// started but never decided, must not show up.
TEST(SimulatedRunTest, EveryEndedAttemptWithWhatItTookAndPaid) {
    const app::SimulatedRun run = Read(kTrace);
    // This order is the index order of costs and upgradeLevels below: 0 is income, 1 is throw, 2
    // is start.
    EXPECT_EQ(run.upgrades, (std::vector<std::string>{"income", "throw", "start"}));
    // The one bad line is the last, cut in the middle of a key. It is counted and does not stop
    // the reading.
    EXPECT_EQ(run.unreadableLines, 1);
    ASSERT_EQ(run.attempts.size(), 3u) << "the cut-off attempt at level 3 is left out";

    const app::SimulatedAttempt& failed = run.attempts[0];
    EXPECT_EQ(failed.level, 1);
    EXPECT_EQ(failed.levelName, "Level_A");
    EXPECT_EQ(failed.result, "fail");
    // Play time runs from the change to Gameplay at 0.6 to the result at 5.6, so the time on the
    // start screen is not part of it.
    EXPECT_DOUBLE_EQ(failed.seconds, 5);
    // A count of 4 was traced, but without a contact with the finish line it is no finish count.
    EXPECT_FALSE(failed.finishCount.has_value());
    EXPECT_DOUBLE_EQ(failed.earned, 3);
    EXPECT_FALSE(failed.affordable);
    EXPECT_EQ(failed.costs[0], 50.0);
    EXPECT_FALSE(failed.costs[2].has_value()) << "a label that showed no number";

    const app::SimulatedAttempt& retry = run.attempts[1];
    // Attempts are numbered through the whole run and do not start again at each level: the first
    // try at level 2 is number 3 in the CSV below.
    EXPECT_EQ(retry.attempt, 2);
    // From 8.5 to 30.5. The wait before the claim at 31 does not count.
    EXPECT_DOUBLE_EQ(retry.seconds, 22);
    EXPECT_EQ(retry.finishCount, 12) << "the count at the first crossing of the finish line";
    EXPECT_DOUBLE_EQ(retry.multiplier, 1.4);
    EXPECT_DOUBLE_EQ(retry.earned, 100) << "the claim after the result is the attempt's";
    EXPECT_DOUBLE_EQ(retry.saved, 103);

    const app::SimulatedAttempt& bought = run.attempts[2];
    EXPECT_EQ(bought.level, 2);
    EXPECT_EQ(bought.bought, (std::vector<std::string>{"start", "income"}));
    // 40 for start and 50 for income, taken from the negative money events on the start screen.
    // They stay out of earned, which is the 7.5 claimed after the result.
    EXPECT_DOUBLE_EQ(bought.spent, 90);
    EXPECT_DOUBLE_EQ(bought.earned, 7.5);
    // 103 before the shop, less 90 spent, plus 7.5 claimed. Over the run, 3 + 100 + 7.5 earned
    // less 90 spent gives the same 20.5.
    EXPECT_DOUBLE_EQ(bought.saved, 20.5);
    // Each upgrade starts at level 1 and a purchase adds one, so income and start stand at 2 and
    // throw, not bought, stays at 1.
    EXPECT_EQ(bought.upgradeLevels, (std::vector<int>{2, 1, 2})) << "what it was played with";
    EXPECT_TRUE(bought.affordable);
    EXPECT_DOUBLE_EQ(run.attempts[0].saved, 3);

    // The bookkeeping the simulator is checked on: what came in less what went out is what is
    // saved (the cut-off attempt's money is not in any ended attempt).
    EXPECT_DOUBLE_EQ(run.Earned() - run.Spent(), run.Saved());
    // Levels 1 and 2. The failed try at level 1 adds nothing, and level 3 never got a result.
    EXPECT_EQ(run.CompletedLevels(), 2);

    const std::string csv = app::SimulatedRunCsv(run);
    std::istringstream lines(csv);
    std::string header, first, second, third;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    EXPECT_EQ(header,
              "attempt,level,template,result,level_time_s,finish_count,multiplier,money_earned,"
              "money_spent,money_saved,bought,affordable,income_level,throw_level,start_level,"
              "income_cost,throw_cost,start_cost");
    // Missing values are empty cells, not zeros: no finish count, nothing bought, and after the
    // last comma no start cost.
    EXPECT_EQ(first, "1,1,Level_A,fail,5.000,,0,3.00,0.00,3.00,,no,1,1,1,50,50,");
    // The two purchases share one cell, parted by a space because the comma parts the columns. The
    // costs are those the shop showed before buying.
    EXPECT_EQ(third,
              "3,2,Level_B,complete,26.000,,2,7.50,90.00,20.50,start income,yes,2,1,2,50,60,40");
}

// Two runs of the same two levels: the first fails level 1 twice, the second once.
TEST(BalanceSummaryTest, MediansFailureRatesAndStretchesWithoutAnAffordableCard) {
    // These events carry only the fields the figures need: no frame numbers, and no time on the
    // level and money lines.
    std::string one = R"({"ev":"level","external":1,"template":"A"}
{"t":0,"ev":"state","to":"Gameplay"}
{"t":4,"ev":"result","outcome":"fail"}
{"ev":"level","external":1,"template":"A"}
{"t":10,"ev":"state","to":"Gameplay"}
{"t":14,"ev":"result","outcome":"fail"}
{"ev":"level","external":1,"template":"A"}
{"t":20,"ev":"state","to":"Gameplay"}
{"t":50,"ev":"result","outcome":"complete","multiplier":2}
{"ev":"money","delta":10,"total":10}
)";
    std::string two = R"({"ev":"level","external":1,"template":"A"}
{"t":0,"ev":"state","to":"Gameplay"}
{"t":4,"ev":"result","outcome":"fail"}
{"ev":"level","external":1,"template":"A"}
{"t":10,"ev":"state","to":"Gameplay"}
{"t":30,"ev":"result","outcome":"complete","multiplier":3}
{"ev":"money","delta":30,"total":30}
)";
    // Level 2 onward, with a shop that offers a card on levels 2 and 5 only.
    for (int level = 2; level <= 5; ++level) {
        const bool affordable = level == 2 || level == 5;
        // Every level plays from 100 to 125, so the clock does not move on between levels and only
        // the difference within an attempt, 25 seconds, matters. The income cost is ten times the
        // level.
        const std::string lines =
            "{\"ev\":\"level\",\"external\":" + std::to_string(level) +
            ",\"template\":\"B\"}\n"
            "{\"ev\":\"bot\",\"what\":\"shop\",\"costs\":{\"income\":" +
            std::to_string(10 * level) +
            "},\"affordable\":" + (affordable ? "[\"income\"]" : "[]") +
            "}\n{\"t\":100,\"ev\":\"state\",\"to\":\"Gameplay\"}\n"
            "{\"t\":125,\"ev\":\"result\",\"outcome\":\"complete\",\"multiplier\":1}\n";
        one += lines;
        // The second run therefore ends while its stretch without an affordable card is still
        // open, and that stretch must be counted too.
        two += level == 5 ? "" : lines;  // the second run stops before level 5
    }
    const app::BalanceSummary s = app::BalanceSummary::From({Read(one), Read(two)}, 5, 30);
    // Entry i holds level i + 1. The assertion stops the test before the indexes below could run
    // past the end.
    ASSERT_EQ(s.levels.size(), 5u);
    const app::BalanceSummary::Level& first = s.levels[0];
    EXPECT_EQ(first.levelName, "A");
    EXPECT_EQ(first.runs, 2);
    // Three tries in the first run and two in the second, of which 2 + 1 failed: 3 / 5 is the rate
    // of 0.6.
    EXPECT_EQ(first.attempts, 5);
    EXPECT_EQ(first.failures, 3);
    EXPECT_DOUBLE_EQ(first.FailureRate(), 0.6);
    EXPECT_EQ(first.medianSeconds, 25.0) << "the middle of 30 and 20";
    // The failed tries lasted 4 seconds each. A minimum of 20 shows that only completed ones enter
    // the times.
    EXPECT_EQ(first.minSeconds, 20.0);
    EXPECT_EQ(first.maxSeconds, 30.0);
    EXPECT_EQ(first.medianMultiplier, 2.5);
    EXPECT_EQ(first.medianEarned, 20.0);
    // Only the first run reached level 5.
    EXPECT_EQ(s.levels[4].runs, 1);
    EXPECT_EQ(s.levels[3].medianCosts[0], 40.0);
    EXPECT_DOUBLE_EQ(s.levels[1].affordableShare, 1);
    EXPECT_DOUBLE_EQ(s.levels[2].affordableShare, 0);
    // Levels 3 and 4 offered nothing: a stretch of 2 in both runs.
    EXPECT_EQ(s.longestWithoutAffordable, (std::vector<int>{2, 2}));

    // No values give no median, which keeps "no data" apart from a median of 0.
    EXPECT_EQ(app::BalanceSummary::Median({}), std::nullopt);
    EXPECT_EQ(app::BalanceSummary::Median({3, 1, 2}), 2.0);
}

TEST(BalanceReportTest, RegeneratingKeepsEverythingAboveTheMarker) {
    const std::string marker = app::BalanceReport::kMarker;
    struct Case {
        std::string existing;
        std::string expected;
    };
    // An empty report starts straight with the marker, a text without one gets it after a blank
    // line, and with one present all that follows it is replaced while the text before stays byte
    // for byte.
    const Case cases[] = {
        {"", marker + "\n\nNEW"},
        {"# Levels\n\nThe curve.", "# Levels\n\nThe curve.\n\n" + marker + "\n\nNEW"},
        {"# Levels\n" + marker + "\n\nOLD table\nmore", "# Levels\n" + marker + "\n\nNEW"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::BalanceReport::Regenerate(c.existing, "NEW"), c.expected) << c.existing;
}

TEST(SvgPlotTest, AGapSplitsTheLineAndTextIsEscaped) {
    app::SvgPlot plot("Money <&> \"levels\"", "level", "money");
    plot.SetX({1, 2, 3, 4});
    // Values pair with the x positions by index, so the gap is at x = 2: it leaves 1 alone on its
    // left and joins 3 and 4 on its right.
    plot.Add({"saved", "#123456", {1.0, std::nullopt, 3.0, 4.0}});
    plot.AddLimit(5, "goal");
    const std::string svg = plot.Write();
    EXPECT_NE(svg.find("Money &lt;&amp;&gt; &quot;levels&quot;"), std::string::npos);
    size_t polylines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_EQ(polylines, 1u) << "a lone value before the gap makes no line, only its dot";
    size_t dots = 0;
    for (size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1))
        ++dots;
    // One dot for each value present. The limit line adds neither a dot nor a polyline to these
    // counts.
    EXPECT_EQ(dots, 3u);
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);

    // The range divided by 5 gives 20, 0.06 and 1.4 in the first three calls; the last two go up
    // to the round steps 0.1 and 2.
    EXPECT_DOUBLE_EQ(app::SvgPlot::TickStep(0, 100, 5), 20);
    EXPECT_DOUBLE_EQ(app::SvgPlot::TickStep(0, 0.3, 5), 0.1);
    EXPECT_DOUBLE_EQ(app::SvgPlot::TickStep(0, 7, 5), 2);
    EXPECT_DOUBLE_EQ(app::SvgPlot::TickStep(5, 5, 5), 1) << "an empty range";
}

}  // namespace
