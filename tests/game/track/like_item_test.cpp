/*
 * Drives a like item by hand and checks what it shows: the digit objects, the minus sign, the hand
 * materials and the layout of the row. SetUp wires the item to ten digit templates and to a
 * poolable like. Start then sets a count and runs one frame, in which the item sets itself up.
 * After that a test either calls Show, which redraws without a hit, or Throw, which spawns a like
 * and passes its collider to the item's trigger handler, so no physics step is needed. The other
 * helpers read the result back from the digit list, the holders and the button's renderer.
 */
#include "game/track/like_item.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/player/digit_models.h"
#include "game/player/player_fixture.h"
#include "game/player/throw_item.h"
#include "game/track/mesh_size_measure.h"
#include "host/core/pools.h"
#include "host/core/trace.h"
#include "host/physics/box_collider.h"
#include "host/render/animator.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/skinned_mesh_renderer.h"
#include "host/tween/tweens.h"
#include "scene/despawn_to_pool.h"

namespace {

// The tests compare materials by pointer, so each call has to give a distinct object; the name
// just tells them apart in a debugger or a failure message.
std::shared_ptr<host::Material> NamedMaterial(const std::string& name) {
    auto m = std::make_shared<host::Material>();
    m->name = name;
    return m;
}

// A like item with the runner's ten digit templates (1 wide, 2 tall, each with a skinned mesh
// and an animator), a like button 3 wide, a minus sign 1 wide, and a gap of 0.5 between digits.
class LikeItemTest : public player_test::PlayerTest {
  protected:
    void SetUp() override {
        Build(3);
        player->_DistanceBWDigits = 0.5f;
        for (int d = 0; d < 10; ++d) {
            host::SceneObject* t = engine.templates().CreateObject("Digit" + std::to_string(d));
            t->AddComponent<Number>()->_Value = d;
            // Width 1 and height 2 feed the layout sums: the width sets the step from digit to
            // digit, and half the height gives the local y of 1 that the layout test expects.
            t->AddComponent<MeshSizeMeasure>()->size = {1, 2, 0};
            t->AddComponent<host::SkinnedMeshRenderer>();
            // Differs from the item's own _Animator value, so a test can tell whether a spawned
            // digit was given the item's controller or kept the one of its template.
            t->AddComponent<host::Animator>()->controller = "template";
            // Added in rising order, so the index of a template equals its _Value. Keep the two in
            // step when changing this loop.
            player->_NumberTemplates.emplace_back(t->GetComponent<Number>());
        }
        // Red is the colour below zero, blue the one from zero up.
        controller->_RedNumberMat = red;
        controller->_BlueNumberMat = blue;

        host::SceneObject* itemObject = Make("Item");
        itemObject->SetTag("NumberItem");
        item = itemObject->AddComponent<LikeItem>();
        // The button has to be made before the minus sign: both carry a skinned mesh renderer, and
        // with _LikeBtnMesh unset the item takes the first one it finds in its hierarchy.
        button = Make("LikeBtn", itemObject);
        // Both heights are chosen to show in the layout test: the button's 0.7 is replaced by 0,
        // while the minus sign keeps its 0.3.
        button->node().SetLocalPosition({0, 0.7f, 0});
        auto* buttonRenderer = button->AddComponent<host::SkinnedMeshRenderer>();
        buttonRenderer->mesh = std::make_shared<host::Mesh>();
        buttonRenderer->mesh->bounds.size = {3, 1, 1};
        minus = Make("Minus", itemObject);
        minus->node().SetLocalPosition({0, 0.3f, 0});
        minus->AddComponent<host::SkinnedMeshRenderer>();
        minus->AddComponent<MeshSizeMeasure>()->size = {1, 0.2f, 0};
        digitParent = Make("Digits", itemObject);

        item->_DigitParent = &digitParent->node();
        item->_LikeBtn = &button->node();
        item->_NegativeModel = minus->GetComponent<MeshSizeMeasure>();
        // Two red entries against one green one: comparing whole lists then also notices a list
        // that was only partly replaced, such as a green hand with a red second slot.
        item->redHandMats = {redHand, redHand};
        item->greenHandMats = {greenHand};
        item->_Animator = "digit";
        item->_GettingHitScale = 1.5f;

        throwTemplate = engine.templates().CreateObject("Like");
        throwTemplate->SetTag("ThrowItem");
        throwTemplate->AddComponent<ThrowItem>();
        // Names the same pool that Throw spawns from, so a like that was hit goes back where it
        // came from.
        throwTemplate->AddComponent<DespawnToPool>()->_PoolName = "3DPool";
        throwTemplate->AddComponent<host::BoxCollider>()->isTrigger = true;
    }

