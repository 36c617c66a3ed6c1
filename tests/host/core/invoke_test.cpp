/*
 * Checks calls scheduled by operation name: one-off, repeating, cancelled, of unknown name, and
 * with a destroyed target. Time passes only through Frames, at 1/60 s a frame unless told
 * otherwise, and Pings empties the journal, so each count covers the frames since the previous
 * one.
 */
#include "host/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using testing_support::Recorder;
using Lines = std::vector<std::string>;

class InvokeTest : public EngineTest {
  protected:
    Recorder* recorder() {
        auto* r = Make("o")->AddComponent<Recorder>();
        TakeJournal();
        return r;
    }
    int Pings() {
        int n = 0;
        for (const std::string& line : TakeJournal())
            n += line == "o.R:Ping" ? 1 : 0;
        return n;
    }
};

TEST_F(InvokeTest, CallsTheNamedOperationOnceItsGameTimeHasCome) {
    Recorder* r = recorder();
    r->Invoke("Ping", 0.1f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    Frames(5);  // 0.083 s
    EXPECT_EQ(Pings(), 0);
    // Seven frames make 0.117 s, just past the 0.1 s delay.
    Frames(2);
    EXPECT_EQ(Pings(), 1);
    EXPECT_FALSE(r->IsInvoking("Ping"));
}

TEST_F(InvokeTest, CancelAndTimeScaleAndRepeat) {
    Recorder* r = recorder();
    r->Invoke("Ping", 0.1f);
    r->CancelInvoke("Ping");
    Frames(10);
    EXPECT_EQ(Pings(), 0);

    engine.clock().SetTimeScale(0);
    r->Invoke("Ping", 0.1f);
    Frames(30);
    EXPECT_EQ(Pings(), 0);
    engine.clock().SetTimeScale(1);
    // The 30 frames at scale 0 used up none of the delay, so the full seven frames are needed
    // again.
    Frames(7);
    EXPECT_EQ(Pings(), 1);

    r->InvokeRepeating("Ping", 0, 0.5f);
    Frames(60);  // at 0, 0.5 and 1.0 s
    EXPECT_EQ(Pings(), 3);
    r->CancelInvoke();
    Frames(60);
    EXPECT_EQ(Pings(), 0);
}

TEST_F(InvokeTest, UnknownNameIsReportedAndDestroyedTargetDropsOut) {
    Recorder* r = recorder();
    {
        host::LogCapture log;
        r->Invoke("NoSuchThing", 0);
        EXPECT_TRUE(log.Contains("NoSuchThing"));
        EXPECT_FALSE(r->IsInvoking("NoSuchThing"));
    }
    r->Invoke("Ping", 0.05f);
    // Destruction falls at the end of the next frame, before the 0.05 s (three frames) are up, so
    // the pending call must be dropped.
    scene().Destroy(r->gameObject());
    Frames(10);
    EXPECT_EQ(Pings(), 0);
    EXPECT_EQ(engine.invokes().count(), 0);
}

}  // namespace
