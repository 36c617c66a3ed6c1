/*
 * Runs the follow, look-at and world-lock components inside an engine, frame by frame, and
 * compares the resulting node transforms with values worked out by hand. Several follow tests
 * place a runner and a camera, let one frame pass so that the follower measures its offsets, and
 * only then move the runner; moving it earlier would change the measured offset and every expected
 * number after it. One test loads its objects from scene JSON instead, which also checks that the
 * field names used there reach the components.
 */
#include "scene/follow.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "host/engine_fixture.h"
#include "host/temp_content_folder.h"
#include "scene/look_at.h"
#include "scene/world_position_lock.h"
#include "scene/world_rotation_lock.h"

namespace {

using util::Vec3;

// Compares axis by axis, so a failure shows which one is off. A tolerance of 0 asks for exact
// equality.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Moves its node by `step` in every Update, as the runner moves itself.
class Mover : public host::Component {
  public:
    // Distance per Update, with no scaling by frame time: 0.2 at 60 frames a second is a speed of
    // 12.
    Vec3 step;
    void Update() override { transform().Translate(step); }
    static void Describe(host::TypeBuilder<Mover>& t) { t.Field("step", &Mover::step); }
};

class FollowTest : public testing_support::EngineTest {
  protected:
    // gtest builds a new fixture for every test, so these registrations repeat on the same global
    // registry. They run before the test body, so scene JSON can name the types, Mover included.
    FollowTest() {
        RegisterGameTypes();
        host::Registry::Global().Register<Mover>("Mover", &Mover::Describe);
    }

    // A runner at (1, 0, 10) and a camera 4 above and 6 behind it, tipped down 20 degrees.
    Follow* MakeCamera(bool smooth) {
        runner = Make("Runner");
        runner->node().SetPosition({1, 0, 10});
        camera = Make("Camera");
        camera->node().SetPosition({1, 4, 4});
        camera->node().SetEulerAngles({20, 0, 0});
        Follow* f = camera->AddComponent<Follow>();
        f->_Target = &runner->node();
        f->_Lerp = smooth;
        // The start x of 1 lies within these limits, so clamping does not shift a smooth camera
        // whose runner has not moved.
        f->_XRange = {-2, 3};
        return f;
    }
    Vec3 cameraAt() const { return camera->node().position(); }
    // Removes the runner and camera of the last case of a table.
    void Reset() {
        // The null checks let a loop call this before its first case. A test that destroys the
        // runner itself must clear the pointer, or this would use a dead object.
        if (runner) scene().DestroyImmediate(*runner);
        if (camera) scene().DestroyImmediate(*camera);
        runner = camera = nullptr;
    }

