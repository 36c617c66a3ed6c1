/*
 * Checks that a pair of legs starts its run when activated, if asked to, and goes idle on request.
 * MakeNames supplies the animator parameter names through an AnimParamManager; MakeLegs builds an
 * inactive object with two animators and a LimbAnimation. Activating that object starts the
 * behaviour, and the tests then read each animator's trigger history.
 */
#include "game/track/limb_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/anim_param_manager.h"
#include "game/track/track_types.h"
#include "host/engine_fixture.h"
#include "host/host_types.h"
#include "host/render/animator.h"

namespace {

class LimbAnimationTest : public testing_support::EngineTest {
  protected:
    LimbAnimationTest() {
        // Host and track types are both registered before a test creates its first object.
        host::RegisterHostTypes();
        RegisterTrackTypes();
    }
    void MakeNames() {
        auto* names = Make("AnimParams")->AddComponent<AnimParamManager>();
        names->_RunParam = "Run";
        names->_IdleParam = "Idle";
        names->_RunSpeed = "RunSpeed";
    }
    // Legs whose two animators come before the LimbAnimation on the same object, built inactive.
    LimbAnimation* MakeLegs(bool playOnStart) {
        host::SceneObject* legs = Make("Legs");
        // Inactive while it is wired: playOnStart, both legs and the speed must be set before
        // activation, which is the moment they are used.
        legs->SetActive(false);
        auto* left = legs->AddComponent<host::Animator>();
        auto* right = legs->AddComponent<host::Animator>();
        auto* limbs = legs->AddComponent<LimbAnimation>();
        limbs->playOnStart = playOnStart;
        limbs->_LeftLegAnim = left;
        limbs->_RightLegAnim = right;
        limbs->_Speed = 1.5f;
        return limbs;
    }
    static std::vector<std::string> Triggers(const host::Ref<host::Animator>& leg) {
        return leg.get()->triggerHistory();
    }
};

TEST_F(LimbAnimationTest, RunsOnActivationWhenAskedAndIdlesOnRequest) {
    MakeNames();
    LimbAnimation* running = MakeLegs(true);
    LimbAnimation* still = MakeLegs(false);
    running->gameObject().SetActive(true);
    still->gameObject().SetActive(true);
    for (const auto& leg : {running->_LeftLegAnim, running->_RightLegAnim}) {
        EXPECT_TRUE(leg.get()->IsTriggerSet("Run"));
        EXPECT_FLOAT_EQ(leg.get()->GetFloat("RunSpeed"), 1.5f);
    }
    // Activated as well, but with playOnStart off, so its history is empty and the later Idle is
    // its first trigger.
    EXPECT_TRUE(Triggers(still->_LeftLegAnim).empty());

    still->PlayIdleAnim();
    EXPECT_EQ(Triggers(still->_LeftLegAnim), std::vector<std::string>{"Idle"});
    EXPECT_EQ(Triggers(still->_RightLegAnim), std::vector<std::string>{"Idle"});
}

// With no AnimParamManager there are no names to trigger. Both the start on activation and the
// idle request must then pass quietly.
TEST_F(LimbAnimationTest, WithoutParameterNamesNothingPlays) {
    LimbAnimation* limbs = MakeLegs(true);
    limbs->gameObject().SetActive(true);
    limbs->PlayIdleAnim();
    EXPECT_TRUE(Triggers(limbs->_LeftLegAnim).empty());
}

}  // namespace
