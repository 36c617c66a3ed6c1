/*
 * Drives the tween engine through time and checks values, callbacks and lifetimes. Tests advance
 * the tweens by hand in chosen steps, mostly through Run, while the time-scale test goes through
 * engine frames instead. Tweens read their start and write their progress through getters and
 * setters or directly on nodes, and the tests look at the results between runs. Float tweens hold
 * references to a test's local variables, so the tweens must not advance once those are gone.
 */
#include "host/tween/tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/engine_fixture.h"

namespace {

using host::Ease;
using util::Vec3;

// Wraps the current tween engine with short helpers, plus a log in which callbacks note their
// order.
class TweenTest : public testing_support::EngineTest {
  protected:
    host::Tweens& tweens() { return host::Tweens::Current(); }
    host::SceneObject& Object(const std::string& name = "t") { return *Make(name); }
    // Advances the tweens in equal steps of game time.
    void Run(float seconds, float step = 0.01f) {
        // The bound lies half a step below the total, so rounding in the summed t can't add or
        // drop a step: Run(0.3, 0.1) stops before 0.25 and makes exactly three advances.
        for (float t = 0; t < seconds - step / 2; t += step)
            tweens().Advance(step);
    }
    // A float property tween on an object, with value held by the test.
    host::Tween FloatTween(host::SceneObject& target, float& value, float end, float seconds) {
        // Both lambdas capture value by reference, so the variable must outlive the tween or the
        // tween must be killed first.
        return tweens().ToFloat(
            target, [&value] { return value; }, [&value](float v) { value = v; }, end, seconds);
    }
    std::vector<std::string> log;
};

TEST_F(TweenTest, ValuesFollowTheEaseOverTime) {
    struct Case {
        Ease ease;
        float at;
        float expected;
    };
    // Expected values are the curve times the end value 10: OutQuad at half time gives 0.75 * 10 =
    // 7.5. The last row runs to three times the duration and must still hold the end value.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 2.5f}, {Ease::Linear, 0.5f, 5.0f},    {Ease::Linear, 1.0f, 10.0f},
        {Ease::OutQuad, 0.5f, 7.5f}, {Ease::InCirc, 0.5f, 1.3397f}, {Ease::Linear, 3.0f, 10.0f},
    };
    for (const Case& c : cases) {
        float value = 0;
        host::SceneObject& target = Object();
        host::Tween t = FloatTween(target, value, 10, 1).SetEase(c.ease);
        Run(c.at, c.at / 10);
        EXPECT_NEAR(value, c.expected, 1e-3f) << host::EaseName(c.ease) << " at " << c.at;
        // A tween that has reached its full duration is already inactive after that same advance.
        EXPECT_EQ(t.IsActive(), c.at < 1) << host::EaseName(c.ease) << " at " << c.at;
        tweens().KillAll();  // `value` goes out of scope
    }
}

TEST_F(TweenTest, TweensThatNameNoEaseUseTheDefaultEase) {
    float a = 0;
    float b = 0;
    host::SceneObject& target = Object();
    FloatTween(target, a, 1, 1);
    // The default is picked up when a tween is created, so a keeps the old ease although the
    // change comes before the first advance.
    tweens().SetDefaultEase(Ease::Linear);
    FloatTween(target, b, 1, 1);
    Run(0.5f);
    EXPECT_NEAR(a, 0.75f, 1e-4f);  // OutQuad, the project's default
    EXPECT_NEAR(b, 0.5f, 1e-4f);
}

TEST_F(TweenTest, AdvancesAtTheTweenPhaseInGameTimeAndFreezesAtTimeScaleZero) {
    host::Node& node = Object().node();
    tweens().Move(node, {6, 0, 0}, 1).SetEase(Ease::Linear);
    Frames(3, 0.1);
    // At 6 units a second, three frames of 0.1 s give 1.8. Time scale 0 adds nothing, and two
    // frames at half speed add 2 * 0.05 * 6 = 0.6, which makes 2.4.
    EXPECT_NEAR(node.position().x, 1.8f, 1e-4f);
    engine.clock().SetTimeScale(0);
    Frames(20, 0.1);
    EXPECT_NEAR(node.position().x, 1.8f, 1e-4f);
    engine.clock().SetTimeScale(0.5);
    Frames(2, 0.1);
    EXPECT_NEAR(node.position().x, 2.4f, 1e-4f);
}

