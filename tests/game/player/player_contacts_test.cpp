/*
 * Checks what the runner does on touching each kind of track object, from posts and like items to
 * gates, bonus tiles, money and the finish line, and how the count, the trace and the game state
 * follow. Most tests start a level with Play or Run, make a tagged object and hand its collider
 * straight to the player's trigger handler, so the moment of contact is exact. A few let the
 * physics step find the contact instead. A trace capture starts after the set-up, so that it holds
 * just the events of the contact under test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/player/player_controller.h"
#include "game/player/player_fixture.h"
#include "game/player/throw_item.h"
#include "game/track/bonus_tile.h"
#include "game/track/gate.h"
#include "game/track/like_item.h"
#include "game/track/post_item.h"
#include "host/core/log.h"
#include "host/core/pools.h"
#include "host/core/trace.h"
#include "host/physics/box_collider.h"
#include "host/physics/rigidbody.h"
#include "host/render/animator.h"
#include "host/tween/tweens.h"

namespace {

// Shared helpers for the contact tests. Objects are recognised by tag, so a test picks the kind of
// contact through the tag it gives to Track and then adds the matching component.
class ContactsTest : public player_test::PlayerTest {
  protected:
    // A tagged track object with a trigger volume at world z.
    host::SceneObject* Track(const std::string& tag, float z = 0) {
        // The serial number keeps names unique, so a test can look up one object by name after
        // others with the same tag were made.
        host::SceneObject* o = Make(tag + std::to_string(serial++));
        o->SetTag(tag);
        o->AddComponent<host::BoxCollider>()->isTrigger = true;
        o->node().SetPosition({0, 0, z});
        return o;
    }
    // Bypasses the physics step: the handler runs at once, within the current game time, so two
    // calls in a row fall inside the same debounce window.
    void Enter(host::SceneObject& o) {
        player->OnTriggerEnter(*o.GetComponent<host::BoxCollider>());
    }
    LikeItem* Item(int count) {
        LikeItem* item = Track("NumberItem")->AddComponent<LikeItem>();
        item->_Count = count;
        return item;
    }
    GameState state() const { return controller->_State; }
    // A running level past the debounces' first window (their clocks start at game time 0).
    void Run(int count) {
        Play(count);
        // Ten frames are about 0.167 s, longer than both the 0.02 s post debounce and the 0.1 s
        // like item debounce.
        Frames(10);
    }
    // A running level with a count of 5 whose player carries a body and a trigger box, and a like
    // item 3 units ahead of it, reached through the physics step.
    LikeItem* ItemAheadOfTheRunningPlayer(int count) {
        Run(5);
        player->gameObject().AddComponent<host::Rigidbody>()->isKinematic = true;
        player->gameObject().AddComponent<host::BoxCollider>();
        LikeItem* item = Item(count);
        // Run has already moved the player forward, so the item is placed relative to its present
        // position.
        item->transform().SetPosition({0, 0, player->transform().position().z + 3});
        return item;
    }
    std::vector<int> DrainValues(const host::TraceCapture& trace) const {
        std::vector<int> out;
        for (const auto& e : trace.Named("drain"))
            out.push_back(e["value"].get<int>());
        return out;
    }

    int serial = 0;
};

struct LikeItemCase {
    int count;
    int item;
    // Checked only when the game goes on; a case with over set ignores it.
    int after;
    bool over;
    bool itemStays;
    bool pushedBack;
};

class LikeItemContactTest : public ContactsTest,
                            public ::testing::WithParamInterface<LikeItemCase> {};

// An item that is taken disappears, while one that ends the game or pushes the runner back stays.
// The push is a tween on the player's transform, so an active tween there must go together with
// the push_back event.
TEST_P(LikeItemContactTest, ChangesTheCountPushesBackOrEndsTheGame) {
    const LikeItemCase& c = GetParam();
    Run(c.count);
    host::TraceCapture trace;
    LikeItem* item = Item(c.item);
    Enter(item->gameObject());
    EXPECT_EQ(state() == GameState::Failed, c.over);
    if (!c.over) {
        EXPECT_EQ(player->_CurrentCount, c.after);
    }
    EXPECT_EQ(item->gameObject().activeSelf(), c.itemStays);
    EXPECT_EQ(trace.Count("push_back"), c.pushedBack ? 1 : 0);
    EXPECT_EQ(host::Tweens::Current().IsTweening(player->transform()), c.pushedBack);
}

// A loss the count cannot cover costs 10 and pushes the runner back: 20 against -50 leaves 10, and
// 10 against -50 leaves 0 with the game still on, but 9 cannot pay the 10 and ends it. Meeting the
// loss exactly, 30 against -30, ends the game too, while 31 survives with 1.
INSTANTIATE_TEST_SUITE_P(Cases, LikeItemContactTest,
                         ::testing::Values(LikeItemCase{30, -30, 0, true, true, false},
                                           LikeItemCase{31, -30, 1, false, false, false},
                                           LikeItemCase{20, -50, 10, false, true, true},
                                           LikeItemCase{9, -50, 9, true, true, false},
                                           LikeItemCase{10, -50, 0, false, true, true},
                                           LikeItemCase{5, 7, 12, false, false, false}));

struct CountEventCase {
    const char* what;
    bool post;  // else a like item
    int count;
    int number;
    int traced;  // the value of the one count event; the count itself when it stays put
};

class CountEventTest : public ContactsTest, public ::testing::WithParamInterface<CountEventCase> {};

// One count event for each change of the count, and none for a contact that leaves it as it was.
TEST_P(CountEventTest, AContactWritesOneCountEventPerChange) {
    const CountEventCase& c = GetParam();
    Run(c.count);
    player->SetNumberModels();  // shown, and traced, as the game shows every count
    host::TraceCapture trace;
    if (c.post) {
        auto* post = Track("PostItem")->AddComponent<PostItem>();
        post->_LikeNumber = c.number;
        Enter(post->gameObject());
    } else {
        Enter(Item(c.number)->gameObject());
    }
    // An expected value equal to the starting count means no change, so the test wants no event at
    // all instead of one that repeats the old number.
    if (c.traced == c.count) {
        EXPECT_EQ(trace.Count("count"), 0);
        return;
    }
    ASSERT_EQ(trace.Count("count"), 1);
    EXPECT_EQ(trace.Named("count")[0]["value"], c.traced);
}

// The two losing contacts trace different values: the post gives the plain sum, 5 - 8 = -3, while
// the item that takes 30 from 30 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Contacts, CountEventTest,
    ::testing::Values(CountEventCase{"post gain", true, 5, 3, 8},
                      CountEventCase{"post of zero", true, 5, 0, 5},
                      CountEventCase{"post loss", true, 5, -2, 3},
                      CountEventCase{"post loss that ends the game", true, 5, -8, -3},
                      CountEventCase{"item gain", false, 5, 7, 12},
                      CountEventCase{"item loss", false, 31, -30, 1},
                      CountEventCase{"item loss that ends the game", false, 30, -30, 0},
                      CountEventCase{"item too large: pushed back", false, 20, -50, 10}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // other characters of the description are replaced. The names must also stay distinct
        // after that.
        std::string name = info.param.what;
        // The cast keeps std::isalnum defined, since it must not be given a negative char value.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Every sum that reaches the count, or a start count, or the numbers the runner takes, stops
// at the top of the int range instead of overflowing: kNearMax + 5 along each path.
enum class SumPath {
    PostContact,
    LikeItemContact,
    StartCountAddedDuringPlay,
    StartCountFromTheUpgradeLevel,
    DrainStep,
    LikeItemHitByAThrownLike,
    PostHitByAThrownLike,
};

class SaturationTest : public ContactsTest, public ::testing::WithParamInterface<SumPath> {
  protected:
    // Two below the maximum, so adding 5 would pass it by 3 and, in plain int arithmetic,
    // overflow.
    static constexpr int kNearMax = std::numeric_limits<int>::max() - 2;

    // Returns the collider because the track objects' own trigger handlers take the thrown like's
    // collider, the reverse of Enter, where the player's handler takes the object's.
    host::Collider& ThrownLike(int value) {
        host::SceneObject* like = Track("ThrowItem");
        like->AddComponent<ThrowItem>()->_Value = value;
        return *like->GetComponent<host::BoxCollider>();
    }
    PostItem* Post(int number) {
        auto* post = Track("PostItem")->AddComponent<PostItem>();
        post->_LikeNumber = number;
        return post;
    }

    // Sets up one path, sends the sum of kNearMax and 5 along it and returns the number it ends
    // in: the player's count, the derived start count, or the number on the item or post that was
    // hit.
    int SumAlong(SumPath path) {
        switch (path) {
            case SumPath::PostContact:
                Run(kNearMax);
                Enter(Post(5)->gameObject());
                return player->_CurrentCount;
            case SumPath::LikeItemContact:
                Run(kNearMax);
                Enter(Item(5)->gameObject());
                return player->_CurrentCount;
            case SumPath::StartCountAddedDuringPlay:
                Run(kNearMax);
                upgrades->_StartPostLikeCount = 5;
                // The derived start count has to be recomputed before UpdateStartCount adds it to
                // the running count.
                upgrades->InitializeValues();
                player->UpdateStartCount();
                return player->_CurrentCount;
            case SumPath::StartCountFromTheUpgradeLevel:
                Run(0);
                upgrades->_StartPostLikeCount = kNearMax;
                upgrades->_PostCountIncrements = 5;
                // One increment of 5 is added at this level, so the start count would be kNearMax
                // + 1 * 5.
                record()._PostCountIncrementLevel = 2;  // T(2) = 1
                upgrades->InitializeValues();
                return upgrades->CurrentPostCount();
            case SumPath::DrainStep:
                Play(kNearMax);
                // A negative step turns the drain into a gain, which makes the count climb towards
                // the top of the range instead of falling to zero.
                player->_DecreasePerStep = -5;
                Enter(*Track("FinishLine"));
                Frames(3);
                return player->_CurrentCount;
            case SumPath::LikeItemHitByAThrownLike: {
                Run(0);
                LikeItem* item = Item(kNearMax);
                item->OnTriggerEnter(ThrownLike(5));
                return item->_Count;
            }
            case SumPath::PostHitByAThrownLike: {
                Run(0);
                PostItem* post = Post(kNearMax);
                post->OnTriggerEnter(ThrownLike(5));
                return post->_LikeNumber;
            }
        }
        // Each enumerator returns inside the switch. A path added without a case would end here,
        // and 0 fails the comparison with the int maximum.
        return 0;
    }
};

TEST_P(SaturationTest, StopsAtTheTopOfTheIntRange) {
    EXPECT_EQ(SumAlong(GetParam()), std::numeric_limits<int>::max());
}

INSTANTIATE_TEST_SUITE_P(Paths, SaturationTest,
                         ::testing::Values(SumPath::PostContact, SumPath::LikeItemContact,
                                           SumPath::StartCountAddedDuringPlay,
                                           SumPath::StartCountFromTheUpgradeLevel,
                                           SumPath::DrainStep, SumPath::LikeItemHitByAThrownLike,
                                           SumPath::PostHitByAThrownLike));

// A saved upgrade level far beyond play keeps the derived values within the int range.
TEST_F(ContactsTest, HugeUpgradeLevelsSaturateTheStartCountAndTheCosts) {
    Run(0);
    record()._PostCountIncrementLevel = std::numeric_limits<int>::max();
    // With a cost increment of 100 the product is about 5 * 10^11, far above the int maximum of
    // 2,147,483,647, so the sum and the product both need a wider type before they are cut back.
    record()._IncomeIncrementLevel = 100000;  // T = 4,999,950,000
    upgrades->_IncomeCoinIncrement = 100;
    upgrades->InitializeValues();
    EXPECT_EQ(upgrades->CurrentPostCount(), std::numeric_limits<int>::max());
    EXPECT_EQ(upgrades->CurrentPostCountReqCoin(), std::numeric_limits<int>::max());
    EXPECT_FLOAT_EQ(upgrades->CurrentIncomeReqCoin(),
                    static_cast<float>(std::numeric_limits<int>::max()));
}

TEST_F(ContactsTest, TwoGateHalvesAtTheSameZTakeEffectOnce) {
    Play(10);
    // The wide limits keep a clamp from hiding a second increase.
    player->_RangeRange = {0, 1000};
    auto* left = Track("Multiplier", 20);
    auto* right = Track("Multiplier", 20);
    for (auto* g : {left, right}) {
        Gate* gate = g->AddComponent<Gate>();
        gate->type = MultiplierType::IncreaseRange;
        gate->value = 10;
    }
    // The name is copied now because the gate that took effect is destroyed by the next frame,
    // after which its object must not be read.
    const std::string leftName = left->name();
    Enter(*left);
    Enter(*right);
    EXPECT_FLOAT_EQ(player->_CurrentRange, 110);
    Frames(1);
    EXPECT_EQ(scene().Find(leftName), nullptr);
    EXPECT_NE(scene().Find(right->name()), nullptr);

    // Gates are told apart by distance along z, not by time: 0.9 from the last one used is still
    // the same gate, so the range stays at 110, while a distance of 1 counts as a new gate and
    // raises it to 120.
    auto* close = Track("Multiplier", 20.9f);
    close->AddComponent<Gate>()->value = 10;
    Enter(*close);
    EXPECT_FLOAT_EQ(player->_CurrentRange, 110);
    auto* next = Track("Multiplier", 21);
    next->AddComponent<Gate>()->value = 10;
    Enter(*next);
    EXPECT_FLOAT_EQ(player->_CurrentRange, 120);
}

TEST_F(ContactsTest, PostsChangeTheCount) {
    Run(5);
    host::LogCapture log;
    host::TraceCapture trace;
    auto* zero = Track("PostItem")->AddComponent<PostItem>();
    Enter(zero->gameObject());
    EXPECT_TRUE(log.Contains("Flipped"));  // a post of 0 still spins
    EXPECT_FALSE(zero->gameObject().activeSelf());
    EXPECT_EQ(player->_CurrentCount, 5);

    Frames(2);  // past the 0.02 s debounce
    auto* loss = Track("PostItem")->AddComponent<PostItem>();
    loss->_LikeNumber = -5;
    // 5 - 5 leaves exactly 0, which is already a loss.
    Enter(loss->gameObject());
    EXPECT_EQ(state(), GameState::Failed);
    // Running into a post never pays money, whatever its number.
    const auto unpaid = trace.Named("postunpaid");
    ASSERT_EQ(unpaid.size(), 2u);
    EXPECT_EQ(unpaid[0]["number"], 0);
    EXPECT_EQ(unpaid[1]["number"], -5);
    EXPECT_EQ(unpaid[1]["by"], "runner");
    EXPECT_EQ(trace.Count("money"), 0);
}

// Two posts side by side are one contact for the runner: the second within 0.02 s is ignored.
TEST_F(ContactsTest, SecondPostWithinTwoHundredthsIsIgnoredAndStays) {
    Run(5);
    auto* first = Track("PostItem")->AddComponent<PostItem>();
    first->_LikeNumber = 3;
    auto* second = Track("PostItem")->AddComponent<PostItem>();
    second->_LikeNumber = 4;
    Enter(first->gameObject());
    Enter(second->gameObject());
    EXPECT_EQ(player->_CurrentCount, 8);
    EXPECT_TRUE(second->gameObject().activeSelf());
    // The ignored post stayed active and was not used up, so the same object can be entered again
    // once the window has passed: 8 + 4 = 12.
    Frames(2);  // 0.033 s
    Enter(second->gameObject());
    EXPECT_EQ(player->_CurrentCount, 12);
    EXPECT_FALSE(second->gameObject().activeSelf());
}

TEST_F(ContactsTest, SecondLikeItemWithinATenthIsIgnoredAndStays) {
    Run(5);
    LikeItem* first = Item(3);
    LikeItem* second = Item(4);
    Enter(first->gameObject());
    Frames(5);  // 0.083 s
    Enter(second->gameObject());
    EXPECT_EQ(player->_CurrentCount, 8);
    EXPECT_TRUE(second->gameObject().activeSelf());
    // Seven frames since the first item make about 0.117 s, just past the tenth of a second.
    Frames(2);
    Enter(second->gameObject());
    EXPECT_EQ(player->_CurrentCount, 12);
}

// A drain step size and the values traced, one for each step, when the count starts at 3.
struct DrainCase {
    float step;
    std::vector<int> values;
};

class DrainTest : public ContactsTest, public ::testing::WithParamInterface<DrainCase> {};

// The drain keeps the unrounded amount and rounds just what it shows. From 3 with a step of 0.5 it
// passes 2.5, 2, 1.5, 1 and 0.5, shown as 2, 2, 2, 1 and 0. Rounding the stored amount instead
// would stick at 2, because 1.5 rounds back up to 2.
TEST_P(DrainTest, RoundsHalfToEvenAndCompletesWithMultiplierOne) {
    const DrainCase& c = GetParam();
    Play(3);
    player->_DecreasePerStep = c.step;
    host::TraceCapture trace;
    auto* line = Track("FinishLine");
    Enter(*line);
    Enter(*line);  // a second entry starts no second drain
    Frames(60);
    EXPECT_EQ(DrainValues(trace), c.values);
    // One count event for each step that changes the count shown.
    int changes = 0;
    int shown = 3;
    // For a step of 0.5 the values 2, 2, 2, 1, 0 after a shown 3 make three changes, so five drain
    // events go with three count events.
    for (const int v : c.values) {
        if (v != shown) ++changes;
        shown = v;
    }
    EXPECT_EQ(trace.Count("count"), changes);
    EXPECT_EQ(player->_CurrentCount, 0);
    ASSERT_EQ(trace.Count("result"), 1);
    EXPECT_EQ(trace.Named("result")[0]["outcome"], "complete");
    EXPECT_EQ(trace.Named("result")[0]["multiplier"], 1);
    EXPECT_EQ(state(), GameState::Completed);
}

INSTANTIATE_TEST_SUITE_P(Steps, DrainTest,
                         ::testing::Values(DrainCase{1, {2, 1, 0}},
                                           DrainCase{0.5f, {2, 2, 2, 1, 0}},
                                           DrainCase{5, {0}}));  // -2 is shown, and traced, as 0

class DrainRateTest : public ContactsTest, public ::testing::WithParamInterface<int> {};

// The defaults: 10 steps of 2 likes a second, the first step as the finish line is reached, so
// the first second holds 10 steps and the one due at 1 s comes with the frame that reaches it.
TEST_P(DrainRateTest, DefaultsDrainTenStepsOfTwoLikesASecond) {
    const int hz = GetParam();
    const double dt = 1.0 / hz;
    Run(1000);
    host::TraceCapture trace;
    Enter(*Track("FinishLine"));
    // Stops one frame short of 1 s, which leaves the steps due at 0, 0.1 and so on up to 0.9 s.
    Frames(hz - 1, dt);
    EXPECT_EQ(trace.Count("drain"), 10);
    Frames(1, dt);
    EXPECT_EQ(trace.Count("drain"), 11);
    // The total is now 10 * hz - 1 frames, just under 10 s: 100 steps of 2 take 200 from 1000.
    Frames(9 * hz - 1, dt);
    EXPECT_EQ(trace.Count("drain"), 100);
    EXPECT_EQ(player->_CurrentCount, 800);
}

// Two frame rates show that the number of steps follows elapsed time, not the number of frames.
INSTANTIATE_TEST_SUITE_P(FrameRates, DrainRateTest, ::testing::Values(60, 30));

TEST_F(ContactsTest, BonusTilesOpenOrEndTheLevel) {
    Play(50);
    auto* tile = Track("Bonus");
    auto* gate = Make("TileGate", tile);
    BonusTile* open = tile->AddComponent<BonusTile>();
    // Equal to the count of 50: meeting the requirement exactly is enough to open the tile.
    open->_Requirement = 50;
    open->_Gate = &gate->node();
    Enter(*tile);
    Frames(20);
    EXPECT_NEAR(gate->node().eulerAngles().y, 270, 0.1f);  // -90

    auto* mirrored = Track("Bonus");
    // A tile mirrored in x has to swing its gate the other way, to +90 degrees instead of -90.
    mirrored->node().SetLocalScale({-1, 1, 1});
    auto* gate2 = Make("TileGate2", mirrored);
    BonusTile* open2 = mirrored->AddComponent<BonusTile>();
    open2->_Gate = &gate2->node();
    Enter(*mirrored);
    Frames(20);
    EXPECT_NEAR(gate2->node().eulerAngles().y, 90, 0.1f);

    host::TraceCapture trace;
    auto* closed = Track("Bonus");
    BonusTile* high = closed->AddComponent<BonusTile>();
    // One more than the count, so the tile stays shut and the level completes with this tile's own
    // multiplier.
    high->_Requirement = 51;
    high->_Multiplier = 3;
    Enter(*closed);
    EXPECT_EQ(state(), GameState::Completed);
    EXPECT_FALSE(player->Running());
    EXPECT_EQ(trace.Named("result").at(0)["multiplier"], 3);
}

TEST_F(ContactsTest, CompletionKillsEveryTweenAndFreezesTheAnimators) {
    Play(10);
    auto* model = Make("Model", &player->gameObject());
    host::Animator* animator = model->AddComponent<host::Animator>();
    player->BackDown();
    Frames(1);
    // Makes sure BackDown really left a tween running; otherwise the check for zero tweens after
    // completion would prove nothing.
    ASSERT_GT(host::Tweens::Current().ActiveCount(), 0);
    Enter(*Track("EndSystemPost"));
    EXPECT_EQ(host::Tweens::Current().ActiveCount(), 0);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(state(), GameState::Completed);
}

class EndingTraceTest : public ContactsTest, public ::testing::WithParamInterface<bool> {};

// A level ends once in the trace however often its end is reached (two end posts, two losses).
TEST_P(EndingTraceTest, EachEndingIsTracedOnce) {
    const bool complete = GetParam();
    Play(10);
    host::TraceCapture trace;
    // The second pass reaches an end that has already been reached, and it must add no further
    // result event.
    for (int i = 0; i < 2; ++i) {
        if (complete) {
            Enter(*Track("EndSystemPost"));
        } else {
            player->OnGameOver();
        }
    }
    ASSERT_EQ(trace.Count("result"), 1);
    EXPECT_EQ(trace.Named("result")[0]["outcome"], complete ? "complete" : "fail");
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingTraceTest, ::testing::Bool());

TEST_F(ContactsTest, GameOverHidesTheModelAndEndsTheDrag) {
    Play(5);
    auto* model = Make("Model", &player->gameObject());
    player->_AnimRotateParent = &model->node();
    // The game ends in the middle of a touch, so the running state has to stop without a release
    // of the finger.
    player->OnTouchDown({100, 0, 0});
    player->OnGameOver();
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(player->Running());
    EXPECT_EQ(state(), GameState::Failed);
}

TEST_F(ContactsTest, MoneyPickUpBurstsAndIsDestroyed) {
    Play(5);
    host::SceneObject* burst = engine.templates().CreateObject("Dollars");
    // Just the template's height is kept: the burst appears at the x and z of the money, 2 and 30,
    // and at the template's y of 4.
    burst->node().SetPosition({0, 4, 0});
    controller->_DollarParticles = &burst->node();
    auto* money = Track("Money", 30);
    money->node().SetPosition({2, 0, 30});
    // Copied before the contact, because the money object is gone after the following frame.
    const std::string name = money->name();
    host::TraceCapture trace;
    Enter(*money);
    Frames(1);
    EXPECT_EQ(scene().Find(name), nullptr);
    host::SceneObject* spawned = scene().Find("Dollars");
    ASSERT_NE(spawned, nullptr);
    EXPECT_FLOAT_EQ(spawned->node().position().x, 2);
    EXPECT_FLOAT_EQ(spawned->node().position().y, 4);
    EXPECT_FLOAT_EQ(spawned->node().position().z, 30);
    ASSERT_EQ(trace.Count("contact"), 1);
    EXPECT_EQ(trace.Named("contact")[0]["tag"], "Money");
}

TEST_F(ContactsTest, CollectEffectRestartsAtMostEveryHalfSecond) {
    Play(5);
    auto* effect = Make("Collect");
    host::Animator* animator = effect->AddComponent<host::Animator>();
    player->_CollectParticle = effect;
    // 31 frames are about 0.517 s, enough to pass the half second that limits the first restart as
    // well as later ones. The two calls that follow share one game time, so the second is ignored.
    Frames(31);
    player->ShowCollectParticle();
    player->ShowCollectParticle();
    EXPECT_EQ(animator->restartCount(), 2);  // created, then one restart
    Frames(31);
    player->ShowCollectParticle();
    EXPECT_EQ(animator->restartCount(), 3);
}

TEST_F(ContactsTest, RunningIntoALikeItemThroughThePhysicsStep) {
    // The item lies 3 units ahead, so at 5 units per second the runner's centre would reach it
    // after 0.6 s, and the boxes touch earlier.
    LikeItem* item = ItemAheadOfTheRunningPlayer(7);
    host::TraceCapture trace;
    Frames(60);  // 5 units per second: the item is reached within the second
    EXPECT_EQ(player->_CurrentCount, 12);
    EXPECT_FALSE(item->gameObject().activeSelf());
    ASSERT_EQ(trace.Count("contact"), 1);
    EXPECT_EQ(trace.Named("contact")[0]["tag"], "NumberItem");
}

// A contact comes from a physics step, so its line carries that step's time on the fixed-step
// clock, not the frame's game time; the frame is the one whose steps ran it.
TEST_F(ContactsTest, ContactCarriesThePhysicsStepTime) {
    ItemAheadOfTheRunningPlayer(7);
    host::TraceCapture trace;
    const double step = engine.clock().fixedDeltaTime();
    // Runs until the first contact, with a limit of 120 frames so that a missed contact fails the
    // test instead of hanging it.
    for (int i = 0; i < 120 && trace.Count("contact") == 0; ++i) {
        const double before = engine.clock().time();
        Frames(1);
        if (trace.Count("contact") == 0) continue;
        const auto contact = trace.Named("contact")[0];
        const double t = contact["t"].get<double>();
        EXPECT_GT(t, before);
        EXPECT_LT(t, engine.clock().time());  // this frame (at 0.633 s) ends between two steps
        // The time divided by the step length must be a whole number, which places it on the
        // fixed-step clock; the tolerance allows for floating-point error.
        EXPECT_NEAR(t / step, std::round(t / step), 1e-6);
        EXPECT_EQ(contact["f"].get<long long>(), engine.clock().frameCount());
        // What the contact changes is written at the same moment.
        ASSERT_EQ(trace.Count("count"), 1);
        EXPECT_EQ(trace.Named("count")[0]["t"], contact["t"]);
    }
    // The checks in the loop are skipped if no contact occurs, so this one keeps the test from
    // passing without having tested anything.
    ASSERT_EQ(trace.Count("contact"), 1);
}

}  // namespace

namespace {

// The effect takes x and z from the runner, 1 and 40, and keeps the template's height of 2. The
// same call also starts the spin, seen here through its log line.
TEST_F(ContactsTest, UpgradeEffectSpinsAndAppearsAtTheRunner) {
    Run(5);
    host::SceneObject* templ = engine.templates().CreateObject("UpgradeFx");
    templ->node().SetPosition({0, 2, 0});
    player->_UpgradeParticles = &templ->node();
    player->transform().SetPosition({1, 0, 40});
    host::LogCapture log;
    player->ShowUpgradeParticles();
    EXPECT_TRUE(log.Contains("Flipped"));
    host::SceneObject* effect = scene().Find("UpgradeFx");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->activeInHierarchy());
    EXPECT_FLOAT_EQ(effect->node().position().x, 1);
    EXPECT_FLOAT_EQ(effect->node().position().y, 2);
    EXPECT_FLOAT_EQ(effect->node().position().z, 40);
}

}  // namespace
