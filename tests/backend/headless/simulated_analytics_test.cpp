/*
 * Sends three progression events to the headless analytics and checks that they are kept in call
 * order and also traced under the name analytics.
 */
#include "backend/headless/simulated_analytics.h"

#include <gtest/gtest.h>

#include "host/core/trace.h"

namespace {

using host::ProgressionStatus;

TEST(SimulatedAnalytics, RecordsAndTracesEachProgressionEvent) {
    host::TraceCapture trace;
    headless::SimulatedAnalytics analytics;
    analytics.Initialize();
    analytics.ProgressionEvent(ProgressionStatus::Start, "7");
    analytics.ProgressionEvent(ProgressionStatus::Complete, "7");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "8");

    EXPECT_EQ(analytics.initializeCount(), 1);
    // An assertion that stops the test, as the lines below index into the list.
    ASSERT_EQ(analytics.events().size(), 3u);
    EXPECT_EQ(analytics.events()[2].status, ProgressionStatus::Fail);
    EXPECT_EQ(analytics.events()[2].text, "8");

    const auto events = trace.Named("analytics");
    ASSERT_EQ(events.size(), 3u);
    const char* statuses[] = {"start", "complete", "fail"};
    const char* levels[] = {"7", "7", "8"};
    for (int i = 0; i < 3; ++i) {
        nlohmann::ordered_json fields = events[i];
        // With these keys gone the comparison is exact, so an additional field in the trace event
        // would fail it.
        for (const char* key : {"t", "f", "ev"})
            fields.erase(key);
        EXPECT_EQ(fields, (nlohmann::ordered_json{{"status", statuses[i]}, {"level", levels[i]}}));
    }
}

}  // namespace
