/*
 * Checks which collider pairs report a trigger enter, in what order, and when a pair may report
 * again. The fixture builds boxes and balls whose log components append to one shared journal; a
 * test changes the scene, runs a physics step and takes the journal, so each check covers the
 * events since the previous take. Single tests fix the pair rules, the dispatch order and what
 * handlers may do during dispatch, while parameterised cases cover geometry and changes to
 * long-still colliders. Random scenes then compare each step with a plain test of all pairs.
 */
#include "host/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/engine_fixture.h"
#include "host/physics/box_collider.h"
#include "host/physics/physics_types.h"
#include "host/physics/rigidbody.h"
#include "host/physics/sphere_collider.h"
#include "util/random.h"

namespace {

using host::BoxCollider;
using host::Collider;
using host::SceneObject;
using host::SphereCollider;
using util::Vec3;

// Notes "<self>:<other>" for every enter it receives; optionally deactivates an object then.
class TriggerLog : public host::Component {
  public:
    // Not owned, and must be set before the first enter because the handler does not check it.
    // Sharing one vector between objects preserves the order of calls across them.
    std::vector<std::string>* journal = nullptr;
    host::Ref<SceneObject> deactivateOnEnter;
    bool disableOwnCollider = false;

    // The entry is written before anything is switched off, so the journal still shows the call
    // that caused the change.
    void OnTriggerEnter(Collider& other) override {
        journal->push_back(gameObject().name() + ":" + other.gameObject().name());
        if (SceneObject* o = deactivateOnEnter.get()) o->SetActive(false);
        // Looked up by the base type, so it works for boxes and spheres alike. The object must
        // have a collider.
        if (disableOwnCollider) gameObject().GetComponent<Collider>()->SetEnabled(false);
    }
};

class PhysicsTest : public testing_support::EngineTest {
  protected:
    // Runs before the test body, so the physics types are registered by the time a test looks them
    // up by name.
    PhysicsTest() { host::RegisterPhysicsTypes(); }

    host::Physics& physics() { return host::Physics::Current(); }

    // Creation order matters to callers: the collider created first is the one notified first.
    // With the default size a box reaches half a unit from its position on each axis.
    SceneObject* Box(const std::string& name, Vec3 at, bool trigger, bool body,
                     Vec3 size = Vec3::One()) {
        SceneObject* o = Make(name);
        o->node().SetPosition(at);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        Finish(*o, body);
        return o;
    }
    SceneObject* Ball(const std::string& name, Vec3 at, bool trigger, bool body, float radius) {
        SceneObject* o = Make(name);
        o->node().SetPosition(at);
        auto* c = o->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        Finish(*o, body);
        return o;
    }
    // The body is added after the collider, and without one the object can pair only with
    // something that has a body. Each object gets a log, so an event heard by both sides gives two
    // entries.
    void Finish(SceneObject& o, bool body) {
        if (body) o.AddComponent<host::Rigidbody>();
        o.AddComponent<TriggerLog>()->journal = &events;
    }
    // Swapping empties the journal, so a later check cannot see events that were already taken.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Covers the life of one contact: enter, lasting overlap, separation and a second enter. On z the
// player spans -0.5 to 0.5 and the gate 0 to 1.
TEST_F(PhysicsTest, EnterFiresOnBothSidesOnceAndAgainAfterSeparating) {
    SceneObject* player = Box("player", {0, 0, 0}, false, true);
    Box("gate", {0, 0, 0.5f}, true, false);

    Frames(1, 0.02);  // one physics step through the engine's frame
    EXPECT_EQ(physics().StepCount(), 1);
    EXPECT_EQ(Take(), (Events{"player:gate", "gate:player"}));

    physics().Step();
    EXPECT_TRUE(Take().empty()) << "a lasting overlap fires only once";
    EXPECT_EQ(physics().overlapCount(), 1);

    // The player now spans 4.5 to 5.5, far beyond the gate's end at 1. Leaving drops the pair,
    // which is what allows the later enter.
    player->node().SetPosition({0, 0, 5});
    physics().Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics().overlapCount(), 0);