    host::SceneObject* runner = nullptr;
    host::SceneObject* camera = nullptr;
};

TEST_F(FollowTest, MeasuresItsOffsetsBeforeTheFirstFrameWhateverTheSceneGave) {
    Follow* f = MakeCamera(false);
    // Planted values that the first frame has to overwrite with measured ones: (1, 4, 4) - (1, 0,
    // 10) = (0, 4, -6), and a 20 degree tilt, since the runner is not turned.
    SetField(*f, "posOffset", {100, 100, 100});
    SetField(*f, "rotOffset", {0, 90, 0});
    Frames(1);
    ExpectNear(f->PositionOffset(), {0, 4, -6});
    EXPECT_NEAR(util::Quat::Angle(f->RotationOffset(), util::Quat::Euler(20, 0, 0)), 0, 0.1f);
    EXPECT_FLOAT_EQ(f->StartX(), 1);
    ExpectNear(cameraAt(), {1, 4, 4});
}

TEST_F(FollowTest, RigidFollowingCopiesEveryMoveAtOnceBeyondTheLimits) {
    MakeCamera(false);
    Frames(1);
    // An x of 40 is far past the limit of 3, which rigid following ignores. The offset is added in
    // world axes, (40, 2, 30) + (0, 4, -6) = (40, 6, 24); turned along with the runner's 30
    // degrees it would put x off by 3.
    runner->node().SetPosition({40, 2, 30});
    runner->node().SetEulerAngles({0, 30, 0});
    Frames(1);
    ExpectNear(cameraAt(), {40, 6, 24});
    ExpectNear(camera->node().eulerAngles(), {20, 30, 0});
}

TEST_F(FollowTest, SmoothFollowingSettlesAtTheNearerLimitOrAtItsStartX) {
    struct Case {
        float targetX;
        bool lockX;
        float settledX;
    };
    // With limits of -2 and 3, a target at 50 settles the camera at 3, one at -50 at -2, and one
    // at 2 is simply matched. With the lock the camera stays at its start x of 1.
    const Case cases[] = {{50, false, 3}, {-50, false, -2}, {2, false, 2}, {50, true, 1}};
    for (const Case& c : cases) {
        Reset();
        Follow* f = MakeCamera(true);
        f->lockX = c.lockX;
        // Fixes the offsets and the start x while the runner is still at x 1; the teleport and the
        // steady motion must come after it.
        Frames(1);
        runner->node().SetPosition({c.targetX, 1, 10});
        runner->AddComponent<Mover>()->step = {0, 0, 0.2f};
        Frames(300);
        const Vec3 r = runner->node().position();
        // The camera's own z stands in as the expected one, because z never catches up with a
        // moving target and is checked as a lag below.
        ExpectNear(cameraAt(), {c.settledX, r.y + 4, cameraAt().z}, 0.01f);
        // A target moving at a steady speed is trailed in z by about speed x smooth time (plus
        // half a frame's move, as the goal holds still within each step).
        const float lag = 0.2f * 60 * f->smoothSpeed;
        EXPECT_NEAR(r.z - 6 - cameraAt().z, lag, 0.15f);
        // The lock acts on the node, not on the goal: for a target at 50 the goal is still the
        // clamped 3 while the camera stays at 1.
        EXPECT_FLOAT_EQ(f->SmoothGoal().x, c.lockX ? 3 : c.settledX) << c.targetX;
    }
}

TEST_F(FollowTest, SmoothFollowingEasesInsteadOfJumping) {
    Follow* f = MakeCamera(true);
    Frames(1);
    // Moves the goal from z 4 to z 14, so a rigid camera would cover 10 units in the next frame.
    runner->node().SetPosition({1, 0, 20});
    Frames(1);
    const float firstStep = cameraAt().z - 4;
    EXPECT_GT(firstStep, 0);
    EXPECT_LT(firstStep, 2);  // far from the 10 the rigid camera would jump
    EXPECT_GT(f->SmoothVelocity().z, 0);
    Frames(2);
    EXPECT_GT(cameraAt().z - 4 - firstStep, firstStep);  // still speeding up
}

TEST_F(FollowTest, SmoothFollowingTurnsTowardTheOffsetRotationNotTheTargets) {
    // Both start turned 90 degrees about y, so the measured offset is the camera's tilt alone.
    runner = Make("Runner");
    runner->node().SetEulerAngles({0, 90, 0});
    camera = Make("Camera");
    camera->node().SetPosition({0, 4, -6});
    camera->node().SetEulerAngles({20, 90, 0});
    Follow* f = camera->AddComponent<Follow>();
    f->_Target = &runner->node();
    f->_Lerp = true;
    f->_XRange = {-10, 10};
    // Ten seconds at 60 frames a second, enough for the turn to settle. The camera's yaw goes from
    // 90 to 0 although the runner stays at 90; rigid following would have kept it at 90.
    Frames(600);
    EXPECT_LT(util::Quat::Angle(camera->node().rotation(), util::Quat::Euler(20, 0, 0)), 0.5f);
}

TEST_F(FollowTest, ADestroyedTargetLeavesTheNodeWhereItLastWas) {
    for (bool smooth : {false, true}) {
        Reset();
        MakeCamera(smooth);
        runner->AddComponent<Mover>()->step = {0, 0, 0.1f};
        Frames(30);
        scene().Destroy(*runner);
        Frames(1);
        runner = nullptr;
        // Read only after the frame that follows the destruction, so whatever the camera did in
        // that frame is part of its resting place.
        const Vec3 last = cameraAt();
        Frames(30);
        // Zero tolerance: in smooth mode, left-over velocity must not carry the camera on by even
        // a little.
        ExpectNear(cameraAt(), last, 0);
    }
}

TEST_F(FollowTest, EachModeFollowsAtItsOwnPointOfTheFrame) {
    host_test::TempContentFolder content{engine};
    content.WriteScene("follow", R"({"objects": [
      {"id": 1, "name": "Runner", "components": [{"type": "Mover", "fields": {"step": [0, 0, 1]}}]},
      {"name": "Late", "position": [0, 3, -5], "components": [{"type": "Follow", "fields": {
         "_Target": {"ref": 1}, "_Mode": "AfterFrameUpdates", "_XRange": {"min": -1, "max": 1}}}]},
      {"name": "Physics", "position": [0, 3, -5], "components": [{"type": "Follow", "fields": {
         "_Target": {"ref": 1}, "_Mode": "EachPhysicsStep"}}]},
      {"name": "Eye", "components": [{"type": "LookAt", "fields": {
         "_Target": {"ref": 1}, "_Lerp": true, "_LookAtSpeed": 4, "offset": [0, 90, 0]}}]},
      {"name": "Locks", "components": [
         {"type": "WorldPositionLock", "fields": {"X": true, "Y": false, "Z": true}},
         {"type": "WorldRotationLock"}]}
    ]})");
    // LoadScene returns its errors, so an empty result means that every object was accepted.
    ASSERT_TRUE(engine.LoadScene("follow").empty());
    auto at = [&](const char* name) { return scene().Find(name, true)->node().position(); };
    const Follow* late = scene().Find("Late", true)->GetComponent<Follow>();
    EXPECT_EQ(late->_XRange.max, 1);
    const LookAt* eye = scene().Find("Eye", true)->GetComponent<LookAt>();
    EXPECT_TRUE(eye->_Lerp);
    EXPECT_EQ(eye->_LookAtSpeed, 4);
    EXPECT_EQ(eye->offset, (Vec3{0, 90, 0}));
    host::SceneObject* locks = scene().Find("Locks", true);
    const auto* held = locks->GetComponent<WorldPositionLock>();
    EXPECT_TRUE(held->X && !held->Y && held->Z);
    EXPECT_NE(locks->GetComponent<WorldRotationLock>(), nullptr);
    // Three frames of 0.01 s: the runner moves in each; the one physics step of 0.02 s falls due
    // in the second frame, before that frame's move.
    Frames(3, 0.01);
    EXPECT_FLOAT_EQ(at("Runner").z, 3);
    // After the frame's updates the camera has seen this frame's move.
    EXPECT_FLOAT_EQ(at("Late").z, 3 - 5);
    // The step ran when the runner had moved once, to z 1. The third frame brings the clock to
    // 0.03, short of the next step at 0.04, so the camera has not followed the later moves.
    EXPECT_FLOAT_EQ(at("Physics").z, 1 - 5);
}

