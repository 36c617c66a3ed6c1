/*
 * Checks the row of digit objects that shows the player's count: which objects are swapped when
 * the count changes, where they and the like button stand, and how holders wobble and the row
 * spins. The player is given its templates, parents and button before the first frame; most tests
 * then set a count through Show and compare object pointers, positions or rotations. Each digit
 * object sits in a holder under the digit parent. Replaced digits go back to the pool, while
 * holders stay for later counts. Frame counts stand for time, at sixty a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/player/digit_models.h"
#include "game/player/number.h"
#include "game/player/player_controller.h"
#include "game/player/player_fixture.h"
#include "game/track/like_item.h"
#include "game/track/mesh_size_measure.h"
#include "game/track/post_item.h"
#include "host/core/log.h"
#include "host/core/pools.h"
#include "host/core/trace.h"
#include "host/render/animator.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/skinned_mesh_renderer.h"
#include "host/tween/tweens.h"

namespace {

class PlayerDigitsTest : public player_test::PlayerTest {
  protected:
    // The scene up to the save component's load, with a digit row: ten digit templates 1 wide
    // and 2 tall (each with a skinned mesh and an animator), a digit parent and a like button 3
    // wide, no gap between digits.
    void BuildWithDigits() {
        Build(3);
        for (int d = 0; d < 10; ++d) {
            host::SceneObject* t = engine.templates().CreateObject("Digit" + std::to_string(d));
            // Copies carry this value along, which is how Shown can tell the digit of an object.
            // Templates are added in the order 0 to 9, so a template's index equals its digit.
            t->AddComponent<Number>()->_Value = d;
            t->AddComponent<MeshSizeMeasure>()->size = {1, 2, 0};
            t->AddComponent<host::SkinnedMeshRenderer>();
            t->AddComponent<host::Animator>();
            player->_NumberTemplates.emplace_back(t->GetComponent<Number>());
        }
        digitParent = Make("DigitParent", &player->gameObject());
        player->_DigitParent = &digitParent->node();
        likeBtn = Make("LikeBtn", &player->gameObject());
        buttonMesh = std::make_shared<host::Mesh>();
        // The bounds give the button its width of 3, which LikeButtonSize reports and the layout
        // test relies on.
        buttonMesh->bounds.size = {3, 1, 1};
        auto* renderer = likeBtn->AddComponent<host::SkinnedMeshRenderer>();
        renderer->mesh = buttonMesh;
        player->_LikeBtn = &likeBtn->node();
        player->_LikeBtnMesh = renderer;
        spinner = Make("Spinner", &player->gameObject());
        player->_ScriptRotateParent = &spinner->node();
        controller->_BlueNumberMat = blue;
    }

    void SetUp() override {
        BuildWithDigits();
        Frames(1);  // Start: the like button is measured, the start count shown
    }
    // Writes the count directly and redraws, so no item, spin or upgrade takes part in the result.
    void Show(int count) {
        player->_CurrentCount = count;
        player->SetNumberModels();
    }
    // Raw pointers in row order, leftmost digit first. Tests compare them to tell a kept object
    // from a replaced one, so they serve as identities even after the object has gone back to the
    // pool.
    std::vector<Number*> Objects() const {
        std::vector<Number*> out;
        for (const auto& ref : player->NumbersInUse())
            out.push_back(ref.get());
        return out;
    }
    // Counts holders by name among the digit parent's children, including those that hold no digit
    // at the moment.
    int Holders() const {
        int n = 0;
        for (const host::Node* child : digitParent->node().children())
            n += child->object().name() == kDigitHolderName ? 1 : 0;
        return n;
    }
    // The digit each object was copied from, read from its Number.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (const Number* n : Objects())
            out.push_back(n->_Value);
        return out;
    }
    host::Pools& pools() { return host::Pools::Current(); }

    // Created with the test object, so it exists when BuildWithDigits hands it to the controller;
    // the material test compares against this same pointer.
    std::shared_ptr<host::Material> blue = std::make_shared<host::Material>();
    std::shared_ptr<host::Mesh> buttonMesh;
    host::SceneObject* digitParent = nullptr;
    host::SceneObject* likeBtn = nullptr;
    host::SceneObject* spinner = nullptr;
};

// Zero has no leading digit to find, yet the row must not be empty.
TEST_F(PlayerDigitsTest, ZeroShowsOneDigit) {
    Show(0);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_EQ(player->DigitCount(), 1);
    EXPECT_EQ(Holders(), 1);
}

// Digits are compared by place from the left: 99 to 100 turns 9 into 1 and 9 into 0 and adds a
// third place. Both old objects are replaced, but their two holders are used again and just one is
// added.
TEST_F(PlayerDigitsTest, NinetyNineToHundredAndBackChangesTheFewestObjects) {
    Show(99);
    const std::vector<Number*> at99 = Objects();
    Show(100);
    const std::vector<Number*> at100 = Objects();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0}));
    ASSERT_EQ(at100.size(), 3u);
    EXPECT_NE(at100[0], at99[0]);
    EXPECT_NE(at100[1], at99[1]);
    EXPECT_EQ(Holders(), 2 + 1);
    EXPECT_FALSE(pools().IsSpawned(at99[0]->gameObject()));
    EXPECT_EQ(at100[0]->gameObject().node().parent()->object().name(), kDigitHolderName);

    Show(99);
    const std::vector<Number*> back = Objects();
    EXPECT_EQ(Shown(), (std::vector<int>{9, 9}));
    EXPECT_NE(back[0], at100[0]);
    EXPECT_NE(back[1], at100[1]);
    // The third digit is surplus at 99, so its object returns to the pool.
    EXPECT_FALSE(pools().IsSpawned(at100[2]->gameObject()));
    EXPECT_EQ(Holders(), 3);  // the third holder stays, empty
}

TEST_F(PlayerDigitsTest, OneChangedDigitReplacesOneObject) {
    Show(1234);
    const std::vector<Number*> before = Objects();
    Show(1235);
    const std::vector<Number*> after = Objects();
    // 1, 2 and 3 keep their places, so the same objects must still stand there; only the last
    // place goes from 4 to 5.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_NE(after[3], before[3]);
    EXPECT_EQ(after[3]->_Value, 5);
}

TEST_F(PlayerDigitsTest, SameCountRestartsEveryDigitAndLaysOutAgain) {
    Show(58);
    const std::vector<Number*> before = Objects();
    std::vector<int> restarts;
    for (const Number* n : before)
        restarts.push_back(n->gameObject().GetComponent<host::Animator>()->restartCount());
    // Moves the first holder out of place, so that its return to -2 proves the layout ran again
    // although no digit changed.
    before[0]->gameObject().node().parent()->SetLocalPosition({9, 9, 9});
    Show(58);
    EXPECT_EQ(Objects(), before);
    for (size_t i = 0; i < before.size(); ++i) {
        // Exactly one more restart for each digit: neither skipped because the count is the same,
        // nor done twice.
        EXPECT_EQ(before[i]->gameObject().GetComponent<host::Animator>()->restartCount(),
                  restarts[i] + 1);
    }
    EXPECT_FLOAT_EQ(before[0]->gameObject().node().parent()->localPosition().x, -2);
}

TEST_F(PlayerDigitsTest, LayoutOfTwoUnitDigitsBesideAThreeUnitButton) {
    Show(11);
    ASSERT_FLOAT_EQ(player->LikeButtonSize().x, 3);
    const std::vector<Number*> digits = Objects();
    const host::Node& first = *digits[0]->gameObject().node().parent();
    const host::Node& second = *digits[1]->gameObject().node().parent();
    // The digits step by their width of 1, from -2 to -1. One more step gives 0, and the button
    // stands half its width of 3 to the right of that, at 1.5.
    EXPECT_FLOAT_EQ(first.localPosition().x, -2);
    EXPECT_FLOAT_EQ(second.localPosition().x, -1);
    EXPECT_FLOAT_EQ(first.localPosition().y, -1);  // half the digit's height below
    // The digit's +1 cancels the holder's -1, so the digit stays level with the parent while a
    // turn of the holder pivots half a digit height lower.
    EXPECT_FLOAT_EQ(digits[0]->gameObject().node().localPosition().y, 1);
    EXPECT_FLOAT_EQ(likeBtn->node().localPosition().x, 1.5f);
}

TEST_F(PlayerDigitsTest, NegativeCountIsShownAndStoredAsZero) {
    host::TraceCapture trace;
    Show(-7);
    EXPECT_EQ(player->_CurrentCount, 0);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    // The last count event is the one from this Show; it must report the corrected 0, not -7.
    EXPECT_EQ(trace.Named("count").back()["value"], 0);
}

TEST_F(PlayerDigitsTest, DigitsTakeTheBlueMaterialButTheLikeButtonKeepsItsOwn) {
    Show(42);
    for (const Number* n : Objects())
        EXPECT_EQ(n->gameObject().GetComponent<host::SkinnedMeshRenderer>()->sharedMaterial(),
                  blue);
    // The button's renderer was never given a material, so null here means that the blue one was
    // not applied to it.
    EXPECT_EQ(player->_LikeBtnMesh.get()->sharedMaterial(), nullptr);
}

TEST_F(PlayerDigitsTest, NewHolderWobblesBetweenTheAngles) {
    // Set after the first frame, so a holder made at the start did not begin with this angle; the
    // test therefore looks at the second holder, which Show creates.
    player->_DigitRotateAngle = {0, 0, 10};
    Show(12);  // the second digit is new
    const host::Node& holder = *Objects()[1]->gameObject().node().parent();
    EXPECT_NEAR(holder.localEulerAngles().z, 350, 0.01f);  // -10
    // Each 24 frames cover one swing, so the samples read -10, 10, -10, 10 and show that the
    // wobble turns round and repeats.
    Frames(24);                                            // 0.4 s
    EXPECT_NEAR(holder.localEulerAngles().z, 10, 0.5f);
    Frames(24);
    EXPECT_NEAR(holder.localEulerAngles().z, 350, 0.5f);
    Frames(24);
    EXPECT_NEAR(holder.localEulerAngles().z, 10, 0.5f);
}

float Yaw(const host::Node& node) {
    return node.localEulerAngles().y;
}

TEST_F(PlayerDigitsTest, SpinEndsWhereItBeganAndARestartSnapsBackFirst) {
    host::LogCapture log;
    player->FlipDigits180();
    EXPECT_TRUE(log.Contains("Flipped"));
    Frames(9);  // 0.15 s: half way, half a turn
    EXPECT_NEAR(std::fabs(Yaw(spinner->node()) - 180), 0, 1);
    player->FlipDigits180();
    // Checked before any frame runs: the restart itself must put the row back, or the new turn
    // would begin at 180 and end there. The angle between rotations is used because a yaw just
    // below zero would read as almost 360.
    EXPECT_NEAR(util::Quat::Angle(spinner->node().localRotation(), util::Quat::Identity()), 0,
                0.01f);
    Frames(9);
    EXPECT_NEAR(std::fabs(Yaw(spinner->node()) - 180), 0, 1);
    // With the 9 frames before, 21 frames or 0.35 s have passed since the restart, more than the
    // 0.3 s of a spin.
    Frames(12);
    EXPECT_NEAR(util::Quat::Angle(spinner->node().localRotation(), util::Quat::Identity()), 0,
                0.5f);
}

// Like items (and a post) gained while the row still spins from the one before: each spin adds
// its own full turn to the rotation of the moment, so the row ends where it began (within the
// rounding of a rotation turned every frame).
TEST_F(PlayerDigitsTest, OverlappingSpinsEndWhereTheRowBegan) {
    struct Case {
        const char* name;
        std::vector<const char*> gains;  // one every `apart` frames
        int apart;
    };
    // At 6 frames apart, a second spin starts 0.1 s into the first, and with three items all three
    // overlap from 0.2 s to 0.3 s. At 15 frames only the last 0.05 s is shared.
    const Case cases[] = {
        {"two like items 0.1 s apart", {"item", "item"}, 6},
        {"two like items 0.25 s apart", {"item", "item"}, 15},
        {"three like items 0.1 s apart", {"item", "item", "item"}, 6},
        {"a post, then a like item", {"post", "item"}, 7},
    };
    // The spinner is not reset between cases, so each one starts from the rotation the previous
    // one left.
    for (const Case& c : cases) {
        Show(5);
        for (const char* gain : c.gains) {
            host::SceneObject* o = Make(gain);
            if (std::string(gain) == "post") {
                player->OnHitPostItem(*o->AddComponent<PostItem>());
            } else {
                auto* item = o->AddComponent<LikeItem>();
                item->_Count = 1;
                player->OnHitNumberItem(*item);
            }
            Frames(c.apart);
        }
        Frames(20);  // past the last spin's 0.3 s
        // Makes sure that the row is at rest before its angle is judged; a spin still running
        // could pass through the start rotation by chance.
        EXPECT_FALSE(host::Tweens::Current().IsTweening(spinner->node())) << c.name;
        EXPECT_NEAR(util::Quat::Angle(spinner->node().localRotation(), util::Quat::Identity()), 0,
                    0.1f)
            << c.name << ": " << Yaw(spinner->node());
    }
}

}  // namespace