    player->node().SetPosition({0, 0, 0.2f});
    physics().Step();
    EXPECT_EQ(Take(), (Events{"player:gate", "gate:player"}));
}

TEST_F(PhysicsTest, PairNeedsATriggerAndABody) {
    struct Case {
        bool triggerA, bodyA, triggerB, bodyB, fires;
    };
    // Each row gives trigger and body for a, the same for b, then the expected result. The trigger
    // and the body may sit on the same collider or on different ones.
    const Case cases[] = {
        {true, false, false, true, true},  {true, true, true, true, true},
        {true, false, true, false, false},  // triggers without a body
        {false, true, false, true, false},  // bodies without a trigger
        {true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SceneObject* a = Box("a", {0, 0, 0}, c.triggerA, c.bodyA);
        // Half a unit apart, unit boxes overlap clearly, so the flags alone decide the outcome.
        SceneObject* b = Box("b", {0.5f, 0, 0}, c.triggerB, c.bodyB);
        physics().Step();
        EXPECT_EQ(!Take().empty(), c.fires) << c.triggerA << c.bodyA << c.triggerB << c.bodyB;
        // Both go before the next row; a leftover trigger or body would overlap the new pair and
        // add events of its own.
        scene().DestroyImmediate(*a);
        scene().DestroyImmediate(*b);
    }
}

// The body sits on the parent and the colliders on two children, so a collider has to find its
// body by looking up the hierarchy.
TEST_F(PhysicsTest, BodyOnAnAncestorCountsAndOneBodyNeverPairsWithItself) {
    SceneObject* runner = Make("runner");
    runner->AddComponent<host::Rigidbody>();
    SceneObject* feet = Make("feet", runner);
    feet->AddComponent<BoxCollider>();
    feet->AddComponent<TriggerLog>()->journal = &events;
    SceneObject* hands = Make("hands", runner);
    // This child gets no log, which is why three entries are expected and not four: it meets the
    // coin but records nothing.
    hands->AddComponent<BoxCollider>()->isTrigger = true;
    Box("coin", {0, 0, 0.5f}, true, false);

    physics().Step();
    std::vector<std::string> got = Take();
    // Sorted because this test is about which pairs form, not about their order.
    std::sort(got.begin(), got.end());
    // feet and hands take the runner's body, so both meet the coin, but never each other.
    EXPECT_EQ(got, (Events{"coin:feet", "coin:hands", "feet:coin"}));
}

TEST_F(PhysicsTest, DisabledColliderAndInactiveObjectAreIgnored) {
    SceneObject* player = Box("player", {0, 0, 0}, false, true);
    SceneObject* gate = Box("gate", {0, 0, 0}, true, false);
    gate->GetComponent<BoxCollider>()->SetEnabled(false);
    physics().Step();
    EXPECT_TRUE(Take().empty());
    // A disabled collider is not even counted, so the player's is the only one.
    EXPECT_EQ(physics().colliderCount(), 1);

    gate->GetComponent<BoxCollider>()->SetEnabled(true);
    player->SetActive(false);
    physics().Step();
    EXPECT_TRUE(Take().empty());

    player->SetActive(true);
    physics().Step();
    EXPECT_EQ(Take().size(), 2u);

    // Re-enabling a collider that still overlaps starts a new contact.
    gate->GetComponent<BoxCollider>()->SetEnabled(false);
    // No step runs while the collider is off, so the step cannot find out by looking at the
    // enabled state: the toggle itself has to end the old contact.
    gate->GetComponent<BoxCollider>()->SetEnabled(true);
    physics().Step();
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(PhysicsTest, ObjectDeactivatedDuringDispatchTakesNoFurtherPart) {
    // The player meets three gates in one step; the first gate's handler deactivates the player.
    SceneObject* player = Box("player", {0, 0, 0}, false, true);
    // Created before the other gates, so its pair with the player is dispatched first. All three
    // gates lie within 0.4 of the player and overlap it.
    SceneObject* g1 = Box("g1", {0, 0, 0.2f}, true, false);
    Box("g2", {0, 0, 0.4f}, true, false);
    Box("g3", {0, 0, -0.4f}, true, false);
    g1->GetComponent<TriggerLog>()->deactivateOnEnter = player;

    physics().Step();
    // player:g1 runs first, then g1:player deactivates the player: no call of g2 or g3.
    EXPECT_EQ(Take(), (Events{"player:g1", "g1:player"}));

    // Without this reset the first gate would switch the player off again and the six calls below,
    // three gates with two sides each, would not happen.
    g1->GetComponent<TriggerLog>()->deactivateOnEnter.reset();
    player->SetActive(true);
    physics().Step();
    EXPECT_EQ(Take().size(), 6u) << "the player meets all three gates anew";
}

TEST_F(PhysicsTest, ColliderDisabledByItsOwnHandlerEndsItsPair) {
    // The player is created first and so hears first. Disabling its collider there cancels the
    // gate's half of the same pair and also the whole pair with the third box.
    Box("player", {0, 0, 0}, false, true)->GetComponent<TriggerLog>()->disableOwnCollider = true;
    Box("gate", {0, 0, 0.2f}, true, false);
    Box("other", {0, 0, 0.3f}, true, false);
    physics().Step();
    EXPECT_EQ(Take(), (Events{"player:gate"}));
}

TEST_F(PhysicsTest, ObjectDeactivatedByTheFirstSideHearsNothing) {
    // The player takes a pick-up: its handler deactivates the pick-up before the pick-up's turn.
    SceneObject* player = Box("player", {0, 0, 0}, false, true);
    // Created after the player, so the player's handler runs first and can silence this side
    // before its turn.
    SceneObject* pickUp = Box("pickup", {0, 0, 0.2f}, true, false);
    player->GetComponent<TriggerLog>()->deactivateOnEnter = pickUp;
    physics().Step();
    EXPECT_EQ(Take(), (Events{"player:pickup"}));
}

TEST_F(PhysicsTest, ObserverSeesEveryEnterInDispatchOrder) {
    std::vector<std::pair<std::string, std::string>> seen;
    // The observer gets one call for a pair, with the collider that is notified first as the first
    // argument.
    physics().SetEnterObserver([&](Collider& a, Collider& b) {
        seen.emplace_back(a.gameObject().name(), b.gameObject().name());
    });
    // Registration order, not z order, decides: "first" lies between the other two.
    Box("first", {0, 0, 0}, true, false);
    // This box and the next overlap as well but have no trigger between them, so just the two
    // pairs with the first box are seen.
    Box("second", {0, 0, 0.1f}, false, true);
    Box("third", {0, 0, -0.1f}, false, true);
    physics().Step();
    const std::vector<std::pair<std::string, std::string>> want{{"first", "second"},
                                                                {"first", "third"}};
    EXPECT_EQ(seen, want);
}

// Shapes at the given offsets and sizes, rotated about y by the given degrees.
struct ShapeCase {
    const char* what;
    bool sphereA;
    float sizeA;  // box edge length or sphere radius
    bool sphereB;
    float sizeB;
    Vec3 offsetB;
    float yawB;
    bool overlaps;
};

// GoogleTest finds this through the argument's namespace and prints the case's description in
// failures instead of its raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.what;
}

class ShapePairTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapePairTest, Overlap) {
    const ShapeCase& c = GetParam();
    // One flag sets both roles: the trigger has no body and the other shape has a body but no
    // trigger. The pair rules are thereby met in each case and geometry alone decides.
    auto place = [&](const char* name, bool sphere, float size, Vec3 at, bool trigger) {
        return sphere ? Ball(name, at, trigger, !trigger, size)
                      : Box(name, at, trigger, !trigger, {size, size, size});
    };
    place("a", c.sphereA, c.sizeA, {0, 0, 0}, true);
    SceneObject* b = place("b", c.sphereB, c.sizeB, c.offsetB, false);
    // Turned after creation but before the first step, so the step sees the final pose.
    b->node().SetEulerAngles({0, c.yawB, 0});
    physics().Step();
    EXPECT_EQ(!Take().empty(), c.overlaps);
}

// Touching counts as overlap: radii of 0.5 at distance 1.0 must fire. A sphere at (0.75, 0.75, 0)
// is 0.25*sqrt(2), about 0.354, from the edge and enters. The turned box reaches down to 1.15 -
// 0.707 = 0.443, inside the face at 0.5, but at 1.25 only to 0.543. In the last case the centres
// are 1.556 apart on the diagonal, while the shapes reach 0.707 and 0.5 along it, leaving a gap.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapePairTest,
    ::testing::Values(
        ShapeCase{"spheres apart", true, 0.5f, true, 0.5f, {1.01f, 0, 0}, 0, false},
        ShapeCase{"spheres just in", true, 0.5f, true, 0.5f, {0.99f, 0, 0}, 0, true},
        ShapeCase{"spheres touch", true, 0.5f, true, 0.5f, {0, 0, 1.0f}, 0, true},
        ShapeCase{"sphere off box face", true, 0.5f, false, 1, {1.01f, 0, 0}, 0, false},
        ShapeCase{"sphere on box face", true, 0.5f, false, 1, {0.99f, 0, 0}, 0, true},
        // Near a corner the bounds overlap but the sphere misses: distance 0.35*sqrt(3) > 0.5.
        ShapeCase{"sphere near box corner", true, 0.5f, false, 1, {0.85f, 0.85f, 0.85f}, 0, false},
        ShapeCase{"sphere into box corner", true, 0.5f, false, 1, {0.75f, 0.75f, 0}, 0, true},
        ShapeCase{"boxes apart", false, 1, false, 1, {0, 0, 1.01f}, 0, false},
        ShapeCase{"boxes overlap", false, 1, false, 1, {0.9f, 0.9f, 0.9f}, 0, true},
        // Turned 45 degrees, the second box reaches 0.707 along x: its corner enters.
        ShapeCase{"turned box corner in", false, 1, false, 1, {1.15f, 0, 0}, 45, true},
        ShapeCase{"turned box corner out", false, 1, false, 1, {1.25f, 0, 0}, 45, false},
        // Diagonal neighbours: the axis-aligned bounds overlap, the turned box does not.
        ShapeCase{"turned box beside corner", false, 1, false, 1, {1.1f, 0, 1.1f}, 45, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        std::string name = info.param.what;
        // Test names may hold just letters, digits and underscores, so the spaces of the
        // description have to go.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The parent's scale applies to the collider's centre offset as well as to its size: x is 10 + 2*1
// = 12, and the box spans 11 to 13.
TEST_F(PhysicsTest, ShapeFollowsCentreScaleAndParent) {
    SceneObject* holder = Make("holder");
    holder->node().SetLocalScale({2, 2, 2});
    holder->node().SetPosition({10, 0, 0});
    SceneObject* item = Make("item", holder);
    auto* box = item->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = {1, 0, 0};  // world (12, 0, 0), edge 2
    item->AddComponent<TriggerLog>()->journal = &events;

    // The ball reaches down to 13.4 - 0.5 = 12.9, just inside the box's end at 13. Moved to 13.6
    // below, it reaches 13.1 and must lose the pair.
    SceneObject* runner = Ball("runner", {13.4f, 0, 0}, false, true, 0.5f);
    physics().Step();
    EXPECT_EQ(Take().size(), 2u);

    runner->node().SetPosition({13.6f, 0, 0});
    physics().Step();
    EXPECT_EQ(physics().overlapCount(), 0);
}

// The world shape is kept between reads; every change it depends on must show in the next read.
TEST_F(PhysicsTest, KeptShapeFollowsEveryChangeItDependsOn) {
    // The changes build on each other, so each expected number depends on the steps above it. A
    // new step in the middle shifts those that follow.
    SceneObject* holder = Make("holder");
    SceneObject* item = Make("item", holder);
    auto* box = item->AddComponent<BoxCollider>();
    auto* ball = item->AddComponent<SphereCollider>();
    // One face of the bounds is enough, since position, scale, centre and size each move it.
    auto minX = [](const Collider& c) { return c.worldBounds().min.x; };
    EXPECT_FLOAT_EQ(minX(*box), -0.5f);
    EXPECT_FLOAT_EQ(minX(*ball), -0.5f);

    holder->node().SetPosition({10, 0, 0});  // an ancestor moves
    // Reading before and after each change is the point: the earlier read fills the kept shape,
    // which would be returned again if the change went unnoticed.
    EXPECT_FLOAT_EQ(minX(*box), 9.5f);
    holder->node().SetLocalScale({2, 2, 2});  // an ancestor grows
    EXPECT_FLOAT_EQ(minX(*box), 9);
    box->center = {1, 0, 0};  // world centre 12
    // The centre offset is doubled by the parent, 10 + 2 = 12, and the half width is 1, which
    // gives 11.
    EXPECT_FLOAT_EQ(minX(*box), 11);
    box->size = {3, 1, 1};  // world half width 3
    EXPECT_FLOAT_EQ(minX(*box), 9);
    ball->radius = 2;  // world radius 4 around 10
    EXPECT_FLOAT_EQ(minX(*ball), 6);
    // Back on the holder's x of 10, with depth 1 doubled to 2, so z starts at -1 before the turn.
    box->center = {};
    EXPECT_FLOAT_EQ(box->worldBounds().min.z, -1);
    item->node().SetLocalRotation(util::Quat::Euler({0, 90, 0}));  // its width of 6 turns along z
    // Compared with a tolerance because a quarter turn goes through rounded sines and cosines.
    EXPECT_NEAR(box->worldBounds().min.z, -3, 1e-5);
}

// The step looks again only at colliders that changed; everything that changes a pair must
// count as a change, also for colliders that have stood still long enough to be left alone.
class ChangeTest;

// The cases hold functions and not objects, because they are created before any test runs and the
// scene exists only within a test. Each function gets the running fixture to build with.
struct ChangeCase {
    const char* what;
    // Builds two colliders that do not pair yet; both then stand still for a while.
    std::function<void(ChangeTest&)> build;
    // The one change; the next step must report `fires`.
    std::function<void(ChangeTest&)> change;
    bool fires;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.what;
}

// The two builders are protected in the base. They are made public here because the case functions
// stand outside the class and still have to call them.
class ChangeTest : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {
  public:
    using PhysicsTest::Ball;
    using PhysicsTest::Box;
    // Searches just the objects passed through Made and returns null for any other name. The cases
    // dereference the result directly, so what they look up must have been noted first.
    SceneObject* Find(const std::string& name) {
        for (SceneObject* o : made)
            if (o->name() == name) return o;
        return nullptr;
    }
    // Returns its argument so that building and noting an object fit in one expression.
    SceneObject* Made(SceneObject* o) {
        made.push_back(o);
        return o;
    }
    SceneObject* MakeChild(const std::string& name, SceneObject* parent) {
        return Made(Make(name, parent));
    }
    std::vector<SceneObject*> made;
};

TEST_P(ChangeTest, NextStepSeesIt) {
    const ChangeCase& c = GetParam();
    c.build(*this);
    // Several steps without a change let both colliders count as still, which is the state the
    // change has to break.
    for (int i = 0; i < 6; ++i)
        physics().Step();
    // Taking here also empties the journal, so what is read after the change belongs to the
    // change.
    ASSERT_TRUE(Take().empty()) << "the two must not pair before the change";
    c.change(*this);
    physics().Step();
    // Kept in a variable because taking empties the journal, and the result is needed for both the
    // check and its message.
    const Events got = Take();
    EXPECT_EQ(!got.empty(), c.fires) << testing::PrintToString(got);
    // Once standing still again, nothing more happens.
    for (int i = 0; i < 4; ++i)
        physics().Step();
    EXPECT_TRUE(Take().empty());
}

namespace change_cases {

// A still body and, 3 units along z, a still trigger without a body.
void BodyAndTrigger(ChangeTest& t) {
    // The body spans -0.5 to 0.5 on z and the gate 2.5 to 3.5, leaving a gap of 2 for the changes
    // to close.
    t.Made(t.Box("body", {0, 0, 0}, false, true));
    t.Made(t.Box("gate", {0, 0, 3}, true, false));
}
void Move(ChangeTest& t, const char* name, Vec3 to) {
    t.Find(name)->node().SetPosition(to);
}

}  // namespace change_cases

// Each case changes one input of the pairing: position, size, centre, radius, trigger flag, body
// or parent. Cases that must stay silent are included too, so a step that reports anything that
// moved would fail.
INSTANTIATE_TEST_SUITE_P(
    Incremental, ChangeTest,
    ::testing::Values(
        ChangeCase{"trigger moves onto still body", change_cases::BodyAndTrigger,
                   [](ChangeTest& t) {
                       change_cases::Move(t, "gate", {0, 0, 0.5f});
                   },
                   true},
        ChangeCase{"body moves onto still trigger", change_cases::BodyAndTrigger,
                   [](ChangeTest& t) {
                       // The body now spans 2 to 3 and overlaps the gate from 2.5. This is the
                       // reverse of the case before, with the other side standing still.
                       change_cases::Move(t, "body", {0, 0, 2.5f});
                   },
                   true},
        ChangeCase{"trigger moves but stays apart", change_cases::BodyAndTrigger,
                   [](ChangeTest& t) {
                       // The gate spans 0.6 to 1.6 and misses the body by 0.1, so the pair is
                       // looked at again and must be turned down.
                       change_cases::Move(t, "gate", {0, 0, 1.1f});
                   },
                   false},
        ChangeCase{"trigger appears on still body", change_cases::BodyAndTrigger,
                   [](ChangeTest& t) {
                       // The newcomer has no earlier state, so it has to be tested against
                       // colliders that have long been left alone.
                       t.Made(t.Box("late", {0, 0, 0.2f}, true, false));
                   },
                   true},
        ChangeCase{"trigger grows into still body", change_cases::BodyAndTrigger,
                   [](ChangeTest& t) {
                       // With a depth of 5 around z = 3 the gate starts at exactly 0.5, where the
                       // body ends. The case relies on touching counting as overlap.
                       t.Find("gate")->GetComponent<BoxCollider>()->size = {1, 1, 5};
                   },
                   true},
        ChangeCase{"trigger centre shifts onto body", change_cases::BodyAndTrigger,
                   [](ChangeTest& t) {
                       // The node stays at 3 while the collider's centre goes to 0.4, so the gate
                       // spans -0.1 to 0.9.
                       t.Find("gate")->GetComponent<BoxCollider>()->center = {0, 0, -2.6f};
                   },
                   true},
        ChangeCase{
            "sphere radius grows into body",
            [](ChangeTest& t) {
                t.Made(t.Box("body", {0, 0, 0}, false, true));
                // The ball first reaches down to 2.5. With radius 2.6 it reaches 0.4 and enters
                // the body, although its centre stays put.
                t.Made(t.Ball("ball", {0, 0, 3}, true, false, 0.5f));
            },
            [](ChangeTest& t) { t.Find("ball")->GetComponent<SphereCollider>()->radius = 2.6f; },
            true},
        ChangeCase{
            "overlapping pair turns trigger",
            [](ChangeTest& t) {
                t.Made(t.Box("body", {0, 0, 0}, false, true));
                // Both already overlap but neither is a trigger. The later flag change moves
                // nothing, so watching positions alone would miss it.
                t.Made(t.Box("crate", {0, 0, 0.5f}, false, false));
            },
            [](ChangeTest& t) { t.Find("crate")->GetComponent<BoxCollider>()->isTrigger = true; },
            true},
        ChangeCase{"body marker added to overlapping still object",
                   [](ChangeTest& t) {
                       // Here an overlapping pair lacks a body, and adding one to the crate is the
                       // whole change. The collider itself is not touched.
                       t.Made(t.Box("crate", {0, 0, 0}, false, false));
                       t.Made(t.Box("gate", {0, 0, 0.5f}, true, false));
                   },
                   [](ChangeTest& t) { t.Find("crate")->AddComponent<host::Rigidbody>(); }, true},
        ChangeCase{"ancestor moves a still collider onto the body",
                   [](ChangeTest& t) {
                       t.Made(t.Box("body", {0, 0, 0}, false, true));
                       SceneObject* holder = t.MakeChild("holder", nullptr);
                       // Placed before the child is made, so the gate stands at 10, out of reach.
                       // The later move touches just this parent and must still reach the child's
                       // collider.
                       holder->node().SetPosition({0, 0, 10});
                       SceneObject* gate = t.MakeChild("gate", holder);
                       gate->AddComponent<BoxCollider>()->isTrigger = true;
                   },
                   [](ChangeTest& t) {
                       change_cases::Move(t, "holder", {0, 0, 0.5f});
                   },
                   true},
        ChangeCase{
            "reparented under an overlapping body",
            [](ChangeTest& t) {
                t.Made(t.Box("gate", {0, 0, 0}, true, false));
                // A body beside the gate; a plain collider on the gate's spot, away
                // from the body's subtree, has no body and so does not pair yet.
                t.Made(t.Box("runner", {0, 0, 5}, false, true));
                // It overlaps the gate from the start. Reparenting must keep its world position
                // while giving it the runner's body; taking its offset relative to the runner
                // would put it at 5.5, away from the gate.
                t.Made(t.Box("hand", {0, 0, 0.5f}, false, false));
            },
            [](ChangeTest& t) { t.Find("hand")->node().SetParent(&t.Find("runner")->node()); },
            true},
        ChangeCase{"two triggers without a body cross",
                   [](ChangeTest& t) {
                       t.Made(t.Box("a", {0, 0, 0}, true, false));
                       t.Made(t.Box("b", {0, 0, 3}, true, false));
                   },
                   [](ChangeTest& t) {
                       // The two end up 0.1 apart and overlap almost fully, but with no body on
                       // either side nothing may fire.
                       change_cases::Move(t, "a", {0, 0, 2.8f});
                       change_cases::Move(t, "b", {0, 0, 2.9f});
                   },
                   false},
        ChangeCase{"setting the same values changes nothing", change_cases::BodyAndTrigger,
                   [](ChangeTest& t) {
                       // Writing equal values must not start a new contact or produce an event.
                       // The gate stays 2 units away from the body throughout.
                       auto* gate = t.Find("gate")->GetComponent<BoxCollider>();
                       gate->size = Vec3::One();
                       gate->isTrigger = true;
                       change_cases::Move(t, "gate", {0, 0, 3});
                   },
                   false}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(PhysicsTest, StillSceneProducesNothingAndKeepsItsPairs) {
    Box("player", {0, 0, 0}, false, true);
    Box("gate", {0, 0, 0.5f}, true, false);
    // Stands in the scene without meeting anything, so the pair count below must not include it.
    Box("far", {0, 0, 50}, true, false);
    physics().Step();
    EXPECT_EQ(Take().size(), 2u);
    // Far more steps than settling takes: the pair has to be kept although neither collider is
    // looked at again.
    for (int i = 0; i < 200; ++i)
        physics().Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics().overlapCount(), 1);
    // One step before the loop and 200 in it.
    EXPECT_EQ(physics().StepCount(), 201);
}

TEST_F(PhysicsTest, LongStillPairRestartsAfterDeactivation) {
    SceneObject* player = Box("player", {0, 0, 0}, false, true);
    SceneObject* gate = Box("gate", {0, 0, 0.5f}, true, false);
    physics().Step();
    ASSERT_EQ(Take().size(), 2u);
    // Lets the pair become long still, so the deactivation has to reach a contact the step no
    // longer visits.
    for (int i = 0; i < 10; ++i)
        physics().Step();
    gate->SetActive(false);
    physics().Step();
    EXPECT_EQ(physics().overlapCount(), 0) << "a deactivated object drops out of every pair";
    for (int i = 0; i < 10; ++i)
        physics().Step();
    EXPECT_TRUE(Take().empty());
    gate->SetActive(true);
    physics().Step();
    EXPECT_EQ(Take(), (Events{"player:gate", "gate:player"}));
    // The older collider of the pair still comes first, whichever came back.
    player->SetActive(false);
    // Coming back registers the player anew, which makes the gate the older of the two. The
    // expected order is therefore the reverse of the check above.
    player->SetActive(true);
    physics().Step();
    EXPECT_EQ(Take(), (Events{"gate:player", "player:gate"}));
}

TEST_F(PhysicsTest, DestroyedColliderLeavesItsPairs) {
    SceneObject* player = Box("player", {0, 0, 0}, false, true);
    SceneObject* gate = Box("gate", {0, 0, 0.5f}, true, false);
    physics().Step();
    ASSERT_EQ(Take().size(), 2u);
    for (int i = 0; i < 10; ++i)
        physics().Step();
    // Destroyed without being disabled first, after the pair has settled. The next step must drop
    // the pair without touching the gone collider.
    scene().DestroyImmediate(*gate);
    physics().Step();
    EXPECT_EQ(physics().overlapCount(), 0);
    EXPECT_EQ(physics().colliderCount(), 1);
    // A newcomer in the same place is a new pair (it may reuse the gone one's room).
    Box("gate2", {0, 0, 0.5f}, true, false);
    // The new gate stands exactly where the old one did and must still fire on both sides; a
    // contact remembered by place or slot would suppress it.
    physics().Step();
    EXPECT_EQ(Take(), (Events{"player:gate2", "gate2:player"}));
    // Destroyed while both still overlap and the player moves in the same step.
    player->node().SetPosition({0, 0, 0.1f});
    // No step runs between the move and the destruction, so the player is both changed and gone
    // when the next step starts.
    scene().DestroyImmediate(*player);
    physics().Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics().overlapCount(), 0);
}

TEST_F(PhysicsTest, ColliderDestroyedByAHandlerTakesNoFurtherPart) {
    // The player meets two gates in one step; the first gate's handler destroys the second gate
    // at once, so the second pair must not be dispatched.
    class Destroyer : public host::Component {
      public:
        // Set to the second gate, whose pair with the player is already due in the same step when
        // this handler runs.
        host::Ref<SceneObject> victim;
        void OnTriggerEnter(Collider&) override {
            if (SceneObject* o = victim.get()) o->scene().DestroyImmediate(*o);
        }
    };
    Box("player", {0, 0, 0}, false, true);
    // Created before the second gate, so its handler runs while the second pair is still waiting.
    SceneObject* g1 = Box("g1", {0, 0, 0.2f}, true, false);
    SceneObject* g2 = Box("g2", {0, 0, 0.4f}, true, false);
    g1->AddComponent<Destroyer>()->victim = g2;
    physics().Step();
    EXPECT_EQ(Take(), (Events{"player:g1", "g1:player"}));
    physics().Step();
    // Just the pair of the player and the first gate is left.
    EXPECT_EQ(physics().overlapCount(), 1);
}

// Random scenes: the sweep must find exactly what an all-pairs check finds, step after step.
class RandomScenesTest : public PhysicsTest {
  protected:
    // The object and its collider are not owned and are gone once the comparison returns. The
    // velocity is the distance moved in one update, not per second.
    struct Body {
        SceneObject* object;
        Collider* collider;
        Vec3 velocity;
    };

    // Puts the names in a fixed order, so both ways of naming a pair give the same key: c1_7 with
    // c1_12 and the reverse both become c1_12|c1_7. Names must be unique in the scene.
    static std::string Key(const std::string& a, const std::string& b) {
        return a < b ? a + "|" + b : b + "|" + a;
    }

    // Enter events (as unordered pairs) that the pair rules give by testing every pair.
    std::set<std::string> BruteForce(const std::vector<Body>& all,
                                     std::set<std::string>& previous) {
        // The first set collects all overlaps of this step, the second those that were absent in
        // the previous one.
        std::set<std::string> now, entered;
        for (size_t i = 0; i < all.size(); ++i) {
            // Starting after i visits each unordered pair once and skips a collider with itself.
            for (size_t j = i + 1; j < all.size(); ++j) {
                Collider& a = *all[i].collider;
                Collider& b = *all[j].collider;
                if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled()) continue;
                if (!a.isTrigger && !b.isTrigger) continue;
                host::Rigidbody* ra = a.attachedRigidbody();
                host::Rigidbody* rb = b.attachedRigidbody();
                // Equal bodies mean two colliders of one moving object, which do not pair.
                if ((ra == nullptr && rb == nullptr) || ra == rb) continue;
                // Tests the exact shapes with no look at bounds first, so a mistake in narrowing
                // down candidates cannot hide in both results.
                if (!host::ShapesOverlap(a.worldShape(), b.worldShape())) continue;
                const std::string k = Key(a.gameObject().name(), b.gameObject().name());
                now.insert(k);
                if (!previous.count(k)) entered.insert(k);
            }
        }
        // Replaced even when nothing entered. A pair that separated thus drops out and counts as
        // new when it meets again.
        previous = std::move(now);
        return entered;
    }

    // Runs `steps` trigger steps, calling `change(step)` before each, and checks every step's
    // enter events (and the overlaps kept) against the all-pairs check; then removes the
    // colliders. Returns the number of enter events seen.
    int CompareWithAllPairs(std::vector<Body>& all, int steps, uint32_t seed,
                            const std::function<void(int step)>& change) {
        // Starts empty, so overlaps present at the first step count as entered, as they do for a
        // new scene.
        std::set<std::string> previous;
        std::set<std::string> seen;
        physics().SetEnterObserver([&](Collider& a, Collider& b) {
            seen.insert(Key(a.gameObject().name(), b.gameObject().name()));
        });
        int total = 0;
        for (int step = 0; step < steps; ++step) {
            // The change comes first, then the step, then the all-pairs check. Both results must
            // describe the same state, so nothing may be altered between the last two.
            change(step);
            seen.clear();
            physics().Step();
            const std::set<std::string> want = BruteForce(all, previous);
            EXPECT_EQ(seen, want) << "seed " << seed << " step " << step;
            // Equal enter events do not prove that separated pairs were dropped, so the number of
            // kept pairs is compared too.
            EXPECT_EQ(physics().overlapCount(), static_cast<int>(previous.size()))
                << "seed " << seed << " step " << step;
            // After a mismatch the later steps would mostly repeat the same failure. Leaving the
            // loop still reaches the clean-up below.
            if (seen != want) break;
            total += static_cast<int>(want.size());
        }
        // The observer refers to local variables and must be removed before they go out of scope.
        physics().SetEnterObserver({});
        for (Body& b : all)
            scene().DestroyImmediate(*b.object);
        // The log components filled the journal as well; emptying it keeps those entries out of
        // the next seed's run.
        Take();
        return total;
    }
};

TEST_F(RandomScenesTest, SweepMatchesAllPairs) {
    // Fixed seeds make a failure repeatable, and the seed is part of the failure message.
    for (uint32_t seed : {1u, 7u, 42u}) {
        util::Random random(seed);
        std::vector<Body> all;
        for (int i = 0; i < 300; ++i) {
            std::string name = "c";
            name.append(std::to_string(seed)).append("_").append(std::to_string(i));
            // Values inside braces are drawn from left to right, so a seed gives the same scene
            // whatever order a compiler uses for function arguments.
            const Vec3 at{random.Range(-5.f, 5.f), random.Range(-1.f, 1.f),
                          random.Range(0.f, 60.f)};
            const bool trigger = random.Range(0, 10) < 3;
            const bool body = random.Range(0, 10) < 6;
            SceneObject* o = random.Range(0, 2) == 0
                                 ? Ball(name, at, trigger, body, random.Range(0.2f, 1.f))
                                 : Box(name, at, trigger, body,
                                       {random.Range(0.2f, 2.f), random.Range(0.2f, 2.f),
                                        random.Range(0.2f, 2.f)});
            // Turning the boxes makes their bounds larger than their shapes, so pairs occur that
            // overlap by bounds but not in fact.
            o->node().SetEulerAngles({0, random.Range(0.f, 90.f), 0});
            const Vec3 v{random.Range(-0.3f, 0.3f), 0, random.Range(-1.f, 1.f)};
            all.push_back({o, o->GetComponent<Collider>(), v});
        }
        // The random source is shared with the scene building above, so adding or removing a draw
        // there changes the motion too.
        const int total = CompareWithAllPairs(all, 8, seed, [&](int) {
            for (Body& b : all) {
                b.object->node().Translate(b.velocity);
                // Now and then a collider leaves or comes back.
                if (random.Range(0, 40) == 0) b.collider->SetEnabled(!b.collider->enabled());
            }
        });
        // If nothing ever met, both sides would agree on empty sets and the comparison would prove
        // nothing.
        EXPECT_GT(total, 20) << "the scenes should produce contacts to compare";
    }
}

// Most colliders stand still, a few move, change shape, flag or body, or come and go: the step
// that looks only at what changed must still find what an all-pairs check finds.
TEST_F(RandomScenesTest, IncrementalStepsMatchAllPairs) {
    for (uint32_t seed : {3u, 11u, 99u}) {
        util::Random random(seed);
        std::vector<Body> all;
        for (int i = 0; i < 300; ++i) {
            std::string name = "i";
            name.append(std::to_string(seed)).append("_").append(std::to_string(i));
            // All centres lie at height 0, so boxes and balls are separated along x and z alone at
            // first.
            const Vec3 at{random.Range(-4.f, 4.f), 0, random.Range(0.f, 80.f)};
            const bool trigger = random.Range(0, 10) < 5;
            const bool body = random.Range(0, 10) < 3;
            // A few long volumes along the track, the rest small.
            const float length =
                random.Range(0, 30) == 0 ? random.Range(10.f, 40.f) : random.Range(0.3f, 1.5f);
            // A few boxes are much longer than the others and overlap many distant neighbours,
            // which a sweep along one axis must not lose.
            SceneObject* o = random.Range(0, 4) == 0
                                 ? Ball(name, at, trigger, body, random.Range(0.2f, 1.f))
                                 : Box(name, at, trigger, body, {1, 1, length});
            const Vec3 v{random.Range(-0.2f, 0.2f), 0, random.Range(-0.8f, 0.8f)};
            all.push_back({o, o->GetComponent<Collider>(), v});
        }
        const int total = CompareWithAllPairs(all, 40, seed, [&](int step) {
            // Now and then a quiet step, so that colliders settle.
            const bool quiet = step % 7 == 3 || step % 7 == 4 || step % 7 == 5;
            // Steps 3, 4 and 5 of each group of seven change nothing, such as 10 to 12 in the
            // second group. No enter may be reported then, and the kept pairs must stay.
            if (quiet) return;
            for (Body& b : all) {
                // One draw decides at most one kind of change for a collider in a step. Rolls
                // below 8 move it, 8 to 12 each pick another change, and higher rolls leave it
                // still.
                const int roll = random.Range(0, 100);
                if (roll < 8) {
                    b.object->node().Translate(b.velocity);
                } else if (roll == 8) {
                    b.collider->SetEnabled(!b.collider->enabled());
                } else if (roll == 9) {
                    b.collider->isTrigger = !b.collider->isTrigger;
                } else if (roll == 10) {
                    // The cast tells the shapes apart. The plain cast in the other branch is valid
                    // because the scene holds just boxes and spheres.
                    if (auto* box = dynamic_cast<BoxCollider*>(b.collider)) {
                        box->size = {1, 1, random.Range(0.3f, 3.f)};
                    } else {
                        static_cast<SphereCollider*>(b.collider)->radius = random.Range(0.2f, 1.f);
                    }
                } else if (roll == 11) {
                    // Moves the collider but not its object, along the axis on which most of the
                    // scene is spread.
                    b.collider->center = {0, 0, random.Range(-1.f, 1.f)};
                } else if (roll == 12 && b.object->GetComponent<host::Rigidbody>() == nullptr) {
                    // The condition keeps an object from getting a second body. Bodies are not
                    // taken away, so their number can only grow during a run.
                    b.object->AddComponent<host::Rigidbody>();
                }
            }
        });
        EXPECT_GT(total, 20) << "the scenes should produce contacts to compare";
    }
}

TEST_F(PhysicsTest, RegisteredFieldsLoadFromSceneData) {
    const host::TypeInfo* box = host::Registry::Global().Find("BoxCollider");
    const host::TypeInfo* sphere = host::Registry::Global().Find("SphereCollider");
    const host::TypeInfo* body = host::Registry::Global().Find("Rigidbody");
    // These stop the test on a missing type, since the loops below dereference all three.
    ASSERT_NE(box, nullptr);
    ASSERT_NE(sphere, nullptr);
    ASSERT_NE(body, nullptr);
    for (const char* f : {"center", "isTrigger", "size"})
        EXPECT_NE(box->FindField(f), nullptr) << f;
    for (const char* f : {"center", "isTrigger", "radius"})
        EXPECT_NE(sphere->FindField(f), nullptr) << f;
    EXPECT_NE(body->FindField("isKinematic"), nullptr);

    SceneObject* o = Make("o");
    // The component is created from its type record, as loading by name would do. The cast is
    // valid because the record is the one for spheres.
    auto* c = static_cast<SphereCollider*>(host::Registry::Global().AddTo(*o, *sphere));
    host::LoadContext ctx;
    std::string err;
    // A field is set through its reader and then read back from the member, which shows that the
    // name is bound to the right one.
    ASSERT_TRUE(sphere->FindField("radius")->read(*c, 2.5, ctx, err)) << err;
    ASSERT_TRUE(sphere->FindField("isTrigger")->read(*c, true, ctx, err)) << err;
    EXPECT_FLOAT_EQ(c->radius, 2.5f);
    EXPECT_TRUE(c->isTrigger);
    // A value of the wrong kind, text for a vector, must make the reader return false.
    EXPECT_FALSE(sphere->FindField("center")->read(*c, "up", ctx, err));
}

}  // namespace
