/*
 * Checks one end post from its first like to its payout and removal. The tests open a post with
 * chosen values, feed it likes through trigger contacts or directly through IncreaseCurrentLike,
 * and compare the labels with the money the player receives. Removal is covered both with a
 * runner, whose burst takes the post away, and without one, where a delayed call by name does it.
 */
#include "game/track/end_system_post.h"

#include <gtest/gtest.h>

#include <cmath>

#include "backend/headless/simulated_haptics.h"
#include "game/track/end_section_fixture.h"
#include "host/core/pools.h"
#include "host/core/trace.h"
#include "host/platform/haptics_service.h"

namespace {

class EndSystemPostTest : public track_test::EndSectionTest {
  protected:
    EndSystemPostTest() { host::HapticsService::SetCurrent(&haptics); }
    // The service holds a pointer to the haptics member, so it is cleared before that member is
    // destroyed.
    ~EndSystemPostTest() override { host::HapticsService::SetCurrent(nullptr); }

    // An open post under a plain parent, with the player's scene running.
    EndSystemPost* OpenPost(float required, float received, float amount) {
        Play(10);
        Frames(20);  // past the sound manager's least interval between two haptics
        host::SceneObject* parent = Make("Tile");
        // The parent stays inactive until the amounts are filled in, so the post's first label
        // texts already show them.
        parent->SetActive(false);
        EndSystemPost* post = AddPost(*parent, 1);
        post->_ReqLikes = required;
        post->_CurrentLikes = received;
        post->_WinningAmount = amount;
        parent->SetActive(true);
        return post;
    }

    headless::SimulatedHaptics haptics;
};

// The likes label shows what is still missing: 60 - 50 = 10, then 5, then 0. The money label drops
// the fraction of 2500.5, but the payment keeps it.
TEST_F(EndSystemPostTest, ThrownLikesCountUntilTheRequirementThenThePostPaysOnceAndGoes) {
    EndSystemPost* post = OpenPost(60, 50, 2500.5f);
    EXPECT_EQ(Text(post->_LikesTxt), "10");
    EXPECT_EQ(Text(post->_WinningAmountTxt), "$2500");
    EXPECT_EQ(post->RestScale(), (util::Vec3{1, 1, 1}));
    // Starting from 100 shows that the payout is added to the player's money: 100 + 2500.5 =
    // 2600.5.
    player->SetMoneyCollected(100);
    host::SceneObject* burst = engine.templates().CreateObject("Dollars");
    controller->_DollarParticles = &burst->node();

    host::TraceCapture trace;
    ThrowItem* first = Thrown(5);
    Hit(*post, *first);
    EXPECT_FALSE(post->Complete());
    EXPECT_EQ(Text(post->_LikesTxt), "5");  // 55 of 60
    EXPECT_FALSE(host::Pools::Current().IsSpawned(first->gameObject()));
    EXPECT_EQ(haptics.played(), std::vector<int>{4});  // LightImpact
    EXPECT_TRUE(post->Pulsing());                      // the pulse runs
    EXPECT_EQ(trace.Count("endpost"), 0);

    Frames(12);  // past the pulse's least interval and the haptics' own
    Hit(*post, *Thrown(5));
    EXPECT_TRUE(post->Complete());
    EXPECT_EQ(Text(post->_LikesTxt), "0");
    EXPECT_FLOAT_EQ(player->MoneyCollected(), 2600.5f);
    const auto paid = trace.Named("endpost");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]["object"], "Post");
    EXPECT_FLOAT_EQ(paid[0]["amount"].get<float>(), 2500.5f);

    // A later hit is ignored: the like stays out, nothing more is paid.
    ThrowItem* late = Thrown(3);
    Hit(*post, *late);
    EXPECT_EQ(post->_CurrentLikes, 60);
    EXPECT_TRUE(host::Pools::Current().IsSpawned(late->gameObject()));
    // The direct call must be ignored as well once the post is complete, or it would pay a second
    // time.
    post->IncreaseCurrentLike(10);
    EXPECT_FLOAT_EQ(player->MoneyCollected(), 2600.5f);
    EXPECT_EQ(trace.Count("endpost"), 1);

    // The reference turns null when its object is destroyed, so it can be checked where the raw
    // pointer no longer could.
    const host::Ref<EndSystemPost> ref(post);
    Frames(1);
    EXPECT_EQ(ref.get(), nullptr);  // the burst destroyed it
    EXPECT_NE(scene().Find("Dollars"), nullptr);
}

TEST_F(EndSystemPostTest, MoreLikesThanRequiredShowNoneMissing) {
    // 60 - 75 would be -15; the label stops at 0 instead.
    EndSystemPost* post = OpenPost(60, 75, 1000);
    EXPECT_EQ(Text(post->_LikesTxt), "0");
    post->_ReqLikes = 60.9f;  // truncated before the difference: 60 - 59 = 1
    post->_CurrentLikes = 59.9f;
    post->UpdateInfo();
    EXPECT_EQ(Text(post->_LikesTxt), "1");
}

TEST_F(EndSystemPostTest, HugeWinningAmountSaturatesTheLabelButPaysInFull) {
    // About 3.87e11, far above the largest 32-bit int, 2147483647, which is where the label's
    // $2.1B comes from. The payment uses the float itself.
    const float amount = 1000.0f * std::pow(3.0f, 18.0f);
    EndSystemPost* post = OpenPost(15728640, 0, amount);
    EXPECT_EQ(Text(post->_WinningAmountTxt), "$2.1B");
    EXPECT_EQ(Text(post->_LikesTxt), "15.7M");
    post->IncreaseCurrentLike(15728640);
    EXPECT_TRUE(post->Complete());
    EXPECT_FLOAT_EQ(player->MoneyCollected(), amount);
    EXPECT_NEAR(player->MoneyCollected(), 3.874e11, 1e8);
}

TEST_F(EndSystemPostTest, DestroyGoRunsByNameWhenNothingElseDestroyedThePost) {
    EndSystemPost* post = OpenPost(1, 0, 10);
    const host::Ref<EndSystemPost> ref(post);
    // Cleared only after OpenPost, which needs the player's scene running.
    PlayerController::Instance = {};  // no runner: no burst to destroy it
    post->IncreaseCurrentLike(1);
    EXPECT_TRUE(post->IsInvoking("DestroyGO"));
    // The post is still there after 6 frames and gone after 18, so the delay lies between about
    // 0.1 and 0.3 s.
    Frames(6);
    EXPECT_NE(ref.get(), nullptr);
    Frames(12);
    EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
