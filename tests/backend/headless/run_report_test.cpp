#include "backend/headless/run_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/trace.h"

namespace {

using headless::LevelReport;
using headless::RunReport;
using host::Trace;

void Level(int number, const char* name) {
    Trace::Current().Emit("level",
                          {{"external", number}, {"internal", number - 1}, {"template", name}});
}
void Save(bool ok) {
    Trace::Current().Emit("save",
                          ok ? nlohmann::ordered_json{{"ok", true}}
                             : nlohmann::ordered_json{{"ok", false}, {"error", "disk full"}});
}
void Money(double delta, double total) {
    Trace::Current().Emit("money", {{"delta", delta}, {"total", total}});
}
void Result(const char* outcome, float multiplier) {
    Trace::Current().Emit("result", {{"outcome", outcome}, {"multiplier", multiplier}});
}
void State(const char* from, const char* to) {
    Trace::Current().Emit("state", {{"from", from}, {"to", to}});
}

// The order a played game emits them in: a save and a load as the scene loads, then per level
// its set-up, the periodic saves and payments, the result and the save of the move on.
TEST(RunReportTest, TellsEachLevelOnceTheGameHasMovedPastItAndTotalsTheRun) {
    std::vector<LevelReport> told;
    RunReport report([&](const LevelReport& l) { told.push_back(l); });
    Save(true);
    Trace::Current().Emit("load", {{"ok", true}});
    Level(1, "Level_1_TestRun");
    State("Idle", "Gameplay");
    Save(true);
    Result("complete", 1.6f);
    State("Gameplay", "Completed");
    Save(true);
    EXPECT_TRUE(told.empty());  // still the level being left
    Trace::Current().Emit("load", {{"ok", true}});
    Level(2, "Level_2_TrackTour");
    ASSERT_EQ(told.size(), 1u);
    Money(1, 1);
    Money(2.5, 3.5);
    Save(false);
    Result("fail", 0);
    State("Gameplay", "Failed");
    // Ended by a call to the game controller: no result, only the state change.
    Level(2, "Level_2_TrackTour");
    State("Gameplay", "Completed");
    Level(3, "Level_3_FirstSteps");
    Money(-1, 2.5);
    report.Finish();
    report.Finish();  // nothing left to tell

    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[0].number, 1);
    EXPECT_EQ(told[0].levelName, "Level_1_TestRun");
    EXPECT_EQ(told[0].outcome, "complete");
    EXPECT_EQ(told[0].saves, 2);
    EXPECT_FALSE(told[0].moneyKnown);
    EXPECT_EQ(headless::LevelLine(told[0]),
              "level 1   Level_1_TestRun      completed x1.6  money +0                 2 saves");
    EXPECT_EQ(headless::LevelLine(told[1]),
              "level 2   Level_2_TrackTour    failed          money +3.5 (total 3.5)   1 save (1 "
              "failed)");
    EXPECT_EQ(headless::LevelLine(told[2]),
              "level 2   Level_2_TrackTour    completed       money +0 (total 3.5)     0 saves");
    EXPECT_EQ(told[3].outcome, "");
    EXPECT_EQ(headless::LevelLine(told[3]),
              "level 3   Level_3_FirstSteps   not finished    money -1 (total 2.5)     0 saves");

    const headless::RunTotals& t = report.totals();
    EXPECT_EQ(t.levels, 4);
    EXPECT_EQ(t.completed, 2);
    EXPECT_EQ(t.failed, 1);
    EXPECT_EQ(t.saves, 4);
    EXPECT_EQ(t.failedSaves, 1);
    EXPECT_EQ(t.loads, 2);
    EXPECT_EQ(
        headless::TotalsLine(t),
        "4 levels: 2 completed, 1 failed; money +2.5 (total 2.5); 4 saves (1 failed), 2 loads");
    EXPECT_EQ(report.eventCounts().at("level"), 4);
    EXPECT_EQ(report.eventCounts().at("money"), 3);
}

// A level's coins arrive as many small float payments that the game adds to the saved money in
// float; the gains read as the saved money's change, not as the deltas' sum, which drifts from it.
TEST(RunReportTest, GainsFollowTheSavedTotalThroughManySmallPayments) {
    std::vector<LevelReport> told;
    RunReport report([&](const LevelReport& l) { told.push_back(l); });
    Level(1, "Level_1_FirstSteps");
    Money(50, 50);
    Level(2, "Level_2_SideStep");
    float saved = 50;
    const float coin = 100.0f / 30;
    for (int i = 0; i < 30; ++i) {
        saved += coin;
        Money(coin, saved);
    }
    report.Finish();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].moneyGained, static_cast<double>(saved) - 50);
    EXPECT_EQ(report.totals().moneyGained, static_cast<double>(saved));
    EXPECT_EQ(report.totals().moneyTotal, static_cast<double>(saved));
}

// Events from elsewhere may lack fields or carry other types; the report reads them as nothing.
TEST(RunReportTest, OddEventsAreReadLeniently) {
    RunReport report;
    Trace::Current().Emit("level", {{"external", "one"}});
    Trace::Current().Emit("money", {{"delta", nullptr}});
    Trace::Current().Emit("save");
    Trace::Current().Emit("result");
    report.Finish();
    EXPECT_EQ(report.totals().levels, 1);
    EXPECT_EQ(report.totals().failedSaves, 1);
    EXPECT_EQ(headless::TotalsLine(report.totals()),
              "1 level: 0 completed, 0 failed; money +0 (total 0); 1 save (1 failed), 0 loads");
}

}  // namespace
