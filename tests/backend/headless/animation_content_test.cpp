// The game's animation controllers, and what --check-content says about Animators.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "backend/headless/content_checker.h"
#include "game/game_types.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/scene.h"
#include "host/host_types.h"
#include "host/render/animator.h"
#include "host/unique_temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Brings an angle into the range above -180 up to 180, so that small swings either way compare as
// small numbers: 350 becomes -10, -190 becomes 170, and -180 becomes 180.
float Signed(float degrees) {
    const float w = std::fmod(degrees, 360.0f);
    return w > 180 ? w - 360 : (w <= -180 ? w + 360 : w);
}

class AnimationContentTest : public ::testing::Test {
  protected:
    // Types are registered before any scene work, and the content folder is the game's own, so
    // these tests run the controllers that are really shipped.
    AnimationContentTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
        engine.SetContentFolder(fs::path(VIRALRUSH_SOURCE_DIR) / "content");
    }
    host::Animator* Play(const std::string& name, const std::string& controller) {
        host::SceneObject* o = engine.scene().CreateObject(name);
        // The object is inactive while the Animator is added and its controller is named.
        // Activating it afterwards means the Animator never becomes active with an empty
        // controller.
        o->SetActive(false);
        auto* a = o->AddComponent<host::Animator>();
        a->controller = controller;
        o->SetActive(true);
        return a;
    }
    host::Engine engine;
};

TEST_F(AnimationContentTest, TheRewardArrowSwingsFortyDegreesEachWayEverySixteenTenths) {
    host::Animator* arrow = Play("Arrow", "reward_arrow");
    ASSERT_TRUE(arrow->playing());
    const double dt = 1.0 / 50;
    std::vector<float> z;  // after each frame: 0.02 s, 0.04 s, ... 3.2 s
    for (int i = 0; i < 160; ++i) {
        engine.Frame(dt);
        z.push_back(Signed(arrow->transform().localEulerAngles().z));
    }
    EXPECT_NEAR(*std::min_element(z.begin(), z.end()), -40, 0.05f);
    EXPECT_NEAR(*std::max_element(z.begin(), z.end()), 40, 0.05f);
    // Up at 0.8 s, down at 1.6 s, up again at 2.4 s: one full swing every 1.6 s.
    EXPECT_NEAR(z[39], 40, 0.05f);
    // Entry i is the angle after i + 1 frames of 0.02 s, so index 79 is 1.6 s and index 119 is 2.4
    // s.
    EXPECT_NEAR(z[79], -40, 0.05f);
    EXPECT_NEAR(z[119], 40, 0.05f);
    // At 0.4 s, half way to the first peak, the arrow passes through the middle.
    EXPECT_NEAR(z[19], 0, 0.05f);
}

TEST_F(AnimationContentTest, PostLegsStrideInOppositePhaseOnTheLimbTriggers) {
    host::Animator* left = Play("LeftLeg", "post_leg");
    host::Animator* right = Play("RightLeg", "post_leg_mirror");
    // Both legs get the same speed and trigger before any frame, so they stay in step and differ
    // only in their controllers.
    for (host::Animator* leg : {left, right}) {
        leg->SetFloat("RunSpeed", 1);
        leg->SetTrigger("Run");
    }
    for (int i = 0; i < 9; ++i)  // 0.15 s into the stride
        engine.Frame(1.0 / 60);
    EXPECT_EQ(left->stateName(), "run");
    const float l = Signed(left->transform().localEulerAngles().x);
    const float r = Signed(right->transform().localEulerAngles().x);
    // Without this check two legs that never moved would pass the mirror test below, since 0
    // equals -0.
    EXPECT_GT(std::fabs(l), 1);
    EXPECT_NEAR(l, -r, 0.05f);
    for (host::Animator* leg : {left, right})
        leg->SetTrigger("Idle");
    // A single frame is enough to bring the leg back to 0, so the change to idle must not blend
    // slowly.
    engine.Frame(1.0 / 60);
    EXPECT_NEAR(Signed(left->transform().localEulerAngles().x), 0, 1e-3f);
}

TEST_F(AnimationContentTest, TheRunnerAnswersTheSceneParameterNames) {
    host::Animator* runner = Play("Model", "runner");
    EXPECT_EQ(runner->stateName(), "idle");
    // Each trigger gets its own frame, so it is taken up before the next one is set. The last,
    // Dance2, decides the final state.
    for (const char* trigger : {"Run", "Dance1", "Idle", "Dance2"}) {
        runner->SetTrigger(trigger);
        engine.Frame(1.0 / 60);
    }
    EXPECT_EQ(runner->stateName(), "dance");
}

// Each broken reference is reported against the scene or prefab that holds the Animator.
TEST_F(AnimationContentTest, TheCheckNamesEveryAnimatorThatCannotPlay) {
    host_test::UniqueTempFolder folder("viralrush-anim-check-");
    const fs::path root = folder.path();
    // An ofstream does not create missing folders, so they have to exist before the first write.
    fs::create_directories(root / "animations");
    fs::create_directories(root / "prefabs");
    fs::create_directories(root / "scenes");
    // The stream is a temporary, closed at the end of the statement, so each file is complete on
    // disk before the check reads it.
    auto write = [&](const std::string& file, const std::string& text) {
        std::ofstream(root / file) << text;
    };
    // Valid by itself, but it animates the alpha of a child "Icon", which every object using it
    // must therefore have.
    write("animations/fade.json", R"({"states": [{"name": "s", "clip": {"length": 1, "loop": true,
      "curves": [{"path": "Icon", "property": "alpha", "keys": [{"time": 0, "value": 1}]}]}}]})");
    // The state has no clip, so the mistake lies in the controller file and not in whoever uses
    // it.
    write("animations/broken.json", R"({"states": [{"name": "s"}]})");
    // This object does have a child "Icon", but one without any component that could be faded.
    write("prefabs/thing.json", R"({"root": {"name": "Thing", "components": [
        {"type": "Animator", "fields": {"controller": "fade"}}],
      "children": [{"name": "Icon"}]}})");
    // A names a controller that does not exist, B has no child "Icon", C uses the broken file and
    // D sets no controller at all.
    write("scenes/Main.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Animator", "fields": {"controller": "nothing"}}]},
      {"name": "B", "components": [{"type": "Animator", "fields": {"controller": "fade"}}]},
      {"name": "C", "components": [{"type": "Animator", "fields": {"controller": "broken"}}]},
      {"name": "D", "components": [{"type": "Animator"}]}]})");
    host::LogCapture quiet;
    const headless::ContentReport report = headless::CheckContent(root);
    const std::vector<std::string> expected = {
        "animations/broken.json: states[0].clip: missing",
        "prefabs/thing.json: Thing [Animator.controller]: controller \"fade\" fades \"Icon\", "
        "which "
        "has no UI image, text or canvas group",
        "scenes/Main.json: A [Animator.controller]: no animation controller \"nothing\" "
        "(animations/nothing.json)",
        "scenes/Main.json: B [Animator.controller]: controller \"fade\" animates \"Icon\", which "
        "is "
        "not below this object",
    };
    // The whole list is compared, in order. C is not reported a second time, since the broken file
    // already has its own entry, and D gives no error.
    EXPECT_EQ(report.errors, expected);
}

}  // namespace
