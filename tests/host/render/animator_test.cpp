#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "host/core/log.h"
#include "host/engine_fixture.h"
#include "host/model_types.h"
#include "host/render/animation_clip.h"
#include "host/render/animation_controller.h"
#include "host/render/animator.h"
#include "host/render/animators.h"
#include "host/temp_content_folder.h"
#include "host/ui/canvas_group.h"
#include "host/ui/ui_image.h"

namespace {

using util::Vec3;

constexpr double kFrame = 0.1;  // a round step keeps the expected poses easy to read

// The signed angle of a local Euler axis in (-180, 180].
float Signed(float degrees) {
    const float w = std::fmod(degrees, 360.0f);
    return w > 180 ? w - 360 : (w <= -180 ? w + 360 : w);
}

host::AnimationCurve Curve(std::initializer_list<host::Keyframe> keys) {
    host::AnimationCurve c;
    c.keys = keys;
    return c;
}

TEST(AnimationCurveTest, HoldsOutsideItsKeysAndBlendsBetweenThem) {
    const auto L = host::Interpolation::Linear;
    const auto E = host::Interpolation::Eased;
    const host::AnimationCurve linear = Curve({{0.5f, 10, L}, {1.5f, 30, L}, {2.5f, 0, L}});
    const host::AnimationCurve eased = Curve({{0, 0, E}, {1, 100, L}});
    const host::AnimationCurve single = Curve({{0.3f, 7, E}});
    struct Case {
        const host::AnimationCurve* curve;
        float time;
        float value;
    };
    const Case cases[] = {
        {&linear, 0, 10},          // before the first key
        {&linear, 0.5f, 10},       // at a key
        {&linear, 1.0f, 20},       // half way
        {&linear, 1.5f, 30},       // at a middle key
        {&linear, 2.0f, 15},       // the second segment
        {&linear, 9, 0},           // after the last key
        {&eased, 0.5f, 50},        // an ease in and out is symmetric
        {&eased, 0.25f, 15.625f},  // slow near the key: 3u^2 - 2u^3
        {&eased, 0.9f, 97.2f},    {&eased, 1, 100}, {&single, 5, 7},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-4f) << "at " << c.time;
}

TEST(AnimationClipTest, ALoopStartsOverAndAOnceClipHoldsAtItsEnds) {
    host::AnimationClip loop;
    loop.length = 2;
    loop.loop = true;
    host::AnimationClip once = loop;
    once.loop = false;
    EXPECT_FLOAT_EQ(loop.LocalTime(0.5), 0.5f);
    EXPECT_FLOAT_EQ(loop.LocalTime(2.0), 0.0f);
    EXPECT_FLOAT_EQ(loop.LocalTime(5.5), 1.5f);
    EXPECT_FLOAT_EQ(loop.LocalTime(-0.5), 1.5f);  // a negative speed plays it backwards
    EXPECT_FLOAT_EQ(once.LocalTime(5.5), 2.0f);
    EXPECT_FLOAT_EQ(once.LocalTime(-1), 0.0f);
}

// Each test writes its controllers into a content folder of its own.
class AnimatorTest : public testing_support::EngineTest {
  protected:
    AnimatorTest() {
        host::RegisterModelTypes();
        std::filesystem::create_directories(content.path() / "animations");
    }

    void Controller(const std::string& name, const std::string& json) {
        content.Write("animations/" + name + ".json", json);
    }
    host::Animator* Animated(host::SceneObject* o, const std::string& controller) {
        auto* a = o->AddComponent<host::Animator>();
        a->controller = controller;
        // Added to an active object it has already started, with no controller named; restart.
        o->SetActive(false);
        o->SetActive(true);
        return a;
    }

