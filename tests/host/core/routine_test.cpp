/*
 * Checks coroutines started on a component: when each kind of wait resumes, what ends a routine
 * early, and how repeated waits keep time. Walker passes through one wait of each kind and logs
 * its progress, with a counter that shows whether its coroutine frame was freed. Ticker records
 * the frame number of every turn, so that plain and scheduled waits can be compared. Frames moves
 * the clock on by fixed steps, which makes the expected frame numbers exact.
 */
#include "host/core/routine.h"

#include "host/engine_fixture.h"

namespace {

using testing_support::EngineTest;

// Steps through the waits and writes what it reached; `alive` counts frames not yet freed.
class Walker : public host::Component {
  public:
    std::vector<std::string> seen;
    // Must be set before the body of Steps runs, since its guard counts through this pointer.
    int* alive = nullptr;
    // Lives in the coroutine frame, so its destructor runs both when the body ends and when a
    // suspended frame is destroyed.
    struct Guard {
        int* counter;
        explicit Guard(int* c) : counter(c) { ++*counter; }
        ~Guard() { --*counter; }
    };

    // The last entry in seen tells which wait the routine is held at.
    host::Routine Steps() {
        Guard g(alive);
        seen.push_back("start");
        co_await host::NextFrame();
        seen.push_back("frame " + std::to_string(host::Time::frameCount()));
        co_await host::Seconds(0.5);
        seen.push_back("game");
        co_await host::RealSeconds(0.25);
        seen.push_back("real");
        co_await host::EndOfFrame();
        seen.push_back("end of frame");
        co_await host::Until([this] { return flag; });
        seen.push_back("condition");
    }
    bool flag = false;
};

class RoutineTest : public EngineTest {
  protected:
    Walker* MakeWalker() {
        auto* w = Make("w")->AddComponent<Walker>();
        w->alive = &alive;
        return w;
    }
    int alive = 0;
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenFollowsEachWait) {
    Walker* w = MakeWalker();
    w->StartRoutine(w->Steps());
    EXPECT_EQ(w->seen, (std::vector<std::string>{"start"}));
    Frames(1);
    EXPECT_EQ(w->seen.back(), "frame 1");
    Frames(29);  // 0.483 s of game time since the wait began
    EXPECT_EQ(w->seen.back(), "frame 1");
    Frames(2);
    EXPECT_EQ(w->seen.back(), "game");
    // Real time runs on while game time is stopped.
    engine.clock().SetTimeScale(0);
    // The real-time wait of 0.25 s takes 15 frames, so 16 leave one to spare.
    Frames(16);
    // The end-of-frame wait resumes in the frame it began.
    ASSERT_GE(w->seen.size(), 2u);
    EXPECT_EQ(w->seen[w->seen.size() - 2], "real");
    EXPECT_EQ(w->seen.back(), "end of frame");
    // The flag is still false, so the routine stays at its last wait.
    Frames(3);
    EXPECT_EQ(w->seen.back(), "end of frame");
    w->flag = true;
    Frames(1);
    EXPECT_EQ(w->seen.back(), "condition");
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(engine.routines().count(), 0);
}

TEST_F(RoutineTest, GameTimeWaitFreezesAtTimeScaleZero) {
    Walker* w = MakeWalker();
    w->StartRoutine(w->Steps());
    Frames(1);
    engine.clock().SetTimeScale(0);
    // Two seconds of frames, four times the 0.5 s wait, must not bring it any nearer its end.
    Frames(120);
    EXPECT_EQ(w->seen.back(), "frame 1");
}

TEST_F(RoutineTest, StopsAndNeverResumesAfterDeactivationStopOrDestruction) {
    // Lambdas without captures convert to plain function pointers, so each action takes the same
    // three arguments and uses what it needs.
    struct Case {
        const char* what;
        void (*act)(Walker&, host::RoutineHandle, host::Scene&);
    } cases[] = {
        {"deactivate",
         [](Walker& w, host::RoutineHandle, host::Scene&) { w.gameObject().SetActive(false); }},
        {"stop one", [](Walker& w, host::RoutineHandle h, host::Scene&) { w.StopRoutine(h); }},
        {"stop all", [](Walker& w, host::RoutineHandle, host::Scene&) { w.StopAllRoutines(); }},
        {"destroy",
         [](Walker& w, host::RoutineHandle, host::Scene& s) { s.Destroy(w.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Walker* w = MakeWalker();
        const host::Ref<Walker> ref(w);
        const host::RoutineHandle h = w->StartRoutine(w->Steps());
        ASSERT_TRUE(h);
        EXPECT_EQ(alive, 1);
        c.act(*w, h, scene());
        // Deferred destruction needs a frame to end, and the second frame would show a routine
        // that wrongly resumed.
        Frames(2);
        EXPECT_EQ(alive, 0);  // the frame and its locals were freed
        // After the "destroy" case w points to a freed component, so it may only be used while ref
        // still holds.
        if (ref) {
            EXPECT_EQ(w->seen.size(), 1u);
            scene().DestroyImmediate(w->gameObject());
        }
    }
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
    Walker* w = MakeWalker();
    w->StartRoutine(w->Steps());
    // Unlike deactivating the object, this must not stop the routine.
    w->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(w->seen.back(), "frame 1");
}

// Notes the frame of every turn of a loop of waits.
class Ticker : public host::Component {
  public:
    std::vector<long long> ticks;
    // Never returns, so it ends only when stopped from outside. The tick is noted before the wait,
    // which makes the first turn fall on the starting frame.
    host::Routine Loop(float seconds, bool onSchedule) {
        while (true) {
            ticks.push_back(host::Time::frameCount());
            if (onSchedule) {
                co_await host::SecondsOnSchedule(seconds);
            } else {
                co_await host::Seconds(seconds);
            }
        }
    }
    // Puts a different wait between two scheduled ones, to show that the second does not count
    // from the first one's due time.
    host::Routine AfterANextFrame(float seconds) {
        co_await host::SecondsOnSchedule(seconds);
        ticks.push_back(host::Time::frameCount());
        co_await host::NextFrame();
        co_await host::SecondsOnSchedule(seconds);
        ticks.push_back(host::Time::frameCount());
    }
};

TEST_F(RoutineTest, ScheduledWaitsKeepTheirRateWherePlainWaitsRoundEachUpToAFrame) {
    struct Case {
        float seconds;
        bool onSchedule;
        int hz;
        size_t turnsIn10s;
    };
    // At 60 Hz, 0.125 s is 7.5 frames. A plain wait takes 8 each time, giving 600 / 8 = 75 turns,
    // while a scheduled one alternates between 8 and 7 and reaches 80. At 30 Hz, 3.75 frames round
    // up to 4, again 75. For 0.3 s the turns fall on frames 0, 18, ... 594, which makes 34.
    const Case cases[] = {
        {0.125f, true, 60, 80},  {0.125f, false, 60, 75}, {0.125f, true, 30, 80},
        {0.125f, false, 30, 75}, {0.1f, true, 60, 100},   {0.3f, true, 60, 34},
    };
    for (const Case& c : cases) {
        auto* t = Make("ticker")->AddComponent<Ticker>();
        t->StartRoutine(t->Loop(c.seconds, c.onSchedule));
        // One frame short of 10 s, so a turn due at exactly 10 s is not counted on top of the one
        // at 0.
        Frames(10 * c.hz - 1, 1.0 / c.hz);
        EXPECT_EQ(t->ticks.size(), c.turnsIn10s)
            << c.seconds << (c.onSchedule ? " on schedule" : "") << " at " << c.hz << " Hz";
        // Ends the endless loop before the next case starts its own.
        scene().DestroyImmediate(t->gameObject());
    }
}

TEST_F(RoutineTest, AScheduledWaitCountsFromNowAfterALongFrameOrAnotherKindOfWait) {
    auto* t = Make("ticker")->AddComponent<Ticker>();
    t->StartRoutine(t->Loop(0.1f, true));
    Frames(6);       // turns at frames 0 and 6
    Frames(1, 0.3);  // one long frame, 0.2 s past the due turn: no burst of catch-up turns
    Frames(6);
    // The long frame gives a single turn at 7, and the next 0.1 s (six frames) counts from there,
    // hence 13.
    EXPECT_EQ(t->ticks, (std::vector<long long>{0, 6, 7, 13}));

    auto* u = Make("other")->AddComponent<Ticker>();
    u->StartRoutine(u->AfterANextFrame(0.125f));
    Frames(20);
    // Due at 7.5 frames, so it comes at frame 8; after the next-frame wait (frame 9) the second
    // wait counts from there, not from 0.125 s.
    ASSERT_EQ(u->ticks.size(), 2u);
    // The second ticker started at frame 13, so that is taken off.
    EXPECT_EQ(u->ticks[0] - 13, 8);
    EXPECT_EQ(u->ticks[1] - 13, 9 + 8);
}

}  // namespace