TEST_F(FollowTest, LookAtFacesTheTargetThenAddsItsOffset) {
    struct Case {
        Vec3 target;
        Vec3 offset;
        bool lerp;
        Vec3 forward;
    };
    const float h = 0.70710678f;
    // The eye stays at the origin, so the expected forward is the target's direction at length 1.
    // In the fourth case facing (0, 0, -4) is a yaw of 180, and the offset makes it 270, which
    // points along -x. The target straight below is the awkward one, as its direction is parallel
    // to world up.
    const Case cases[] = {
        {{10, 0, 10}, {0, 0, 0}, false, {h, 0, h}}, {{0, 5, 5}, {0, 0, 0}, false, {0, h, h}},
        {{0, -3, 0}, {0, 0, 0}, false, {0, -1, 0}}, {{0, 0, -4}, {0, 90, 0}, false, {-1, 0, 0}},
        {{10, 0, 0}, {0, 0, 0}, true, {0, 0, 1}},  // with _Lerp the node is left alone
    };
    for (const Case& c : cases) {
        host::SceneObject* target = Make("Target");
        target->node().SetPosition(c.target);
        host::SceneObject* eye = Make("Eye");
        LookAt* look = eye->AddComponent<LookAt>();
        look->_Target = &target->node();
        look->offset = c.offset;
        look->_Lerp = c.lerp;
        Frames(1);
        ExpectNear(eye->node().forward(), c.forward);
        // World up stays up: no roll unless the offset asks for it.
        EXPECT_NEAR(eye->node().right().y, 0, 1e-4f);
        scene().DestroyImmediate(*eye);
        scene().DestroyImmediate(*target);
    }
}

TEST_F(FollowTest, LookAtWithoutATargetOrOnItKeepsItsRotation) {
    host::SceneObject* eye = Make("Eye");
    eye->node().SetEulerAngles({0, 45, 0});
    LookAt* look = eye->AddComponent<LookAt>();
    Frames(1);
    // The new target sits exactly on the eye, so there is no direction to face and the 45 degrees
    // must survive.
    host::SceneObject* target = Make("Target");
    look->_Target = &target->node();
    Frames(1);
    EXPECT_NEAR(eye->node().eulerAngles().y, 45, 1e-3f);
    scene().Destroy(*target);
    Frames(2);
    EXPECT_NEAR(eye->node().eulerAngles().y, 45, 1e-3f);
}

TEST_F(FollowTest, WorldPositionLockHoldsOnlyTheFlaggedAxes) {
    host::SceneObject* parent = Make("Runner");
    host::SceneObject* shadow = Make("Shadow", parent);
    shadow->node().SetLocalPosition({0, 0.5f, 0});
    // Add the lock after placing the node: the start position is taken at once, as the check
    // before any frame shows. The flags may still be set later.
    auto* lock = shadow->AddComponent<WorldPositionLock>();
    lock->Y = true;
    ExpectNear(lock->StartPosition(), {0, 0.5f, 0});
    parent->AddComponent<Mover>()->step = {0.5f, 1, 2};
    Frames(4);
    // Four steps of (0.5, 1, 2) move the parent by (2, 4, 8); x and z follow it while y stays at
    // 0.5.
    ExpectNear(shadow->node().position(), {2, 0.5f, 8});
}

TEST_F(FollowTest, WorldRotationLockUndoesEveryTurnOfItsParents) {
    host::SceneObject* spinner = Make("Spinner");
    host::SceneObject* label = Make("Label", spinner);
    label->node().SetLocalEulerAngles({10, 0, 0});
    label->AddComponent<WorldRotationLock>();
    for (int i = 1; i <= 5; ++i) {
        // The spinner is already turned when the first frame runs, so the rotation to hold cannot
        // be taken from that frame; it has to date from when the lock was added.
        spinner->node().SetEulerAngles({0, 37.0f * static_cast<float>(i), 15});
        Frames(1);
        EXPECT_LT(util::Quat::Angle(label->node().rotation(), util::Quat::Euler(10, 0, 0)), 0.01f);
    }
}

}  // namespace
