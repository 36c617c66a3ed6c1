/*
 * Checks the transform tree: how world poses follow from local ones, what reparenting keeps, the
 * order of children and of the hierarchy walk, and how active state and component searches follow
 * the tree. Poses are set on local values and read back as world values, or the other way round,
 * with numbers small enough to work out by hand.
 */
#include "host/core/node.h"

#include "host/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using util::Quat;
using util::Vec3;

// Compares with a tolerance because rotated poses pass through trigonometry and are not exact.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class NodeTest : public EngineTest {};

TEST_F(NodeTest, WorldPoseComposesParentRotationScaleAndPosition) {
    auto* parent = Make("parent");
    auto* child = Make("child", parent);
    parent->node().SetLocalPosition({10, 0, 0});
    parent->node().SetLocalEulerAngles({0, 90, 0});
    parent->node().SetLocalScale({2, 2, 2});
    child->node().SetLocalPosition({0, 0, 1});
    // Parent turned right: its forward is world +x; scaled by 2.
    ExpectNear(child->node().position(), {12, 0, 0});
    ExpectNear(child->node().lossyScale(), {2, 2, 2});
    ExpectNear(child->node().eulerAngles(), {0, 90, 0});

    // Moving the parent later moves the cached child too.
    parent->node().SetLocalPosition({0, 5, 0});
    // The child's offset from the parent is still (2, 0, 0), so only the parent's new position is
    // added.
    ExpectNear(child->node().position(), {2, 5, 0});

    // The inverse path: the world offset from the parent is (0, 0, 4), which the quarter turn maps
    // to local (-4, 0, 0), and the scale of 2 halves it to (-2, 0, 0).
    child->node().SetPosition({0, 5, 4});
    ExpectNear(child->node().localPosition(), {-2, 0, 0});
}

TEST_F(NodeTest, ReparentKeepsWorldOrLocalPose) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* c = Make("c");
    a->node().SetLocalPosition({1, 0, 0});
    b->node().SetLocalPosition({0, 0, 5});
    b->node().SetLocalEulerAngles({0, 180, 0});
    c->node().SetParent(&a->node(), false);
    c->node().SetLocalPosition({0, 1, 0});
    ExpectNear(c->node().position(), {1, 1, 0});

    ASSERT_TRUE(c->node().SetParent(&b->node(), true));
    ExpectNear(c->node().position(), {1, 1, 0});
    // World offset from b is (1, 1, -5); undoing b's half turn about y negates x and z.
    ExpectNear(c->node().localPosition(), {-1, 1, 5});

    ASSERT_TRUE(c->node().SetParent(&a->node(), false));
    ExpectNear(c->node().localPosition(), {-1, 1, 5});
    // With the local pose kept, the world position changes to (1, 0, 0) + (-1, 1, 5).
    ExpectNear(c->node().position(), {0, 1, 5});

    // Never under itself or its own descendant.
    EXPECT_FALSE(a->node().SetParent(&c->node()));
    // A refused move must leave the old parent in place.
    EXPECT_EQ(c->node().parent(), &a->node());
}

TEST_F(NodeTest, ChildrenKeepTheirOrderAndHierarchyOrderIsDepthFirst) {
    auto* root = Make("root");
    auto* x = Make("x", root);
    Make("x1", x);
    Make("y", root);
    auto* z = Make("z", root);
    // Moves the last child to the front, so the expected order cannot come from creation order
    // alone.
    z->node().SetSiblingIndex(0);
    Make("other");
    std::vector<std::string> order;
    scene().VisitHierarchy(true, [&](host::SceneObject& o) {
        order.push_back(o.name());
        return true;
    });
    EXPECT_EQ(order, (std::vector<std::string>{"root", "z", "x", "x1", "y", "other"}));
    // x1 is a grandchild of root, so Find has to look deeper than direct children.
    EXPECT_EQ(root->node().Find("x1"), &scene().Find("x1")->node());
    EXPECT_EQ(z->node().GetSiblingIndex(), 0);
}

TEST_F(NodeTest, ActiveInHierarchyFollowsEveryAncestor) {
    auto* a = Make("a");
    auto* b = Make("b", a);
    auto* c = Make("c", b);
    b->SetActive(false);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    // Leaving the inactive b is enough to make c active again, since its own flag was never
    // cleared.
    c->node().SetParent(&a->node());
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(NodeTest, FindsComponentsInChildrenWithInactiveOnRequest) {
    auto* root = Make("root");
    auto* on = Make("on", root);
    auto* off = Make("off", root);
    on->AddComponent<testing_support::Passive>();
    off->AddComponent<testing_support::Passive>();
    off->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<testing_support::Passive>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<testing_support::Passive>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentInChildren<testing_support::Passive>(),
              on->GetComponent<testing_support::Passive>());
    root->SetLayer(3);
    // The search upwards starts at the object itself, and here it returns a component of an
    // inactive object.
    EXPECT_EQ(off->GetComponentInParent<testing_support::Passive>(),
              off->GetComponent<testing_support::Passive>());
}

}  // namespace