    // Runs the first frame (the item's set-up) with the given count.
    void Start(int count) {
        // The count must be in place before the frame runs, because the set-up in that frame
        // already draws it.
        item->_Count = count;
        Frames(1);
    }
    // Redraws at once, with no hit, no pulse and no frame in between. Tests call it after Start,
    // when the button has been measured.
    void Show(int count) {
        item->_Count = count;
        item->SetNumberModels();
    }
    // Returns the like even though the hit sends it back to its pool; the object outlives its
    // despawn, so a test can still ask whether it is spawned.
    host::SceneObject* Throw(int value) {
        host::SceneObject* like = pools().Spawn("3DPool", *throwTemplate);
        like->GetComponent<ThrowItem>()->_Value = value;
        item->OnTriggerEnter(*like->GetComponent<host::BoxCollider>());
        return like;
    }

    // A snapshot of plain pointers in display order, leftmost digit first. Tests keep one from
    // before a redraw to compare identities and to check that the old digits went back to the
    // pool.
    std::vector<Number*> Objects() const {
        std::vector<Number*> out;
        for (const auto& ref : item->NumbersInUse())
            out.push_back(ref.get());
        return out;
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (const Number* n : Objects())
            out.push_back(n->_Value);
        return out;
    }
    // Filters the children by name and keeps their order, so index i is the holder of digit i.
    // Holders that have lost their digit are included, which makes this list longer than Objects()
    // after the count gets shorter.
    std::vector<host::Node*> Holders() const {
        std::vector<host::Node*> out;
        for (host::Node* child : digitParent->node().children()) {
            if (child->object().name() == kDigitHolderName) out.push_back(child);
        }
        return out;
    }
    // The one shared material every digit shows, or nullptr when they differ.
    const host::Material* DigitMaterial() const {
        // Stays nullptr when there are no digits, so a comparison with a real material also fails
        // on an empty display.
        const host::Material* shared = nullptr;
        for (const Number* n : Objects()) {
            const host::Material* m =
                n->gameObject().GetComponent<host::SkinnedMeshRenderer>()->sharedMaterial().get();
            if (shared != nullptr && m != shared) return nullptr;
            shared = m;
        }
        return shared;
    }
    const std::vector<std::shared_ptr<host::Material>>& HandMaterials() const {
        return button->GetComponent<host::SkinnedMeshRenderer>()->sharedMaterials;
    }
    host::Pools& pools() { return host::Pools::Current(); }

