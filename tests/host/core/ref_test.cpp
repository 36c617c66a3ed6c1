/*
 * Checks that references to objects, components and nodes read empty once their target is
 * destroyed, and that casts go by the target's actual type. DestroyImmediate is used so that the
 * target is gone at once, without running a frame.
 */
#include "host/core/object.h"

#include "host/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using testing_support::Recorder;

class RefTest : public EngineTest {};

TEST_F(RefTest, ReadsEmptyOnceTheTargetIsDestroyedEvenWhenItsSlotIsReused) {
    auto* o = Make("o");
    host::Ref<host::SceneObject> ref(o);
    host::Ref<host::SceneObject> copy = ref;
    EXPECT_EQ(ref, copy);
    EXPECT_EQ(ref.get(), o);
    scene().DestroyImmediate(*o);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, nullptr);
    // The slot is reused by the next object; the old reference must not see it.
    auto* again = Make("again");
    EXPECT_FALSE(ref);
    // Compares two references, not pointers, since a new object in the same slot must still count
    // as a different target.
    EXPECT_NE(ref, host::Ref<host::SceneObject>(again));
    EXPECT_TRUE(host::Ref<host::SceneObject>().unset());
}

TEST_F(RefTest, ComponentAndNodeReferencesAndCasts) {
    auto* o = Make("o");
    auto* r = o->AddComponent<Recorder>();
    host::Ref<host::Component> base(r);
    EXPECT_EQ(host::RefCast<Recorder>(base).get(), r);
    // The target is a Recorder, so a cast to an unrelated component type gives an empty reference.
    EXPECT_FALSE(host::RefCast<testing_support::Passive>(base));
    host::Ref<host::Node> node(&o->node());
    scene().DestroyImmediate(*o);
    EXPECT_FALSE(base);
    EXPECT_FALSE(node);
}

}  // namespace