    host_test::TempContentFolder content{engine};
};

// Two states: "idle" holds x at 0; "move" (a once clip of 1 s) slides x from 0 to 10 and eases
// y; triggers and a float lead between them.
const char* kMover = R"({
  "states": [
    {"name": "idle", "clip": {"length": 1, "loop": true, "curves": [
      {"property": "position.x", "keys": [{"time": 0, "value": 0}]}]}},
    {"name": "move", "clip": {"length": 1, "loop": false, "curves": [
      {"property": "position.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}]}},
    {"name": "back", "clip": {"length": 1, "loop": true, "curves": [
      {"property": "position.x", "keys": [{"time": 0, "value": -5}]}]}}
  ],
  "transitions": [
    {"from": "idle", "to": "move", "trigger": "Go"},
    {"from": "move", "to": "back", "exitTime": 1},
    {"from": "back", "to": "idle", "conditions": [{"parameter": "Speed", "less": 0.5}]},
    {"from": "idle", "to": "back", "trigger": "Go",
     "conditions": [{"parameter": "Speed", "greater": 2}]}
  ]
})";

TEST_F(AnimatorTest, ALoopingSwingRepeatsOnTheGameClock) {
    Controller("swing", R"({"states": [{"name": "swing", "clip": {"length": 1.6, "loop": true,
      "curves": [{"path": "", "property": "rotation.z", "keys": [
        {"time": 0, "value": -40, "interpolation": "eased"},
        {"time": 0.8, "value": 40, "interpolation": "eased"},
        {"time": 1.6, "value": -40}]}]}}]})");
    host::SceneObject* arrow = Make("Arrow");
    host::Animator* a = Animated(arrow, "swing");
    ASSERT_TRUE(a->playing());
    Frames(4, kFrame);  // 0.4 s: half way up, where the eased swing crosses 0
    EXPECT_NEAR(Signed(arrow->node().localEulerAngles().z), 0, 0.01f);
    Frames(4, kFrame);  // 0.8 s: the top
    EXPECT_NEAR(Signed(arrow->node().localEulerAngles().z), 40, 0.01f);
    Frames(16 + 2, kFrame);  // 2.6 s: 1.0 s into the second swing, on the way down
    EXPECT_NEAR(Signed(arrow->node().localEulerAngles().z), 40 - 80 * 0.15625f, 0.01f);

    // Game time: a time scale of 0 stops the clip.
    engine.clock().SetTimeScale(0);
    const float held = arrow->node().localEulerAngles().z;
    Frames(5, kFrame);
    EXPECT_FLOAT_EQ(arrow->node().localEulerAngles().z, held);
}

