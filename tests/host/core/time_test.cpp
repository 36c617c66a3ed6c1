#include "host/core/time.h"

#include <gtest/gtest.h>

#include "host/core/routine.h"
#include "host/core/scene.h"
#include "host/engine_fixture.h"
#include "host/tween/tweens.h"

namespace {

int FixedSteps(host::Clock& clock, double realDelta) {
    clock.BeginFrame(realDelta);
    int n = 0;
    while (clock.NextFixedStep())
        ++n;
    clock.EndFixedSteps();
    return n;
}

TEST(ClockTest, ScalesGameTimeAndKeepsRealTime) {
    host::Clock clock;
    clock.SetTimeScale(0.5);
    clock.BeginFrame(0.1);
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.05);
    EXPECT_DOUBLE_EQ(clock.unscaledDeltaTime(), 0.1);
    clock.SetTimeScale(0);
    clock.BeginFrame(0.1);
    EXPECT_DOUBLE_EQ(clock.time(), 0.05);
    EXPECT_NEAR(clock.unscaledTime(), 0.2, 1e-12);
    EXPECT_EQ(clock.frameCount(), 2);
}

TEST(ClockTest, CapsOneFramesDeltaAndRunsOwedFixedSteps) {
    host::Clock clock;
    EXPECT_EQ(FixedSteps(clock, 1.0 / 60), 0);
    EXPECT_EQ(FixedSteps(clock, 1.0 / 60), 1);  // 0.0333 s: one step of 0.02
    EXPECT_EQ(FixedSteps(clock, 0.02), 1);
    // A hitch of 5 s is capped to a third of a second: 16 or 17 steps, not 250.
    const int steps = FixedSteps(clock, 5.0);
    EXPECT_GE(steps, 16);
    EXPECT_LE(steps, 17);
    EXPECT_NEAR(clock.deltaTime(), 1.0 / 3.0, 1e-9);
    clock.SetTimeScale(0);
    EXPECT_EQ(FixedSteps(clock, 1.0), 0);
}

TEST(ClockTest, DeltaTimeInsideAFixedStepIsTheFixedStep) {
    host::Clock clock;
    clock.SetFixedDeltaTime(0.01);
    clock.BeginFrame(0.05);
    ASSERT_TRUE(clock.NextFixedStep());
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.01);
    EXPECT_DOUBLE_EQ(clock.time(), 0.01);
    while (clock.NextFixedStep()) {
    }
    clock.EndFixedSteps();
    EXPECT_DOUBLE_EQ(clock.deltaTime(), 0.05);
}

// Starts one of each kind of wait at once and notes the frame in which each ends.
class WaitProbe : public host::Component {
  public:
    long long start = 0;  // the frame (or the frame before the moment) the waits began in
    long long gameWait = 0;
    long long realWait = 0;
    long long invoked = 0;
    long long tweenStarted = 0;
    float beginInUpdate = -1;  // when set, Update begins waits of this length

    void Begin(float seconds) {
        start = host::Time::frameCount();
        StartRoutine(WaitGame(seconds));
        StartRoutine(WaitReal(seconds));
        Invoke("Ping", seconds);
        host::SceneObject* v = gameObject().scene().CreateObject("victim");
        victim = v;
        gameObject().scene().Destroy(*v, seconds);
        host::Tweens::Current()
            .ToFloat(
                gameObject(),
                [this] {
                    if (tweenStarted == 0) tweenStarted = host::Time::frameCount();
                    return 0.0f;
                },
                [](float) {}, 1, 1)
            .SetDelay(seconds);
    }
    void Update() override {
        if (beginInUpdate >= 0) Begin(std::exchange(beginInUpdate, -1.0f));
    }
    host::Routine WaitGame(float seconds) {
        co_await host::Seconds(seconds);
        gameWait = host::Time::frameCount();
    }
    host::Routine WaitReal(float seconds) {
        co_await host::RealSeconds(seconds);
        realWait = host::Time::frameCount();
    }
    void Ping() { invoked = host::Time::frameCount(); }

    static void Describe(host::TypeBuilder<WaitProbe>& t) { t.Operation("Ping", &WaitProbe::Ping); }

    host::Ref<host::SceneObject> victim;  // destroyed with a delay
};

class DueTest : public testing_support::EngineTest {
  protected:
    DueTest() { host::Registry::Global().Register<WaitProbe>("WaitProbe", &WaitProbe::Describe); }
};

// Waits as game code gives them (single precision), and the frame after their start in which
// each is over: the first whose clock has reached start + wait, never the one before. The waits
// begin between two frames and, again, inside a frame (in Update).
TEST_F(DueTest, EveryKindOfWaitEndsOnTheFirstFrameThatReachesItsEnd) {
    struct Case {
        float seconds;
        int frames60;
        int frames30;
    };
    const Case cases[] = {
        {0.1f, 6, 3},   {0.5f, 30, 15},     {1 / 60.0f, 1, 1}, {1 / 30.0f, 2, 1}, {0.05f, 3, 2},
        {0.125f, 8, 4}, {1 / 3.0f, 20, 10}, {0.2f, 12, 6},     {1.0f, 60, 30},    {2.5f, 150, 75},
    };
    for (const int hz : {60, 30}) {
        for (const bool inFrame : {false, true}) {
            for (const Case& c : cases) {
                const double dt = 1.0 / hz;
                const int expected = hz == 60 ? c.frames60 : c.frames30;
                Frames(7, dt);  // a clock that has summed a few frames already
                auto* probe = Make("probe")->AddComponent<WaitProbe>();
                if (inFrame) {
                    probe->beginInUpdate = c.seconds;
                } else {
                    probe->Begin(c.seconds);
                }
                long long destroyed = 0;
                for (int i = 0; i < expected + 3; ++i) {
                    Frames(1, dt);
                    if (destroyed == 0 && probe->start > 0 && !probe->victim) {
                        destroyed = engine.clock().frameCount();
                    }
                }
                const std::string label =
                    std::to_string(c.seconds) + " s at " + std::to_string(hz) + " Hz" +
                    (inFrame ? ", begun in Update" : ", begun between frames");
                EXPECT_EQ(probe->gameWait - probe->start, expected)
                    << "game-time routine, " << label;
                EXPECT_EQ(probe->realWait - probe->start, expected)
                    << "real-time routine, " << label;
                EXPECT_EQ(probe->invoked - probe->start, expected) << "Invoke, " << label;
                EXPECT_EQ(destroyed - probe->start, expected) << "delayed Destroy, " << label;
                EXPECT_EQ(probe->tweenStarted - probe->start, expected) << "tween delay, " << label;
                scene().DestroyImmediate(probe->gameObject());
            }
        }
    }
}

}  // namespace
