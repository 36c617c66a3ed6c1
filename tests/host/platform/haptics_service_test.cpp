/*
 * Checks which haptic types reach the simulated backend and which service callers get as one is
 * installed and taken out. The log and trace captures are built before the first Play, so they are
 * in place for everything it writes.
 */
#include "host/platform/haptics_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "backend/headless/simulated_haptics.h"
#include "host/core/log.h"
#include "host/core/trace.h"

namespace {

TEST(HapticsService, PlaysTypesInRangeAndRefusesOthersWithAWarning) {
    host::LogCapture log;
    host::TraceCapture trace;
    headless::SimulatedHaptics haptics;
    for (const int type : {0, 6, -1, 7, 4})
        haptics.Play(type);

    EXPECT_EQ(haptics.played(), (std::vector<int>{0, 6, 4}));
    const auto events = trace.Named("haptic");
    ASSERT_EQ(events.size(), 3u);
    // Index 2 is the third accepted play, type 4. It came after both refusals, so a refusal adds
    // no event and does not block later plays.
    EXPECT_EQ(events[2]["type"], 4);
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("unknown haptic type -1"));
    EXPECT_TRUE(log.Contains("unknown haptic type 7"));
}

TEST(HapticsService, TheInstalledServiceIsCurrentUntilTakenOut) {
    headless::SimulatedHaptics haptics;
    host::HapticsService::SetCurrent(&haptics);
    host::HapticsService::Current().Play(1);
    host::HapticsService::SetCurrent(nullptr);
    host::HapticsService::Current().Play(2);  // the silent stand-in
    EXPECT_EQ(haptics.played(), std::vector<int>{1});
}

}  // namespace