TEST_F(AnimatorTest, TriggersFloatsAndExitTimesLeadFromStateToState) {
    Controller("mover", kMover);
    host::SceneObject* o = Make("Mover");
    host::Animator* a = Animated(o, "mover");
    Frames(3, kFrame);
    EXPECT_EQ(a->stateName(), "idle");

    // A trigger is taken in the frame it is set, and consumed.
    a->SetTrigger("Go");
    Frames(1, kFrame);
    EXPECT_EQ(a->stateName(), "move");
    EXPECT_FALSE(a->IsTriggerSet("Go"));
    Frames(5, kFrame);
    EXPECT_NEAR(o->node().localPosition().x, 5, 1e-4f);

    // The once clip plays to its end, then its exit time leads on.
    Frames(5, kFrame);
    EXPECT_EQ(a->stateName(), "back");
    EXPECT_FLOAT_EQ(o->node().localPosition().x, -5);

    // A float condition: Speed (never set) reads 0, below 0.5.
    Frames(1, kFrame);
    EXPECT_EQ(a->stateName(), "idle");

    // Trigger and condition together: the first matching transition in file order wins, and a
    // trigger with no transition from the playing state waits.
    a->SetFloat("Speed", 3);
    a->SetTrigger("Go");
    Frames(1, kFrame);
    EXPECT_EQ(a->stateName(), "move");
    a->SetTrigger("Go");
    Frames(2, kFrame);
    EXPECT_EQ(a->stateName(), "move");
    EXPECT_TRUE(a->IsTriggerSet("Go"));
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndDoNotRestartTheStatePlaying) {
    Controller("legs", R"({
      "states": [
        {"name": "idle", "clip": {"length": 1, "loop": true, "curves": [
          {"property": "rotation.x", "keys": [{"time": 0, "value": 0}]}]}},
        {"name": "run", "speedParameter": "RunSpeed", "clip": {"length": 1, "loop": true, "curves": [
          {"property": "rotation.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 50}]}]}}
      ],
      "transitions": [
        {"from": "any", "to": "run", "trigger": "Run"},
        {"from": "any", "to": "idle", "trigger": "Idle"}
      ]})");
    host::SceneObject* leg = Make("Leg");
    host::Animator* a = Animated(leg, "legs");
    a->SetFloat("RunSpeed", 2);
    a->SetTrigger("Run");
    Frames(1, kFrame);
    EXPECT_EQ(a->stateName(), "run");
    Frames(2, kFrame);  // twice as fast: 0.4 s of clip
    EXPECT_NEAR(a->stateTime(), 0.4, 1e-6);
    EXPECT_NEAR(leg->node().localEulerAngles().x, 20, 0.01f);

    // Run again while running: not restarted, and the trigger is spent, so the idle that follows
    // is not undone by a stale run.
    a->SetTrigger("Run");
    Frames(1, kFrame);
    EXPECT_NEAR(a->stateTime(), 0.6, 1e-6);
    EXPECT_FALSE(a->IsTriggerSet("Run"));
    a->SetTrigger("Idle");
    Frames(2, kFrame);
    EXPECT_EQ(a->stateName(), "idle");
}

TEST_F(AnimatorTest, DisabledHoldsThePoseAndReenablingStartsOver) {
    Controller("mover", kMover);
    host::SceneObject* o = Make("Mover");
    host::Animator* a = Animated(o, "mover");
    a->SetTrigger("Go");
    Frames(4, kFrame);
    const float held = o->node().localPosition().x;
    EXPECT_NEAR(held, 3, 1e-4f);

    a->SetEnabled(false);
    Frames(10, kFrame);
    EXPECT_FLOAT_EQ(o->node().localPosition().x, held);
    EXPECT_FALSE(a->playing());
    a->SetTrigger("Go");  // set while disabled: gone when it starts over

    a->SetEnabled(true);
    Frames(1, kFrame);
    EXPECT_EQ(a->stateName(), "idle");
    EXPECT_FLOAT_EQ(o->node().localPosition().x, 0);

    // The same for the object: inactive holds, active again starts over.
    a->SetTrigger("Go");
    Frames(3, kFrame);
    o->SetActive(false);
    Frames(5, kFrame);
    EXPECT_NEAR(o->node().localPosition().x, 2, 1e-4f);
    o->SetActive(true);
    Frames(1, kFrame);
    EXPECT_EQ(a->stateName(), "idle");
    EXPECT_EQ(a->restartCount(), 4);
}

TEST_F(AnimatorTest, CurvesReachChildrenByPathAndFadeUiElements) {
    Controller("panel", R"({"states": [{"name": "show", "clip": {"length": 1, "loop": false,
      "curves": [
        {"path": "Arm/Hand", "property": "scale.y", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]},
        {"path": "Arm/Hand", "property": "rotation.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 30}]},
        {"path": "Icon", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
        {"path": "", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.5}]}
      ]}}]})");
    host::SceneObject* root = Make("Panel");
    auto* group = root->AddComponent<host::CanvasGroup>();
    host::SceneObject* arm = Make("Arm", root);
    host::SceneObject* decoy = Make("Hand", root);  // a "Hand" that is not Arm's child
    host::SceneObject* hand = Make("Hand", arm);
    hand->node().SetLocalScale({2, 1, 4});
    hand->node().SetLocalEulerAngles({10, 0, 20});
    auto* icon = Make("Icon", root)->AddComponent<host::UIImage>();
    Animated(root, "panel");
    Frames(5, kFrame);

    EXPECT_NEAR(group->alpha, 0.75f, 1e-5f);
    EXPECT_NEAR(icon->alpha(), 0.5f, 1e-5f);
    // Only the animated axes change; the others keep the node's own values.
    const Vec3 s = hand->node().localScale();
    EXPECT_FLOAT_EQ(s.x, 2);
    EXPECT_NEAR(s.y, 2, 1e-5f);
    EXPECT_FLOAT_EQ(s.z, 4);
    const Vec3 e = hand->node().localEulerAngles();
    EXPECT_NEAR(e.x, 10, 0.01f);
    EXPECT_NEAR(e.y, 15, 0.01f);
    EXPECT_NEAR(e.z, 20, 0.01f);
    EXPECT_EQ(decoy->node().localScale().y, 1);
}

TEST_F(AnimatorTest, AMissingControllerOrPathLogsOnceAndHoldsStill) {
    Controller("reach", R"({"states": [{"name": "s", "clip": {"length": 1, "loop": true,
      "curves": [{"path": "Nowhere", "property": "position.y", "keys": [{"time": 0, "value": 5}]},
                 {"property": "position.z", "keys": [{"time": 0, "value": 2}]}]}}]})");
    host::LogCapture log;
    host::SceneObject* a = Make("A");
    host::SceneObject* b = Make("A");
    a->node().SetLocalPosition({1, 1, 1});
    host::Animator* animA = Animated(a, "absent");
    Animated(b, "absent");
    Frames(3, kFrame);
    EXPECT_FALSE(animA->playing());
    EXPECT_EQ(a->node().localPosition(), (Vec3{1, 1, 1}));
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("animations/absent.json"));

    // A path that names no node skips its curve; the others play.
    log.Clear();
    host::SceneObject* c = Make("C");
    Animated(c, "reach");
    Frames(2, kFrame);
    EXPECT_EQ(c->node().localPosition(), (Vec3{0, 0, 2}));
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("\"Nowhere\""));

    // A name that would reach outside the folder is refused without a read.
    log.Clear();
    Animated(Make("D"), "../scenes/x");
    EXPECT_TRUE(log.Contains("a controller name is a file name"));
}