TEST_F(TweenTest, NodeTweensMoveScaleAndMoveOneAxisOnly) {
    host::SceneObject& parent = Object("parent");
    parent.node().SetPosition({10, 0, 0});
    host::Node& child = Make("child", &parent)->node();
    // Move works in world space: the child starts at world x = 10 under its parent, so halfway to
    // 20 it is at 15, which is 5 in local space.
    tweens().Move(child, {20, 0, 0}, 1).SetEase(Ease::Linear);
    host::Node& other = Object("other").node();
    tweens().MoveLocal(other, {0, 4, 0}, 1).SetEase(Ease::Linear);
    tweens().Scale(other, {3, 3, 3}, 1).SetEase(Ease::Linear);
    host::Node& runner = Object("runner").node();
    runner.SetPosition({0, 0, 50});
    tweens().MoveAxis(runner, host::Tweens::Axis::Z, 40, 1).SetEase(Ease::Linear);
    for (int i = 0; i < 10; ++i) {
        // The ten sideways steps must add up to x = 5 at the end. A MoveAxis that wrote back the
        // whole position it started from would wipe them out.
        runner.Translate({0.5f, 0, 0});  // someone else moves it sideways meanwhile
        tweens().Advance(0.05f);
    }
    EXPECT_NEAR(child.position().x, 15, 1e-4f);
    EXPECT_NEAR(child.localPosition().x, 5, 1e-4f);
    EXPECT_NEAR(other.localPosition().y, 2, 1e-4f);
    EXPECT_NEAR(other.localScale().x, 2, 1e-4f);
    EXPECT_NEAR(runner.position().z, 45, 1e-4f);
    EXPECT_NEAR(runner.position().x, 5, 1e-4f);
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
    host::Node& node = Object().node();
    node.SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees through 0, so a quarter of the time gives 355.
    // Blending the plain angles would go backwards and give 265 instead.
    tweens().RotateLocal(node, {0, 10, 0}, 1).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_LT(util::Quat::Angle(node.localRotation(), util::Quat::Euler(0, 355, 0)), 0.1f);
    Run(0.25f);
    EXPECT_LT(util::Quat::Angle(node.localRotation(), util::Quat::Identity()), 0.1f);
    Run(0.5f);
    EXPECT_LT(util::Quat::Angle(node.localRotation(), util::Quat::Euler(0, 10, 0)), 0.1f);

    host::Node& world = Object("w").node();
    world.SetEulerAngles({0, 10, 0});
    tweens().Rotate(world, {0, 350, 0}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_LT(util::Quat::Angle(world.rotation(), util::Quat::Identity()), 0.1f);
}

TEST_F(TweenTest, RelativeTurnsInASequenceMakeOneFullTurn) {
    host::Node& node = Object().node();
    node.SetLocalEulerAngles({0, 30, 0});
    const util::Quat start = node.localRotation();
    host::Sequence s = tweens().MakeSequence();
    // The sign of a half turn has to survive: as rotations, +180 and -180 are the same, so only a
    // turn that counts its angle goes the right way. The yaw runs from 30 to -60 at 0.25 s, to
    // -240 at 0.75 s, and ends at -330, which is 30 again.
    s.Append(tweens().RotateBy(node, -180, {0, 1, 0}, 0.5f).SetEase(Ease::Linear));
    s.Append(tweens().RotateBy(node, -180, {0, 1, 0}, 0.5f).SetEase(Ease::Linear));
    Run(0.25f);
    EXPECT_NEAR(util::Quat::Angle(node.localRotation(), start), 90, 0.1f);
    EXPECT_LT(util::Quat::Angle(node.localRotation(), util::Quat::Euler(0, -60, 0)), 0.1f);
    Run(0.5f);
    EXPECT_LT(util::Quat::Angle(node.localRotation(), util::Quat::Euler(0, -240, 0)), 0.1f);
    Run(0.3f);
    EXPECT_LT(util::Quat::Angle(node.localRotation(), start), 0.1f);
    EXPECT_FALSE(s.IsActive());
}

// Relative turns that overlap each add their own angle to the rotation of the moment, so they
// end on the sum of their angles (within the rounding of a float rotation turned every advance;
// a turn that worked from its own start would be tens of degrees off).
TEST_F(TweenTest, OverlappingRelativeTurnsEndOnTheSumOfTheirAngles) {
    // The end yaw is 30 plus turns times degrees, taken modulo 360: two turns of 90 give 210, and
    // three of -45 give -105, which is 255. In each row, apart is shorter than seconds, so the
    // turns overlap.
    struct Case {
        int turns;
        float apart;  // seconds between the starts of two turns
        float degrees;
        float seconds;
        Ease ease;
        float endYaw;  // start 30
    };
    const Case cases[] = {
        {2, 0.1f, -360, 0.3f, Ease::Linear, 30},   {3, 0.1f, -360, 0.3f, Ease::Linear, 30},
        {2, 0.25f, -360, 0.3f, Ease::OutQuad, 30}, {2, 0.05f, 90, 0.5f, Ease::InCirc, 210},
        {3, 0.2f, -45, 0.3f, Ease::Linear, 255},
    };
    for (const Case& c : cases) {
        host::Node& node = Object().node();
        node.SetLocalEulerAngles({0, 30, 0});
        for (int i = 0; i < c.turns; ++i) {
            tweens().RotateBy(node, c.degrees, {0, 1, 0}, c.seconds).SetEase(c.ease);
            Run(c.apart);
        }
        // The last turn has already run for c.apart seconds, so another full duration is enough to
        // finish them all.
        Run(c.seconds);
        EXPECT_EQ(tweens().ActiveCount(), 0);
        EXPECT_LT(util::Quat::Angle(node.localRotation(), util::Quat::Euler(0, c.endYaw, 0)), 0.1f)
            << c.turns << " turns of " << c.degrees << " " << c.apart << " s apart";
    }
}

TEST_F(TweenTest, ARelativeTurnKeepsWhatOthersTurnMeanwhile) {
    host::Node& node = Object().node();
    tweens().RotateBy(node, 90, {0, 0, 1}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    // The turn stands at 45 here; 10 from outside and the remaining 45 make 100. A tween that
    // interpolated from a stored start would end on 90 and lose the 10.
    node.SetLocalRotation(node.localRotation() * util::Quat::Euler(0, 0, 10));
    Run(0.5f);
    EXPECT_LT(util::Quat::Angle(node.localRotation(), util::Quat::Euler(0, 0, 100)), 0.1f);
}

TEST_F(TweenTest, PunchSwingsAroundTheStartAndReturnsToItExactly) {
    // With elasticity 1 the scale swings to both sides of the start, with 0 it stays at or just
    // about the start on the low side.
    struct Case {
        float elasticity;
        bool swingsBelow;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        host::Node& node = Object().node();
        node.SetLocalScale({2, 2, 2});
        tweens().PunchScale(node, {1, 1, 1}, 1, 3, c.elasticity).SetEase(Ease::Linear);
        float lowest = 2;
        float highest = 2;
        // 105 steps of 0.01 s run past the 1 s duration, so the checks after the loop see the
        // finished state. The scale must then be exactly 2, because any remainder would build up
        // over repeated punches.
        for (int i = 0; i < 105; ++i) {
            tweens().Advance(0.01f);
            lowest = std::min(lowest, node.localScale().x);
            highest = std::max(highest, node.localScale().x);
        }
        EXPECT_GT(highest, 2.5f);
        EXPECT_EQ(lowest < 1.9f, c.swingsBelow) << "elasticity " << c.elasticity;
        EXPECT_GE(lowest, 1.0f);
        EXPECT_EQ(node.localScale().x, 2.0f);
        EXPECT_EQ(node.localScale().z, 2.0f);
        EXPECT_FALSE(tweens().IsTweening(node));
    }
}

TEST_F(TweenTest, PropertyTweensForVec2Vec3ColourAndAlpha) {
    host::SceneObject& target = Object();
    util::Vec2 anchored{0, 0};
    Vec3 p{0, 0, 0};
    util::Color colour{1, 0, 0, 1};
    util::Color faded{0.2f, 0.4f, 0.6f, 1};
    tweens()
        .ToVec2(
            target, [&] { return anchored; }, [&](util::Vec2 v) { anchored = v; }, {4, -2}, 1)
        .SetEase(Ease::Linear);
    tweens()
        .ToVec3(
            target, [&] { return p; }, [&](Vec3 v) { p = v; }, {0, 0, 8}, 1)
        .SetEase(Ease::Linear);
    tweens()
        .ToColor(
            target, [&] { return colour; }, [&](util::Color c) { colour = c; }, {0, 0, 1, 0}, 1)
        .SetEase(Ease::Linear);
    // ToAlpha reads and writes the whole colour but may change alpha only, so red and blue must
    // come back untouched.
    tweens()
        .ToAlpha(
            target, [&] { return faded; }, [&](util::Color c) { faded = c; }, 0, 1)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(anchored.x, 2, 1e-4f);
    EXPECT_NEAR(anchored.y, -1, 1e-4f);
    EXPECT_NEAR(p.z, 4, 1e-4f);
    EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.b, 0.5f, 1e-4f);
    EXPECT_NEAR(faded.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(faded.r, 0.2f);
    EXPECT_FLOAT_EQ(faded.b, 0.6f);
}

TEST_F(TweenTest, ValueTweensReportEachValueAndIntsRound) {
    host::SceneObject& owner = Object();
    std::vector<int> ints;
    float last = -1;
    tweens().Value(owner, 0, 10, 1, [&](int v) { ints.push_back(v); }).SetEase(Ease::Linear);
    tweens().Value(owner, 1.0f, 3.0f, 1, [&](float v) { last = v; }).SetEase(Ease::Linear);
    // Seven advances produce 0.5, 1, 1.5 and so on up to 3.5, reported as 1, 1, 2, 2, 3, 3, 4. The
    // callback runs on each advance, even when the rounded value is the same as before.
    Run(0.35f, 0.05f);
    EXPECT_NEAR(last, 1.7f, 1e-4f);
    ASSERT_EQ(ints.size(), 7u);
    EXPECT_EQ(ints.front(), 1);  // 0.5 rounds away from zero
    EXPECT_EQ(ints.back(), 4);   // 3.5
    Run(1);
    EXPECT_EQ(ints.back(), 10);
    EXPECT_FLOAT_EQ(last, 3.0f);
}

TEST_F(TweenTest, SequenceStepsRunInTimelineOrder) {
    host::SceneObject& target = Object();
    float a = 0, b = 0, c = 0;
    // The returned lambda stores only the pointer, which is fine for string literals because they
    // live as long as the program.
    auto note = [this](const char* what) { return [this, what] { log.push_back(what); }; };
    host::Sequence s = tweens().MakeSequence();
    s.Append(FloatTween(target, a, 1, 1).OnComplete(note("A")));            // 0 .. 1
    s.Join(FloatTween(target, b, 1, 0.5f).OnComplete(note("B")));           // 0 .. 0.5
    s.AppendInterval(0.5f);                                                 // 1 .. 1.5
    s.AppendCallback(note("callback"));                                     // at 1.5
    s.Insert(0.25f, FloatTween(target, c, 1, 0.5f).OnComplete(note("C")));  // 0.25 .. 0.75
    s.InsertCallback(0, note("first"));
    s.OnComplete(note("sequence"));
    Run(0.2f, 0.1f);
    EXPECT_EQ(c, 0.0f);  // not started yet
    // This stops at 1.4 s, after A has ended at 1 but before the callback at 1.5.
    Run(1.2f, 0.1f);
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ((std::vector<std::string>{"first", "B", "C", "A"}), log);
    // The next advances cross 1.5 s, where both the appended callback and the sequence's own
    // completion fall due; the step's callback must come first.
    Run(0.2f, 0.1f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ((std::vector<std::string>{"first", "B", "C", "A", "callback", "sequence"}), log);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
}

TEST_F(TweenTest, SequenceStepsStartFromWhereTheStepBeforeEnded) {
    // A stamp: down to P, rest on P, back up; each step reads its start when it begins.
    host::Node& stamp = Object().node();
    stamp.SetPosition({0, 0, -4});
    host::Sequence s = tweens().MakeSequence();
    s.Append(tweens().Move(stamp, {0, 0, 0}, 1).SetEase(Ease::Linear));
    s.Append(tweens().Move(stamp, {0, 0, 0}, 0.4f).SetEase(Ease::Linear));
    s.Append(tweens().Move(stamp, {0, 0, -2}, 1).SetEase(Ease::Linear));
    // Checks at 0.5, 1.2 and 1.9 s. The last is halfway through the third move, from 0 to -2,
    // hence -1; had that move read its start when it was created, at -4, it would be at -3.
    Run(0.5f);
    EXPECT_NEAR(stamp.position().z, -2, 1e-3f);
    Run(0.7f);
    EXPECT_NEAR(stamp.position().z, 0, 1e-3f);
    Run(0.7f);
    EXPECT_NEAR(stamp.position().z, -1, 1e-3f);
}

TEST_F(TweenTest, LoopsRestartFromTheStartValue) {
    host::SceneObject& target = Object();
    float value = 0;
    int completions = 0;
    host::Tween t = FloatTween(target, value, 1, 1).SetEase(Ease::Linear).SetLoops(3);
    t.OnComplete([&] { ++completions; });
    // 1.5 s is the middle of the second loop and 2.8 s is 0.8 into the third. OnComplete fires
    // once, after the last loop, not after each one.
    Run(1.5f, 0.1f);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Run(1.3f, 0.1f);
    EXPECT_NEAR(value, 0.8f, 1e-4f);
    EXPECT_EQ(completions, 0);
    Run(0.3f, 0.1f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());

    // A loop that ends within an advance starts the next one with the rest of that advance.
    float endless = 0;
    FloatTween(target, endless, 1, 1).SetEase(Ease::Linear).SetLoops(-1);
    // Four steps of 0.3 s: the last goes from 0.9 to 1.2, ends the loop at 1 and carries 0.2 over.
    // Dropping the rest would leave the value at 0 and make loops drift with the frame rate.
    Run(1.2f, 0.3f);
    EXPECT_NEAR(endless, 0.2f, 1e-4f);
}

TEST_F(TweenTest, ALoopShorterThanTheDueToleranceStepsOncePerAdvance) {
    host::SceneObject& target = Object();
    float value = 0;
    int updates = 0;
    // Carrying the rest over here would mean about 100,000 loops for each advance of 0.1 s, so
    // such a short loop is limited to one update per advance.
    FloatTween(target, value, 1, 1e-6f).SetLoops(-1).OnUpdate([&] { ++updates; });
    Run(0.3f, 0.1f);
    EXPECT_EQ(updates, 3);
}

TEST_F(TweenTest, ALoopOfARelativeTurnRestartsWhereTheTurnBegan) {
    host::Node& node = Object().node();
    tweens().RotateBy(node, 90, {0, 1, 0}, 1).SetEase(Ease::Linear).SetLoops(2);
    // Halfway through the second loop the yaw is 45, not 135: each loop first returns to the
    // rotation at which the turn began, and the end is 90 rather than 180.
    Run(1.5f, 0.1f);
    EXPECT_LT(util::Quat::Angle(node.localRotation(), util::Quat::Euler(0, 45, 0)), 0.1f);
    Run(0.6f, 0.1f);
    EXPECT_LT(util::Quat::Angle(node.localRotation(), util::Quat::Euler(0, 90, 0)), 0.1f);
}

TEST_F(TweenTest, AnEndlessWobbleSequenceKeepsSwingingUntilKilled) {
    host::Node& holder = Object().node();
    holder.SetLocalEulerAngles({0, 0, -10});
    host::Sequence s = tweens().MakeSequence();
    s.Append(tweens().RotateLocal(holder, {0, 0, 10}, 0.5f).SetEase(Ease::Linear));
    // This step ends at -10, where the first one starts, so the loop closes without a jump.
    s.Append(tweens().RotateLocal(holder, {0, 0, -10}, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(-1);
    Run(10.25f, 0.05f);  // 10 full swings, then a quarter
    EXPECT_TRUE(s.IsActive());
    EXPECT_LT(util::Quat::Angle(holder.localRotation(), util::Quat::Identity()), 0.1f);
    Run(0.25f, 0.05f);
    EXPECT_LT(util::Quat::Angle(holder.localRotation(), util::Quat::Euler(0, 0, 10)), 0.1f);
    tweens().KillAll();
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItEnds) {
    host::SceneObject& target = Object();
    float value = 0;
    FloatTween(target, value, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.4f, 0.1f);
    EXPECT_EQ(value, 0.0f);
    value = 4;  // changed while the tween waits
    // The remaining 0.1 s of delay pass first, then 0.5 s of the tween, which starts from 4
    // because the getter isn't read until the wait is over.
    Run(0.6f, 0.1f);
    EXPECT_NEAR(value, 4 + 6 * 0.5f, 1e-3f);

    // A wait that ends within an advance leaves the rest of that advance to the tween, so its
    // timing holds at any frame rate.
    float late = 0;
    FloatTween(target, late, 10, 1).SetEase(Ease::Linear).SetDelay(0.25f);
    // The delay ends in the middle of the third step and leaves 0.05 s for the tween: 10 * 0.05 =
    // 0.5.
    Run(0.3f, 0.1f);
    EXPECT_NEAR(late, 0.5f, 1e-3f);
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompletion) {
    host::SceneObject& a = Object("a");
    host::SceneObject& b = Object("b");
    float va = 0, vb = 0;
    int completions = 0;
    FloatTween(a, va, 1, 1).OnComplete([&] { ++completions; });
    FloatTween(b, vb, 1, 1).OnComplete([&] { ++completions; });
    Run(0.2f, 0.1f);
    const float held = va;
    EXPECT_TRUE(tweens().IsTweening(a));

    // Kill returns how many tweens it ended. Without the second argument the value stays where it
    // is and OnComplete isn't called; with true the tween jumps to its end and the callback runs,
    // so completions ends at 1.
    EXPECT_EQ(tweens().Kill(a), 1);
    EXPECT_FALSE(tweens().IsTweening(a));
    EXPECT_TRUE(tweens().IsTweening(b));
    EXPECT_EQ(tweens().Kill(b, true), 1);
    Run(1);
    EXPECT_EQ(va, held);
    EXPECT_EQ(vb, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens().Kill(a), 0);
}

TEST_F(TweenTest, KillByTargetTakesTheWholeSequenceHoldingIt) {
    host::SceneObject& a = Object("a");
    host::SceneObject& b = Object("b");
    float va = 0, vb = 0;
    bool done = false;
    host::Sequence s = tweens().MakeSequence();
    s.Append(FloatTween(a, va, 1, 1)).Append(FloatTween(b, vb, 1, 1));
    s.OnComplete([&] { done = true; });
    Run(0.5f);
    // The tween on b hasn't begun at 0.5 s, yet b already counts as tweening because the sequence
    // holds a step for it.
    EXPECT_TRUE(tweens().IsTweening(b));
    // The sequence is killed as a unit and counted once. Completing it also finishes the step on
    // a, which was only halfway.
    EXPECT_EQ(tweens().Kill(b, true), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(done);
    EXPECT_EQ(va, 1.0f);
    EXPECT_EQ(vb, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    host::SceneObject* doomed = Make("doomed");
    host::Node* node = &doomed->node();
    int calls = 0;
    host::Tween move = tweens().Move(*node, {1, 1, 1}, 1);
    move.OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    host::Tween punch = tweens().PunchScale(*node, {1, 1, 1}, 1);
    Run(0.1f, 0.1f);
    // Taken after one advance, so it includes the update calls made while the target was alive.
    // The node is gone after DestroyImmediate and the pointer must not be used again.
    const int before = calls;
    scene().DestroyImmediate(*doomed);
    Run(2);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, ASequenceOutlivesAStepWhoseTargetDied) {
    host::SceneObject* stamp = Make("stamp");
    host::SceneObject& post = Object("post");
    float value = 0;
    bool completed = false;
    host::Sequence s = tweens().MakeSequence();
    s.Append(tweens().Move(stamp->node(), {0, 0, 5}, 1));
    s.Append(FloatTween(post, value, 1, 1));
    s.OnComplete([&] { completed = true; });
    Run(0.5f);
    scene().DestroyImmediate(*stamp);
    // The sequence spans 2 s and 0.5 s have passed, so 2 more are enough for the second step and
    // the completion, even though the first step's target is dead.
    Run(2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(value, 1.0f);

    // With the sequence bound to a target, it dies silently with it.
    host::SceneObject* owner = Make("owner");
    completed = false;
    host::Sequence bound = tweens().MakeSequence();
    bound.AppendInterval(1).OnComplete([&] { completed = true; });
    bound.SetTarget(*owner);
    scene().DestroyImmediate(*owner);
    Run(2);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(bound.IsActive());
}

TEST_F(TweenTest, HandlesStaySafeAfterTheirTweenEndsAndItsSlotIsReused) {
    host::SceneObject& target = Object();
    float first = 0, second = 0;
    host::Tween old = FloatTween(target, first, 1, 0.1f);
    Run(0.2f, 0.1f);
    EXPECT_FALSE(old.IsActive());
    host::Tween fresh = FloatTween(target, second, 1, 1);
    // The old handle must not reach the tween that is now running: neither the kill nor the
    // setters and the callback given through it may have any effect. A default-constructed handle
    // is just as inert.
    old.Kill();
    old.SetEase(Ease::InBack).SetLoops(5).OnComplete([] { FAIL() << "stale handle reached"; });
    EXPECT_TRUE(fresh.IsActive());
    Run(1.1f, 0.1f);
    EXPECT_EQ(second, 1.0f);
    EXPECT_FALSE(host::Tween{}.IsActive());
    host::Tween{}.Kill(true);
}

TEST_F(TweenTest, CallbacksMayKillEverythingAndStartNewTweens) {
    host::SceneObject& target = Object();
    float a = 0, b = 0, c = 0;
    // This callback runs inside Advance, so the engine must cope with its tweens being removed and
    // added while it is stepping through them.
    FloatTween(target, a, 1, 0.5f).OnComplete([&] {
        tweens().KillAll();
        FloatTween(target, c, 1, 0.5f).SetEase(Ease::Linear);
    });
    FloatTween(target, b, 1, 1);
    Run(0.5f, 0.1f);
    const float heldB = b;
    EXPECT_EQ(a, 1.0f);
    Run(0.3f, 0.1f);
    EXPECT_EQ(b, heldB);
    // Three advances of 0.1 s out of 0.5 s give 0.6, so the new tween gains no time from the
    // advance that created it.
    EXPECT_NEAR(c, 0.6f, 1e-4f);
}

TEST_F(TweenTest, SceneUnloadKillsEveryTween) {
    host::Node& node = Object().node();
    host::Tween t = tweens().Move(node, {1, 0, 0}, 1);
    // Loading another scene ends the running tween long before its duration is up, and its handle
    // reports that at once, without a further advance.
    engine.LoadEmptyScene("next");
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 0);
}

}  // namespace
