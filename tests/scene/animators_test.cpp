/*
 * Checks animation components by running frames of 1/60 s and comparing a node's position, turn or
 * scale with a value worked out by hand. The fixture supplies the engine, the objects and a scene
 * folder; each test sets public fields or calls operations, runs frames and reads the node back.
 * Frame counts follow two patterns: a sequence that starts by itself spends one frame starting, so
 * 16 frames play 0.25 s, while AnimateTransform takes its first step inside the call, so 29
 * further frames complete half a second. Tests that change the time scale set it back to 1 before
 * they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/game_types.h"
#include "host/core/log.h"
#include "host/core/time.h"
#include "host/engine_fixture.h"
#include "host/host_types.h"
#include "host/temp_content_folder.h"
#include "host/tween/tweens.h"
#include "scene/animate_obj.h"
#include "scene/animate_transform_functions.h"
#include "scene/harmonic_motion.h"
#include "scene/rotate_obj.h"
#include "scene/rotator.h"

namespace {

using util::Quat;
using util::Vec3;
using Types = AnimateTransformFunctions::TransformTypes;
using Axis = AnimateTransformFunctions::AnimAxis;

constexpr float kPi = 3.14159265f;
// The step that a plain Frames(n) is expected to advance by. The phase check of HarmonicMotion
// multiplies it by the frame count, so the two must agree.
constexpr double kDt = 1.0 / 60.0;

// Compares each component by itself, so a failure names the axis that is off. The default
// tolerance absorbs float rounding; tests that stop in the middle of a blend pass a wider one.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Measures the angle between the two rotations instead of comparing Euler angles, because one turn
// has many Euler forms: 350 and -10 degrees about y are equal here. The Euler angles are printed
// only to make a failure readable.
void ExpectTurn(Quat actual, Vec3 expectedEuler, float toleranceDegrees = 0.05f) {
    EXPECT_NEAR(Quat::Angle(actual, Quat::Euler(expectedEuler)), 0, toleranceDegrees)
        << "got " << actual.EulerAngles().x << ", " << actual.EulerAngles().y << ", "
        << actual.EulerAngles().z;
}

class AnimatorsTest : public testing_support::EngineTest {
  protected:
    // The types are registered before a test body runs, since the scene-data tests create
    // components by type name and look up their fields and operations.
    AnimatorsTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
    }

    // An animator component on its own object and a node it animates, both active.
    AnimateTransformFunctions* MakeFunctions() {
        auto* owner = Make("Animator");
        auto* f = owner->AddComponent<AnimateTransformFunctions>();
        // Three curves cover the three cases under test: a plain ease, keys that return to 0 at
        // the end, and an ease that goes above 1 on its way. Calls pick one by its exact name.
        f->animEasingCurves = {{"linear", {host::Ease::Linear, {}}},
                               {"pulse", {host::Ease::Linear, {{0, 0}, {0.5f, 1}, {1, 0}}}},
                               {"overshoot", {host::Ease::OutBack, {}}}};
        target = Make("Target");
        Frames(1);  // so the frame of a call has a time step, as in the running game
        return f;
    }
    // Usable only after MakeFunctions, which sets target; before that the pointer is null.
    host::Ref<host::Node> targetRef() { return &target->node(); }

    // A member of the derived fixture, so it is built after the base fixture whose engine it takes
    // and destroyed before it.
    host_test::TempContentFolder content{engine};
    host::SceneObject* target = nullptr;
};

// ---- HarmonicMotion and Rotator against their formulas ----------------------------------------

TEST_F(AnimatorsTest, HarmonicMotionSwingsByTheSineOfItsPhaseTime) {
    // The angle a frame writes uses the phase time before that frame's step is added.
    struct Case {
        // startTime is the phase in seconds, maxAngle the swing in degrees, and speed a factor on
        // the phase inside the sine.
        float startTime, maxAngle, speed;
        int frames;
        float expectedDegrees;
    };
    // Expected angle is maxAngle * sin(phase * speed), with the phase as it was before the last
    // frame's step. After 31 frames that phase is 30/60 = 0.5, giving 30 * sin(0.5), about 14.4
    // degrees; after 121 frames it is 2, giving about 27.3. With speed 2 a start of pi/4 already
    // yields sin(pi/2) = 1.
    const Case cases[] = {
        {0, 30, 1, 1, 0},                      // defaults, first frame: at rest
        {kPi / 2, 30, 1, 1, 30},               // a quarter period in: full deflection
        {kPi / 4, 30, 2, 1, 30},               // twice the speed reaches it in half the time
        {-kPi / 2, 10, 1, 1, -10},             // the other side, a smaller swing
        {0, 30, 1, 31, 30 * std::sin(0.5f)},   // half a second of frames
        {0, 30, 1, 121, 30 * std::sin(2.0f)},  // two seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.startTime << " frames " << c.frames);
        // Each case builds its own holder and pivot and destroys the holder at the end, so no
        // swing from an earlier case is still running in the next.
        auto* holder = Make("Holder");
        auto* pivot = Make("Pivot", holder);
        auto* h = holder->AddComponent<HarmonicMotion>();
        h->startTime = c.startTime;
        h->MaxAngleDeflection = c.maxAngle;
        h->SpeedOfPendulum = c.speed;
        h->pivot = &pivot->node();
        Frames(c.frames);
        ExpectTurn(pivot->node().localRotation(), {0, 0, c.expectedDegrees}, 0.1f);
        // The phase grows by plain seconds. Speed is not part of the step, so the case with speed
        // 2 also advances by just 1/60 in its one frame.
        EXPECT_NEAR(h->startTime, c.startTime + c.frames * kDt, 1e-4);
        scene().DestroyImmediate(*holder);
    }
}

TEST_F(AnimatorsTest, HarmonicMotionRunsOnScaledTimeAndIgnoresAnEmptyPivot) {
    auto* holder = Make("Holder");
    auto* h = holder->AddComponent<HarmonicMotion>();
    Frames(3);  // no pivot: nothing to swing, and the phase does not run either
    EXPECT_EQ(h->startTime, 0);
    auto* pivot = Make("Pivot", holder);
    h->pivot = &pivot->node();
    h->startTime = 1;
    // With a scale of 0 the frames still run but carry no game time, so the phase must stay at 1
    // through all five of them.
    host::Time::SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(h->startTime, 1);
    // The pivot was assigned just before the pause and is turned all the same: a paused frame
    // writes the angle for the standing phase, 30 * sin(1), about 25.2 degrees.
    ExpectTurn(pivot->node().localRotation(), {0, 0, 30 * std::sin(1.0f)});
    host::Time::SetTimeScale(1);
}

TEST_F(AnimatorsTest, RotatorAddsSpeedTimesTimeToTheWorldAngles) {
    struct Case {
        // Degrees per second about x, y and z.
        Vec3 speed;
        Vec3 startEuler;
        Vec3 parentEuler;
        int frames;
        Vec3 expectedWorldEuler;
    };
    // Expected angle is the starting world angle plus speed * frames / 60. The third case gives 30
    // + 90 * 0.5 = 75; the one under the turned parent starts at a world heading of 90 and gains
    // 90 in a second, which makes 180.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 0}, {0, 0, 0}, 60, {0, 90, 0}},
        {{0, 0, -120}, {0, 0, 0}, {0, 0, 0}, 30, {0, 0, -60}},
        {{0, 90, 0}, {0, 30, 0}, {0, 0, 0}, 30, {0, 75, 0}},
        // The spin is about the world axes: under a parent turned 90 degrees about y the node's
        // world heading still grows at the given speed.
        {{0, 90, 0}, {0, 0, 0}, {0, 90, 0}, 60, {0, 180, 0}},
        {{30, 0, 0}, {0, 0, 0}, {0, 0, 0}, 60, {30, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frames " << c.frames << " speed y " << c.speed.y);
        auto* parent = Make("Parent");
        parent->node().SetEulerAngles(c.parentEuler);
        auto* coin = Make("Coin", parent);
        // The start angles are local while the check below reads the world rotation, so the
        // parent's turn has to be included in the expected value.
        coin->node().SetLocalEulerAngles(c.startEuler);
        coin->AddComponent<Rotator>()->_Speed = c.speed;
        Frames(c.frames);
        ExpectTurn(coin->node().rotation(), c.expectedWorldEuler, 0.1f);
        scene().DestroyImmediate(*parent);
    }
}

// ---- AnimateObj and RotateObj ----------------------------------------------------------------

TEST_F(AnimatorsTest, AnimateObjPlaysItsStepsOnceOrLoopsBackToWhereItBegan) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        auto* o = Make("Mover");
        o->node().SetLocalPosition({1, 0, 0});
        auto* a = o->AddComponent<AnimateObj>();
        a->_Loop = loop;
        // Step positions are destinations, not offsets: the mover goes from (1,0,0) up to (1,2,0)
        // and then along x to (5,2,0), one second in total.
        a->_Steps = {{host::Ease::Linear, 0.5f, {1, 2, 0}}, {host::Ease::Linear, 0.5f, {5, 2, 0}}};
        // Sixteen frames and not fifteen, because the first one starts the sequence without
        // advancing it. The later counts build on this: 46 frames are 0.75 s and 76 are 1.25 s.
        Frames(16);  // 0.25 s: halfway up the first step
        ExpectNear(o->node().localPosition(), {1, 1, 0});
        Frames(30);  // 0.75 s: halfway along the second
        ExpectNear(o->node().localPosition(), {3, 2, 0});
        Frames(30);  // 1.25 s
        // A looping mover jumps back to (1,0,0) after one second and is 0.25 s into its second
        // pass, so it is at y = 1 again. Without the loop it rests at the last destination.
        ExpectNear(o->node().localPosition(), loop ? Vec3{1, 1, 0} : Vec3{5, 2, 0});
        // The finished sequence must no longer count as active, while the looping one goes on
        // until its object is destroyed.
        EXPECT_EQ(a->sequence().IsActive(), loop);
        scene().DestroyImmediate(*o);
    }
}

TEST_F(AnimatorsTest, AnimateObjWaitsWhenNotAtStartAndRestartsFromWhereTheNodeStands) {
    auto* parent = Make("Parent");
    // The raised parent makes local and world positions differ: the mover's local origin is
    // (0,10,0) in the world, the space its step is given in.
    parent->node().SetPosition({0, 10, 0});
    auto* o = Make("Mover", parent);
    auto* a = o->AddComponent<AnimateObj>();
    a->_AnimateAtStart = false;
    a->_Loop = false;
    a->_MoveSpace = MoveSpace::World;
    a->_Steps = {{host::Ease::Linear, 1, {4, 10, 0}}};
    Frames(10);
    ExpectNear(o->node().position(), {0, 10, 0});
    // Started by hand, the sequence has no starting frame to spend: 30 frames cover half of the
    // one-second step from x = 0 to 4, which is x = 2.
    a->AnimateObject();
    Frames(30);
    ExpectNear(o->node().position(), {2, 10, 0});
    // Called again halfway: the first sequence is gone and the new one starts from (2, 10, 0).
    a->AnimateObject();
    // The new sequence takes a full second for the remaining way from 2 to 4, so half a second
    // brings it to 3. Had the first one carried on, the node would be at 4 by now.
    Frames(30);
    ExpectNear(o->node().position(), {3, 10, 0});
    EXPECT_EQ(host::Tweens::Current().ActiveCount(), 1);
    // No steps: nothing plays.
    a->_Steps.clear();
    // The sequence before this call is only half done, so the check also shows that a call with an
    // empty list does not leave it active.
    a->AnimateObject();
    EXPECT_FALSE(a->sequence().IsActive());
}

TEST_F(AnimatorsTest, RotateObjTurnsTheShortestWay) {
    auto* o = Make("Sign");
    o->node().SetLocalEulerAngles({0, 350, 0});
    auto* r = o->AddComponent<RotateObj>();
    r->_Loop = false;
    // From 350 to 10 the short way is 20 degrees through 0, not 340 degrees back. Halfway is
    // therefore heading 0, where the long way would be at 180.
    r->_Steps = {{host::Ease::Linear, 1, {0, 10, 0}}, {host::Ease::Linear, 1, {0, 10, 40}}};
    Frames(31);
    ExpectTurn(o->node().localRotation(), {0, 0, 0});
    // Now 91 frames in, which is 1.5 s after the starting frame: the second step is half done and
    // z has gone from 0 to 20 on its way to 40.
    Frames(60);
    ExpectTurn(o->node().localRotation(), {0, 10, 20});
}

// Under a parent that is moved and turned, each of the four step tweens (a move or a turn, local
// or world) ends where its space says, and nowhere the other space would put it.
TEST_F(AnimatorsTest, StepsEndInTheSpaceTheyName) {
    // The offset and the turn make a mix-up of spaces visible. Local (1,2,3) lies at a world
    // height of 12, not 2, and a local heading of 45 is a world heading of 135.
    auto* parent = Make("Parent");
    parent->node().SetPosition({0, 10, 0});
    parent->node().SetEulerAngles({0, 90, 0});
    for (const MoveSpace space : {MoveSpace::Local, MoveSpace::World}) {
        SCOPED_TRACE(space == MoveSpace::World ? "world" : "local");
        auto* mover = Make("Mover", parent);
        auto* a = mover->AddComponent<AnimateObj>();
        a->_MoveSpace = space;
        a->_Loop = false;
        a->_Steps = {{host::Ease::Linear, 0.5f, {1, 2, 3}}};
        auto* turner = Make("Turner", parent);
        auto* r = turner->AddComponent<RotateObj>();
        r->_MoveSpace = space;
        r->_Loop = false;
        r->_Steps = {{host::Ease::Linear, 0.5f, {0, 45, 0}}};
        // A step of 0.5 s needs 30 frames plus the starting one; 40 leaves a margin, and a
        // finished step without a loop stays where it ended.
        Frames(40);
        if (space == MoveSpace::World) {
            ExpectNear(mover->node().position(), {1, 2, 3});
            ExpectTurn(turner->node().rotation(), {0, 45, 0});
        } else {
            ExpectNear(mover->node().localPosition(), {1, 2, 3});
            ExpectTurn(turner->node().localRotation(), {0, 45, 0});
        }
        scene().DestroyImmediate(*mover);
        scene().DestroyImmediate(*turner);
    }
}

TEST_F(AnimatorsTest, StepsReadFromSceneDataAndABadEaseNameSaysWhatIsKnown) {
    content.WriteScene("ok", R"({"objects": [{"name": "A", "components": [{"type": "AnimateObj",
      "fields": {"_Loop": false, "_MoveSpace": "World",
                 "_Steps": [{"_Ease": "OutBack", "time": 0.5, "pos": [0, 1, 0]}, {"time": 2}]}}]}]})");
    // LoadScene returns the list of faults it found, so an empty list means the scene was read
    // without complaint.
    ASSERT_TRUE(engine.LoadScene("ok").empty());
    const auto* a = scene().Find("A", true)->GetComponent<AnimateObj>();
    ASSERT_EQ(a->_Steps.size(), 2u);
    EXPECT_EQ(a->_Steps[0]._Ease, host::Ease::OutBack);
    EXPECT_EQ(a->_Steps[1]._Ease, host::Ease::InOutSine);  // the default
    EXPECT_EQ(a->_Steps[1].time, 2);
    EXPECT_EQ(a->_MoveSpace, MoveSpace::World);

    struct Case {
        const char* type;
        const char* steps;
        // A part of the expected message, not the whole text. The first two cases use the same
        // data to check that the wrong name is quoted and that the known names are listed.
        const char* message;
    };
    const Case cases[] = {
        {"AnimateObj", R"([{"_Ease": "InOutWobble", "time": 1}])", "'InOutWobble'"},
        {"AnimateObj", R"([{"_Ease": "InOutWobble", "time": 1}])", "known: Linear, InSine"},
        {"RotateObj", R"([{"time": 1, "pos": [0, 1, 0]}])", "unknown step field 'pos'"},
        {"RotateObj", R"([{"rot": [0, 1]}])", "rot: "},
        {"AnimateObj", R"([3])", "expected a step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        content.WriteScene(
            "bad", std::string(R"({"objects": [{"name": "B", "components": [{"type": ")") + c.type +
                       R"(", "fields": {"_Steps": )" + c.steps + "}}]}]}");
        const std::vector<host::LoadError> errors = engine.LoadScene("bad");
        // One bad step gives exactly one error, and the error is filed under the field that holds
        // the list, not under a key inside the step.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].field, "_Steps");
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

// ---- AnimateTransformFunctions -----------------------------------------------------------------

TEST_F(AnimatorsTest, AnimateTransformRunsOnePerNodeAndKindAndNothingOnAnInactiveNode) {
    AnimateTransformFunctions* f = MakeFunctions();
    // Switched off before the call, so the request must be dropped without leaving a record that
    // would start moving the node once it is switched on.
    target->SetActive(false);
    f->AnimateTransform(targetRef(), {0, 0, 0}, {10, 0, 0}, 1, Types::Position, Axis::Local,
                        "linear");
    EXPECT_TRUE(f->animations().empty());
    Frames(2);
    ExpectNear(target->node().localPosition(), {0, 0, 0});

    target->SetActive(true);
    f->AnimateTransform(targetRef(), {0, 0, 0}, {10, 0, 0}, 1, Types::Position, Axis::Local,
                        "linear");
    f->AnimateTransform(targetRef(), {1, 1, 1}, {3, 3, 3}, 1, Types::Scale, Axis::Local, "linear");
    // The same kind again replaces the first move; the scale runs beside it.
    f->AnimateTransform(targetRef(), {0, 0, 0}, {0, 0, 20}, 1, Types::Position, Axis::Local,
                        "linear");
    // Three calls but two records, because a record is identified by the node together with the
    // kind of change.
    EXPECT_EQ(f->animations().size(), 2u);
    Frames(29);  // with the frame of the calls, half a second
    // Half of the second move's 20 along z. An x other than 0 would mean that the replaced move
    // towards (10,0,0) was still writing.
    ExpectNear(target->node().localPosition(), {0, 0, 10}, 0.01f);
    ExpectNear(target->node().localScale(), {2, 2, 2}, 0.01f);
    Frames(31);
    ExpectNear(target->node().localPosition(), {0, 0, 20});
    ExpectNear(target->node().localScale(), {3, 3, 3});
    Frames(1);  // the frame after the end takes the records away
    EXPECT_TRUE(f->animations().empty());
}

TEST_F(AnimatorsTest, ATimeOfZeroLandsInTheFirstFrameEvenWhenTheGameIsPaused) {
    AnimateTransformFunctions* f = MakeFunctions();
    Frames(1);
    f->AnimateTransform(targetRef(), {0, 0, 0}, {0, 5, 0}, 0, Types::Position, Axis::Local,
                        "linear");
    // No frame runs between the call and this check: with a time of 0 the destination is written
    // inside the call.
    ExpectNear(target->node().localPosition(), {0, 5, 0});
    // A frame of no game time made the step 0/0: the node must still land and the record go.
    host::Time::SetTimeScale(0);
    // Runs one frame under the zero scale before the call, so that the frame in which the call is
    // made has no time step either.
    Frames(1);
    f->AnimateTransform(targetRef(), {0, 0, 0}, {0, 90, 0}, 0, Types::Rotation, Axis::Local,
                        "linear");
    Frames(2);
    host::Time::SetTimeScale(1);
    ExpectTurn(target->node().localRotation(), {0, 90, 0});
    EXPECT_TRUE(f->animations().empty());
}

TEST_F(AnimatorsTest, AnUnknownEasingNameLeavesTheNodeAndItsRecordUntilStopped) {
    AnimateTransformFunctions* f = MakeFunctions();
    target->node().SetLocalPosition({1, 2, 3});
    // Created before the call, so the message about the missing curve is captured whether it comes
    // from the call or from a later frame.
    host::LogCapture log;
    // The trailing space and the capital are deliberate. Curve names must match exactly, and
    // "Linear " is not the curve named "linear".
    f->AnimateTransform(targetRef(), {0, 0, 0}, {9, 9, 9}, 0.1f, Types::Position, Axis::Local,
                        "Linear ");
    // A third of a second, well past the requested 0.1 s, so the record is not merely waiting for
    // its time to end.
    Frames(20);
    ExpectNear(target->node().localPosition(), {1, 2, 3});
    EXPECT_TRUE(log.Contains("no easing curve named 'Linear '"));
    EXPECT_EQ(f->animations().size(), 1u);
    f->StopAnimation(targetRef(), Types::Position);
    EXPECT_TRUE(f->animations().empty());
}

TEST_F(AnimatorsTest, CurvesShapeTheWayAndAreClampedToTheTwoValues) {
    AnimateTransformFunctions* f = MakeFunctions();
    // The keyed pulse goes out and comes back.
    f->AnimateTransform(targetRef(), {0, 0, 0}, {0, 4, 0}, 1, Types::Position, Axis::Local,
                        "pulse");
    Frames(29);
    ExpectNear(target->node().localPosition(), {0, 4, 0}, 0.01f);
    Frames(30);
    ExpectNear(target->node().localPosition(), {0, 0, 0}, 0.01f);
    // OutBack overshoots its end; clamped, the scale never passes the destination.
    f->AnimateTransform(targetRef(), {1, 1, 1}, {2, 2, 2}, 1, Types::Scale, Axis::Local,
                        "overshoot");
    // Follows the peak over 62 frames, slightly more than the one second of the blend. The exact 2
    // shows both that the destination is reached and that the overshoot is cut off.
    float largest = 0;
    for (int i = 0; i < 62; ++i) {
        Frames(1);
        largest = std::max(largest, target->node().localScale().x);
    }
    EXPECT_FLOAT_EQ(largest, 2);
    // Rotations blend the two turns: halfway from 0 to 90 about y is 45.
    f->AnimateTransform(targetRef(), {0, 0, 0}, {0, 90, 0}, 1, Types::Rotation, Axis::Local,
                        "linear");
    Frames(29);
    ExpectTurn(target->node().localRotation(), {0, 45, 0}, 0.3f);
}

TEST_F(AnimatorsTest, WorldValuesAreTurnedIntoTheParentsSpace) {
    AnimateTransformFunctions* f = MakeFunctions();
    auto* parent = Make("Parent");
    // Values for the y axis are easy to follow here, since a turn about y leaves them alone: the
    // world point (10,4,0) is 4 above the parent, and the parent's scale of 2 makes that a local
    // height of 2.
    parent->node().SetPosition({10, 0, 0});
    parent->node().SetEulerAngles({0, 90, 0});
    parent->node().SetLocalScale({2, 2, 2});
    target->node().SetParent(&parent->node(), false);
    f->AnimateTransform(targetRef(), {10, 0, 0}, {10, 4, 0}, 0, Types::Position, Axis::World,
                        "linear");
    f->AnimateTransform(targetRef(), {0, 90, 0}, {0, 180, 0}, 0, Types::Rotation, Axis::World,
                        "linear");
    // A time of 0 lands each of the three changes inside its call, so no frames are needed before
    // the checks. World scale 6 under a parent scaled by 2 becomes local 3.
    f->AnimateTransform(targetRef(), {2, 2, 2}, {6, 6, 6}, 0, Types::Scale, Axis::World, "linear");
    ExpectNear(target->node().position(), {10, 4, 0});
    ExpectNear(target->node().localPosition(), {0, 2, 0});
    ExpectTurn(target->node().rotation(), {0, 180, 0});
    ExpectNear(target->node().localScale(), {3, 3, 3});
}

TEST_F(AnimatorsTest, TranslateMovesFromWhereTheNodeStandsAndStopRoutinesEndsEverything) {
    AnimateTransformFunctions* f = MakeFunctions();
    target->node().SetLocalPosition({5, 0, 0});
    // The vector is an offset, unlike the two absolute values of AnimateTransform: from (5,0,0) by
    // (0,0,2), so half a second gives (5,0,1).
    f->Translate(targetRef(), {0, 0, 2}, 1, "linear");
    f->AnimateTransform(targetRef(), {0, 0, 0}, {0, 90, 0}, 1, Types::Rotation, Axis::Local,
                        "linear");
    Frames(29);
    ExpectNear(target->node().localPosition(), {5, 0, 1}, 0.01f);
    f->StopRoutines();
    EXPECT_TRUE(f->animations().empty());
    // Longer than the half second both animations had left. The node must keep its half-done
    // values, neither finishing nor going back to the start.
    Frames(40);
    ExpectNear(target->node().localPosition(), {5, 0, 1}, 0.01f);
    ExpectTurn(target->node().localRotation(), {0, 45, 0}, 0.3f);
}

// Scene data calls the operations by name with typed values: references by id, kinds by name.
class IdsContext : public host::LoadContext {
  public:
    explicit IdsContext(host::SceneObject* object) : object_(object) {}
    // Only id 7 is known; other ids give null, as a reference to nothing would.
    host::SceneObject* ObjectById(long long id) override { return id == 7 ? object_ : nullptr; }

  private:
    host::SceneObject* object_;
};

TEST_F(AnimatorsTest, OperationsAreCalledByNameWithTypedValues) {
    AnimateTransformFunctions* f = MakeFunctions();
    IdsContext ids(target);
    const host::TypeInfo* type = f->typeInfo();
    ASSERT_NE(type, nullptr);
    // Looks the operation up by name and hands it a JSON array of positional arguments. The test
    // on op comes first, so a missing operation is reported as a failed expectation and not
    // called.
    auto call = [&](const char* operation, const char* args) {
        const host::OperationInfo* op = type->FindOperation(operation);
        std::string err;
        const bool ok = op != nullptr && op->call(*f, nlohmann::json::parse(args), &ids, err);
        EXPECT_TRUE(ok) << operation << ": " << err;
    };
    call("SetPosition", R"([{"ref": 7}, [1, 2, 3]])");
    call("SetRotation", R"([{"ref": 7}, [0, 30, 0]])");
    call("SetLocalScale", R"([{"ref": 7}, [2, 2, 2]])");
    ExpectNear(target->node().localPosition(), {1, 2, 3});
    ExpectTurn(target->node().localRotation(), {0, 30, 0});
    ExpectNear(target->node().localScale(), {2, 2, 2});
    // The target has no parent, so the world destination can be read back as a local position. A
    // duration of 0 again lands it within the call.
    call("AnimateTransform",
         R"([{"ref": 7}, [0, 0, 0], [0, 0, 8], 0, "Position", "World", "linear"])");
    ExpectNear(target->node().localPosition(), {0, 0, 8});
    call("SetActive", R"([{"ref": 7}, false])");
    EXPECT_FALSE(target->activeSelf());
    // These are only looked up, not called. Scene data refers to operations by these exact
    // strings, so the odd spelling in the list is part of the contract.
    for (const char* name : {"Translate", "StopAnimation", "StopRoutines", "InstantiateObejct",
                             "DestroyObj", "PlayAnim"}) {
        EXPECT_NE(type->FindOperation(name), nullptr) << name;
    }
}

TEST_F(AnimatorsTest, InstantiateObejctPlacesACopyByTheReferencesParentAndDestroyObjWaits) {
    AnimateTransformFunctions* f = MakeFunctions();
    auto* holder = Make("Holder");
    holder->node().SetPosition({0, 1, 0});
    auto* reference = Make("Reference", holder);
    reference->node().SetEulerAngles({0, 40, 0});
    auto* templ = Make("Confetti");
    // Repeated because the place may differ from copy to copy. With the holder at height 1, x must
    // stay within 2 of the centre and y between 0.5 and 1.5, while z is always exactly 3.
    for (int i = 0; i < 20; ++i) {
        host::SceneObject* copy =
            f->InstantiateObejct(templ, &reference->node(), {2, 0.5f, 3}, {10, 0, 0});
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->node().parent(), &holder->node());
        const Vec3 p = copy->node().position();
        EXPECT_LE(std::abs(p.x), 2.0f);
        EXPECT_GE(p.y, 0.5f - 1e-4f);
        EXPECT_LE(p.y, 1.5f + 1e-4f);
        EXPECT_NEAR(p.z, 3, 1e-4f);
        // The given turn of 10 about x is combined with the reference's heading of 40.
        ExpectTurn(copy->node().rotation(), {10, 40, 0}, 0.1f);
    }
    host::LogCapture log;
    EXPECT_EQ(f->InstantiateObejct({}, &reference->node(), {}, {}), nullptr);
    EXPECT_TRUE(log.Contains("needs an object to copy"));

    // A Ref reads as null once its object is destroyed. The raw pointer templ would dangle, so the
    // checks after the delay go through the Ref.
    const host::Ref<host::SceneObject> doomed = templ;
    f->DestroyObj(templ, 0.5f);
    // Twenty frames are 0.33 s, before the 0.5 s delay ends; forty are 0.67 s, after it.
    Frames(20);
    EXPECT_NE(doomed.get(), nullptr);
    Frames(20);
    EXPECT_EQ(doomed.get(), nullptr);
}

TEST_F(AnimatorsTest, CurvesReadFromSceneDataAndBadOnesAreNamed) {
    content.WriteScene("ok", R"({"objects": [{"name": "A", "components": [
      {"type": "AnimateTransformFunctions", "fields": {"animEasingCurves": [
        {"animEasingCurveName": "pop", "animEasingCurve": "OutBack"},
        {"animEasingCurveName": "hold", "animEasingCurve": [[0, 0], [0.25, 1], [1, 1]]}]}}]}]})");
    ASSERT_TRUE(engine.LoadScene("ok").empty());
    const auto* f = scene().Find("A", true)->GetComponent<AnimateTransformFunctions>();
    ASSERT_EQ(f->animEasingCurves.size(), 2u);
    EXPECT_EQ(f->animEasingCurves[0].animEasingCurve.ease, host::Ease::OutBack);
    const host::EaseCurve& hold = f->animEasingCurves[1].animEasingCurve;
    // Halfway between the keys at 0 and 0.25 the value is halfway between 0 and 1. Between the
    // last two keys it stays 1, and before the first key it is that key's value.
    EXPECT_FLOAT_EQ(hold.Evaluate(0.125f), 0.5f);
    EXPECT_FLOAT_EQ(hold.Evaluate(0.6f), 1);
    EXPECT_FLOAT_EQ(hold.Evaluate(-1), 0);

    // Each pair is an entry and a part of its message. Keys are numbered from 0, so "key 2" is the
    // third one, whose time 0.5 lies before the 1 of its predecessor.
    const char* bad[][2] = {
        {R"({"animEasingCurveName": "a", "animEasingCurve": "Springy"})",
         "no ease named 'Springy' (known: Linear"},
        {R"({"animEasingCurveName": "a", "animEasingCurve": [[0, 0], [1, 1], [0.5, 2]]})",
         "key 2 comes before"},
        {R"({"animEasingCurveName": "a", "animEasingCurve": []})", "expected an ease name or keys"},
        {R"({"animEasingCurve": "Linear"})", "animEasingCurveName"},
    };
    for (const auto& [curve, message] : bad) {
        SCOPED_TRACE(curve);
        content.WriteScene("bad", std::string(R"({"objects": [{"name": "B", "components": [
          {"type": "AnimateTransformFunctions", "fields": {"animEasingCurves": [)") +
                                      curve + "]}}]}]}");
        const std::vector<host::LoadError> errors = engine.LoadScene("bad");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].message.find(message), std::string::npos) << errors[0].message;
    }
}

}  // namespace