TEST_F(AnimatorTest, TheControllerNameIsReadWhenItStartsOver) {
    Controller("mover", kMover);
    host::SceneObject* o = Make("Digit");
    host::Animator* a = o->AddComponent<host::Animator>();
    EXPECT_FALSE(a->playing());
    a->controller = "mover";
    Frames(1, kFrame);
    EXPECT_FALSE(a->playing());  // not until it restarts
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(a->playing());
    EXPECT_EQ(host::Animators::Current().playingCount(), 1);
    host::Destroy(*o);
    Frames(2, kFrame);
    EXPECT_EQ(host::Animators::Current().playingCount(), 0);
}

// What is wrong with each broken controller, and where.
TEST(AnimationControllerTest, EveryFaultIsNamedWithItsPlace) {
    const std::string clip =
        R"("clip": {"length": 1, "loop": true, "curves": [{"property": "alpha", "keys": [{"time": 0, "value": 1}]}]})";
    const std::string ok = R"({"name": "a", )" + clip + "}";
    struct Case {
        std::string json;
        std::string error;
    };
    const Case cases[] = {
        {"[]", "(top): must be an object"},
        {R"({"states": []})", "states: must be a non-empty array"},
        {R"({"states": [)" + ok + R"(], "extra": 1})", "extra: unknown key"},
        {R"({"states": [{"name": "a", "clip": {"length": 1, "loop": true, "curves": []}}]})",
         "states[0].clip.curves: must be a non-empty array (an empty clip)"},
        {R"({"states": [{"name": "a", "clip": {"length": "1", "loop": true, "curves": []}}]})",
         "states[0].clip.length: must be a number"},
        {R"({"states": [{"name": "a", "clip": {"length": 0, "loop": true, "curves": []}}]})",
         "states[0].clip.length: must be above 0"},
        {R"({"states": [{"name": "a", "clip": {"length": 1, "curves": []}}]})",
         "states[0].clip.loop: missing"},
        {R"({"states": [{"name": "a", "clip": {"length": 1, "loop": true, "curves": [
           {"property": "colour", "keys": [{"time": 0, "value": 1}]}]}}]})",
         "states[0].clip.curves[0].property: unknown property \"colour\""},
        {R"({"states": [{"name": "a", "clip": {"length": 1, "loop": true, "curves": [
           {"property": "scale.x", "keys": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 2}]}]}}]})",
         "states[0].clip.curves[0].keys[1]: keys out of order: time 0.2 is not after 0.5"},
        {R"({"states": [{"name": "a", "clip": {"length": 1, "loop": true, "curves": [
           {"property": "scale.x", "keys": [{"time": 2, "value": 1}]}]}}]})",
         "states[0].clip.curves[0].keys[0]: time 2 is outside the clip (0 to 1)"},
        {R"({"states": [{"name": "a", "clip": {"length": 1, "loop": true, "curves": [
           {"property": "scale.x", "keys": [{"time": 0, "value": 1, "interpolation": "bouncy"}]}]}}]})",
         "keys[0].interpolation: unknown interpolation \"bouncy\""},
        {R"({"states": [)" + ok + "," + ok + "]}", "states[1].name: a second state named \"a\""},
        {R"({"states": [)" + ok +
             R"(], "transitions": [{"from": "a", "to": "b", "trigger": "T"}]})",
         "transitions[0].to: unknown state \"b\""},
        {R"({"states": [)" + ok + R"(], "transitions": [{"from": "a", "to": "a"}]})",
         "transitions[0]: needs a trigger, a condition or an exit time"},
        {R"({"states": [)" + ok +
             R"(], "transitions": [{"from": "any", "to": "a", "conditions": [{"parameter": "p"}]}]})",
         "conditions[0]: needs exactly one of \"greater\" and \"less\""},
    };
    for (const Case& c : cases) {
        const auto r =
            host::AnimationController::Parse(nlohmann::json::parse(c.json), "animations/x.json");
        ASSERT_FALSE(r.ok()) << c.json;
        EXPECT_NE(r.error().find("animations/x.json: "), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
    EXPECT_TRUE(
        host::AnimationController::Parse(nlohmann::json::parse(R"({"states": [)" + ok + "]}"), "x")
            .ok());
}

}  // namespace
