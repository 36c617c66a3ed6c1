/*
 * Checks that Vibrator does nothing unless the platform is Android, and that there it traces one
 * event for each accepted call. The tests set the platform kind by hand and read the result from
 * the trace and the log. The kind is global, so the fixture puts the old one back.
 */
#include "audio/vibrator.h"

#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/engine_fixture.h"
#include "host/platform/platform.h"
#include "ui/name_types.h"

namespace {

class VibratorTest : public testing_support::EngineTest {
  protected:
    VibratorTest() { RegisterNameTypes(); }
    ~VibratorTest() override { host::Platform::Current().SetKind(previous); }

    // Its initializer runs before the test body, so it holds the kind from before the test changed
    // it.
    host::PlatformKind previous = host::Platform::Current().Kind();
};

TEST_F(VibratorTest, FirstCreatedIsTheInstance) {
    auto* first = Make("a")->AddComponent<Vibrator>();
    Make("b")->AddComponent<Vibrator>();
    EXPECT_EQ(Vibrator::Instance.get(), first);
}

TEST_F(VibratorTest, DoesNothingOffAndroid) {
    auto* v = Make("v")->AddComponent<Vibrator>();
    for (auto kind : {host::PlatformKind::Desktop, host::PlatformKind::IOS}) {
        host::Platform::Current().SetKind(kind);
        // New captures for each platform keep the counts of one round out of the next.
        host::TraceCapture trace;
        host::LogCapture log;
        v->Vibrate({100, 128});
        v->Vibrate({0, 999});  // not even bad values are looked at
        EXPECT_EQ(trace.Count("haptic"), 0);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(v->getSDKInt(), -1);
    }
}

TEST_F(VibratorTest, OnAndroidEveryCallRecordsOneVibration) {
    host::Platform::Current().SetKind(host::PlatformKind::Android);
    auto* v = Make("v")->AddComponent<Vibrator>();
    host::TraceCapture trace;
    v->Vibrate({40, 200});
    v->Vibrate({40, 200});
    // The duration does not fit in 32 bits, so it must be carried in a wider type all the way to
    // the trace. An amplitude of -1 is accepted, although other negative values are not.
    v->Vibrate({5000000000LL, -1});
    const auto events = trace.Named("haptic");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["type"], Vibrator::kTraceType);
    EXPECT_EQ(events[1]["duration"], 40);
    EXPECT_EQ(events[1]["amplitude"], 200);
    EXPECT_EQ(events[2]["duration"], 5000000000LL);
    EXPECT_EQ(events[2]["amplitude"], -1);
}

TEST_F(VibratorTest, OnAndroidValuesTheSystemRefusesAreWarnedAndSkipped) {
    host::Platform::Current().SetKind(host::PlatformKind::Android);
    auto* v = Make("v")->AddComponent<Vibrator>();
    // Zero and negative durations are refused, and so are amplitudes just outside what is
    // accepted: 0, 256 and -2.
    const VibrationValues bad[] = {{0, 100}, {-5, 100}, {30, 0}, {30, 256}, {30, -2}};
    for (const auto& values : bad) {
        host::TraceCapture trace;
        host::LogCapture log;
        v->Vibrate(values);
        EXPECT_EQ(trace.Count("haptic"), 0);
        // Exactly one warning per refused call, which is why the captures are made inside the
        // loop.
        EXPECT_EQ(log.Count(host::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("Vibrator")) << values.duration << " " << values.amplitude;
    }
}

}  // namespace