    std::shared_ptr<host::Material> red = NamedMaterial("red");
    std::shared_ptr<host::Material> blue = NamedMaterial("blue");
    std::shared_ptr<host::Material> redHand = NamedMaterial("redHand");
    std::shared_ptr<host::Material> greenHand = NamedMaterial("greenHand");
    LikeItem* item = nullptr;
    host::SceneObject* button = nullptr;
    host::SceneObject* minus = nullptr;
    host::SceneObject* digitParent = nullptr;
    host::SceneObject* throwTemplate = nullptr;
};

// The size is the mesh's bounds times the button's own scale: 3 * 2 = 6 in x. The item's scale of
// 1.5 stays out of it (9 would be wrong) and is kept separately as the rest scale. Zero counts as
// not negative, hence the green hand, the blue digit and the hidden minus sign.
TEST_F(LikeItemTest, SetUpBeforeTheFirstFrameMeasuresTheButtonAndShowsZero) {
    button->node().SetLocalScale({2, 1, 1});
    item->gameObject().node().SetLocalScale({1.5f, 1.5f, 1.5f});
    Start(0);
    // _LikeBtnMesh was unset: the button's renderer, the first one in the item's hierarchy.
    EXPECT_EQ(item->_LikeBtnMesh.get(), button->GetComponent<host::SkinnedMeshRenderer>());
    EXPECT_EQ(item->LikeButtonSize(), (util::Vec3{6, 1, 1}));
    EXPECT_EQ(item->RestScale(), (util::Vec3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_EQ(item->DigitCount(), 1);
    EXPECT_FALSE(minus->activeSelf());
    EXPECT_EQ(HandMaterials(), item->greenHandMats);
    EXPECT_EQ(DigitMaterial(), blue.get());
    EXPECT_TRUE(pools().IsSpawned(Objects()[0]->gameObject()));
}

TEST_F(LikeItemTest, ANegativeItemHitIntoPositiveTurnsGreenAndDropsTheMinusSign) {
    Start(-25);
    EXPECT_EQ(Shown(), (std::vector<int>{2, 5}));
    EXPECT_TRUE(minus->activeSelf());
    EXPECT_EQ(HandMaterials(), item->redHandMats);
    EXPECT_EQ(DigitMaterial(), red.get());
    // The minus sign was shown by the layout before the colouring, so it is red too.
    EXPECT_EQ(minus->GetComponent<host::SkinnedMeshRenderer>()->sharedMaterial(), red);

    Frames(10);  // past the least interval after the game clock's start, so the hit pulses
    // Opened after the set-up, so the counts below cover the hit alone.
    host::TraceCapture trace;
    // -25 + 30 = 5: one hit changes the sign and drops a digit, so sign, colours and number of
    // digits must all follow in the same call, with no frame run before the checks.
    host::SceneObject* like = Throw(30);
    EXPECT_EQ(item->_Count, 5);
    EXPECT_FALSE(item->IsNegative());
    EXPECT_EQ(Shown(), std::vector<int>{5});
    EXPECT_FALSE(minus->activeSelf());
    EXPECT_EQ(HandMaterials(), item->greenHandMats);
    EXPECT_EQ(DigitMaterial(), blue.get());
    // The item itself sends the like back to its pool during the trigger call.
    EXPECT_FALSE(pools().IsSpawned(*like));
    ASSERT_EQ(trace.Count("likeitem"), 1);
    EXPECT_EQ(trace.Named("likeitem")[0]["object"], "Item");
    EXPECT_EQ(trace.Named("likeitem")[0]["count"], 5);
    // No haptic and no label on like items.
    EXPECT_EQ(trace.Count("haptic"), 0);

    // The default hit pulse: the item grows towards _GettingHitScale, then rests again.
    Frames(6);
    // A loose lower bound: six frames in, the pulse is under way but need not have reached 1.5.
    EXPECT_GT(item->gameObject().node().localScale().x, 1.05f);
    Frames(30);
    EXPECT_FLOAT_EQ(item->gameObject().node().localScale().x, 1);
}

TEST_F(LikeItemTest, HundredToNinetyNineReplacesTwoAndReturnsTheThird) {
    Start(100);
    const std::vector<Number*> before = Objects();
    const std::vector<host::Node*> holders = Holders();
    ASSERT_EQ(holders.size(), 3u);
    // A marker scale on the first digit, to be found again on the copy that takes its place.
    before[0]->gameObject().node().SetLocalScale({0.5f, 0.5f, 0.5f});

    // Digits are matched from the left: 1 becomes 9, 0 becomes 9, and the last 0 has no partner in
    // 99. That makes two replacements and one plain return to the pool.
    Show(99);
    const std::vector<Number*> after = Objects();
    EXPECT_EQ(Shown(), (std::vector<int>{9, 9}));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
    for (Number* old : before)
        EXPECT_FALSE(pools().IsSpawned(old->gameObject())) << old->gameObject().name();
    EXPECT_EQ(Holders(), holders);  // the third holder stays, empty
    EXPECT_TRUE(holders[2]->children().empty());
    // A replacing copy keeps the scale of the object it replaced, and runs the item's animation.
    EXPECT_EQ(after[0]->gameObject().node().localScale(), (util::Vec3{0.5f, 0.5f, 0.5f}));
    for (Number* n : after) {
        const host::Animator* animator = n->gameObject().GetComponent<host::Animator>();
        EXPECT_EQ(animator->controller, "digit");
        EXPECT_GE(animator->restartCount(), 2);
    }
}

// Both places change, 1 to 2 and 9 to 0, so two new objects are expected. They must hang under the
// same two holders, in the same order, rather than under fresh ones.
TEST_F(LikeItemTest, NineteenToTwentyReplacesBothInTheirHolders) {
    Start(19);
    const std::vector<Number*> before = Objects();
    const std::vector<host::Node*> holders = Holders();
    Show(20);
    const std::vector<Number*> after = Objects();
    EXPECT_EQ(Shown(), (std::vector<int>{2, 0}));
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(after[i], before[i]);
        EXPECT_EQ(after[i]->gameObject().node().parent(), holders[i]);
    }
    EXPECT_EQ(Holders(), holders);
}

TEST_F(LikeItemTest, NewHoldersStandLevelWithoutAWobble) {
    // With a turned parent, local and world angles differ. Local angles near zero therefore show
    // that a holder follows the turn of its parent.
    digitParent->node().SetLocalEulerAngles({20, 30, 0});
    Start(42);
    for (host::Node* holder : Holders()) {
        EXPECT_FALSE(host::Tweens::Current().IsTweening(*holder));
        // Created at the world's rest rotation, a holder's levelled (0, Y, Z) is no turn at all.
        const util::Vec3 e = holder->localEulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-3);
        EXPECT_NEAR(e.y, 0, 1e-3);
        EXPECT_NEAR(e.z, 0, 1e-3);
    }
    for (Number* n : Objects())
        EXPECT_EQ(n->gameObject().GetComponent<host::Animator>()->controller, "digit");
}

TEST_F(LikeItemTest, LaysOutMinusSignDigitsAndButtonInARow) {
    // L = 3, w = 1, h = 2, D = 0.5, m = 1. S = L/2 + sum(w)/2 + 2Dn (+ m/2 below zero).
    struct Case {
        int count;
        bool minusShown;
        float minusX;
        std::vector<float> holderX;
        float buttonX;
    };
    const Case cases[] = {
        {10, false, 0, {-4, -2.5f}, 0.5f},   // S = 4.5
        {-10, true, -5, {-3.5f, -2}, 1.0f},  // S = 5; digits from m - S = -4
        {7, false, 0, {-2.5f}, 0.5f},        // S = 3
    };
    Start(0);
    for (const Case& c : cases) {
        // All cases run on one item, so each also checks the change from the row before: the sign
        // appears and goes again, and the spare holder left by the step from two digits to one
        // must not count.
        Show(c.count);
        const std::vector<host::Node*> holders = Holders();
        std::vector<float> xs;
        for (const Number* n : Objects()) {
            const host::Node& digit = n->gameObject().node();
            xs.push_back(digit.parent()->localPosition().x);
            EXPECT_EQ(digit.parent()->localPosition().y, 0) << c.count;
            EXPECT_EQ(digit.localPosition(), (util::Vec3{0, 1, 0})) << c.count;
        }
        // Exact comparison of floats works here because all widths and gaps are multiples of 0.5,
        // which binary floats hold without rounding. Sizes such as 0.3 would need a tolerance.
        EXPECT_EQ(xs, c.holderX) << c.count;
        EXPECT_EQ(minus->activeSelf(), c.minusShown) << c.count;
        if (c.minusShown) {
            EXPECT_EQ(minus->node().localPosition(), (util::Vec3{c.minusX, 0.3f, 0})) << c.count;
        }
        EXPECT_EQ(button->node().localPosition(), (util::Vec3{c.buttonX, 0, 0})) << c.count;
    }
}

TEST_F(LikeItemTest, DespawnAllNumbersReturnsEveryDigitAndARedrawStartsAfresh) {
    Start(123);
    // Taken before the call, since afterwards the item's own list is empty and can no longer lead
    // to these objects.
    const std::vector<Number*> before = Objects();
    item->DespawnAllNumbers();
    for (Number* n : before)
        EXPECT_FALSE(pools().IsSpawned(n->gameObject()));
    // Forgotten, so that the redraw never moves objects the pool may have handed out again.
    EXPECT_TRUE(item->NumbersInUse().empty());
    item->SetNumberModels();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));
    for (Number* n : Objects())
        EXPECT_TRUE(pools().IsSpawned(n->gameObject()));
}

