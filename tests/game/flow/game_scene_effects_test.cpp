// The effects the game scene gives the runner, played on the real content: each shows, and each
// pooled copy goes back to the pool its owner spawned it from, so a level's bursts reuse copies.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/flow_fixture.h"
#include "game/player/player_controller.h"
#include "host/core/pools.h"
#include "host/render/animator.h"
#include "host/render/particle_effect.h"
#include "util/math.h"

namespace {

using flow_test::FlowTest;

class GameSceneEffectsTest : public FlowTest {
  protected:
    GameSceneEffectsTest() {
        engine.SetContentFolder(std::string(VIRALRUSH_SOURCE_DIR) + "/content");
    }
    void Load() {
        const auto errors = engine.LoadScene("Game");
        ASSERT_TRUE(errors.empty()) << errors.front().ToString();
        Frames(1);
        player = PlayerController::Instance.get();
        ASSERT_NE(player, nullptr);
    }
    host::Pools& pools() { return host::Pools::Current(); }

    PlayerController* player = nullptr;
};

// The start turns the model to the play rotation; a gain restarts the collect burst and the like
// button's pulse.
TEST_F(GameSceneEffectsTest, TheStartTurnsTheModelAndAGainShowsTheCollectBurst) {
    Load();
    host::Node* turn = player->_AnimRotateParent.get();
    ASSERT_NE(turn, nullptr);
    EXPECT_NEAR(turn->eulerAngles().y, 25, 1e-3f);
    GameController::Instance->_UIManager->StartLevel();
    Frames(40);
    EXPECT_NEAR(util::WrapDegrees(turn->eulerAngles().y), player->_PlayRotation.y, 1e-3f);

    host::SceneObject* burst = player->_CollectParticle.get();
    ASSERT_NE(burst, nullptr);
    const auto* effect = burst->GetComponent<host::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    const int before = effect->restartCount();
    player->ShowCollectParticle();
    EXPECT_TRUE(burst->activeInHierarchy());
    EXPECT_EQ(effect->restartCount(), before + 1);

    player->_CurrentCount += 5;
    player->SetNumberModels();
    Frames(1);
    const host::SceneObject* button = player->_LikeModel.get();
    ASSERT_NE(button, nullptr);
    const auto* pulse = button->GetComponent<host::Animator>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->stateName(), "pop");
    EXPECT_GT(button->node().localScale().x, 0.7f);
    Frames(30);
    EXPECT_NEAR(button->node().localScale().x, 0.7f, 1e-4f);
}

// The upgrade burst and the money burst stand where they are asked for and go back to the
// player's pool once they have faded; the next burst reuses the copy.
TEST_F(GameSceneEffectsTest, BurstsGoBackToTheRunnersPool) {
    Load();
    player->transform().SetPosition({1.5f, 0, 12});
    player->ShowUpgradeParticles();
    host::SceneObject* upgrade = scene().Find("UpgradeParticles", true);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_TRUE(pools().IsSpawned(*upgrade));
    const util::Vec3 at = upgrade->node().position();
    EXPECT_FLOAT_EQ(at.x, 1.5f);
    EXPECT_FLOAT_EQ(at.y, player->_UpgradeParticles->position().y);
    EXPECT_FLOAT_EQ(at.z, 12);

    host::SceneObject* pickup = Make("Pickup");
    pickup->node().SetPosition({-2, 0, 30});
    player->ShowMoneyParticle(pickup->node());
    host::SceneObject* money = scene().Find("DollarParticles", true);
    ASSERT_NE(money, nullptr);
    EXPECT_TRUE(pools().IsSpawned(*money));
    EXPECT_FLOAT_EQ(money->node().position().x, -2);
    EXPECT_FLOAT_EQ(money->node().position().z, 30);

    Frames(90);  // 1.5 s: both bursts have faded
    EXPECT_FALSE(pools().IsSpawned(*upgrade));
    EXPECT_FALSE(pools().IsSpawned(*money));
    const int copies = pools().InstanceCount(player->_3DPool);
    player->ShowUpgradeParticles();
    EXPECT_EQ(pools().InstanceCount(player->_3DPool), copies);
    EXPECT_TRUE(pools().IsSpawned(*upgrade));
}

}  // namespace