TEST_F(LikeItemTest, HitsSaturateAtTheIntRange) {
    // One below the largest int: adding 5 would overflow, so the sum has to stop at 2147483647,
    // which has ten digits.
    Start(std::numeric_limits<int>::max() - 1);
    Throw(5);
    EXPECT_EQ(item->_Count, std::numeric_limits<int>::max());
    EXPECT_EQ(item->DigitCount(), 10);
}

TEST_F(LikeItemTest, TheShippedPrefabShowsASignedCount) {
    // Has to come before LoadPrefab, which looks the relative path up in this folder.
    engine.SetContentFolder(std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content");
    std::vector<host::LoadError> errors;
    const host::SceneObject* templ = engine.LoadPrefab("prefabs/track/like_item.json", errors);
    ASSERT_NE(templ, nullptr) << (errors.empty() ? "" : errors[0].ToString());
    LikeItem* placed = engine.scene().Instantiate(*templ)->GetComponent<LikeItem>();
    // Set on the copy before its first frame, so the set-up draws -12 rather than the count of the
    // prefab.
    placed->_Count = -12;
    Frames(1);

    EXPECT_TRUE(placed->gameObject().CompareTag("NumberItem"));
    // The button's scale (0.7) times the hand mesh's size.
    EXPECT_NEAR(placed->LikeButtonSize().x, 0.84f, 1e-5f);
    EXPECT_NEAR(placed->LikeButtonSize().y, 0.84f, 1e-5f);
    EXPECT_NEAR(placed->LikeButtonSize().z, 0.21f, 1e-5f);
    EXPECT_EQ(placed->NumbersInUse().size(), 2u);
    const MeshSizeMeasure* minusSign = placed->_NegativeModel.get();
    ASSERT_NE(minusSign, nullptr);
    EXPECT_TRUE(minusSign->gameObject().activeSelf());
    EXPECT_EQ(minusSign->size, (util::Vec3{0.5f, 0.15f, 0.2f}));
    const host::SkinnedMeshRenderer* hand = placed->_LikeBtnMesh.get();
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->sharedMaterials.size(), 2u);
    EXPECT_EQ(hand->sharedMaterials[0]->name, "materials/hand_red");

    ThrowItem* like = pools().Spawn("3DPool", *throwTemplate)->GetComponent<ThrowItem>();
    // -12 + 20 = 8: one digit is left, the sign is hidden and the hand turns green.
    like->_Value = 20;
    placed->OnTriggerEnter(*like->gameObject().GetComponent<host::BoxCollider>());
    EXPECT_FALSE(minusSign->gameObject().activeSelf());
    EXPECT_EQ(hand->sharedMaterials[0]->name, "materials/hand_green");
    EXPECT_EQ(placed->NumbersInUse().size(), 1u);
}

}  // namespace
