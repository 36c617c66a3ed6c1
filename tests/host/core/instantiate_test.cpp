/*
 * Checks that Instantiate copies a hierarchy with its poses, flags and component fields, and that
 * the copy runs the callbacks its own state allows. Each test builds a template, empties the
 * journal the recorders write to, instantiates, and then reads the journal, so callbacks from
 * building the template do not mix with those of the copy.
 */
#include "host/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using testing_support::Recorder;
using Lines = std::vector<std::string>;

class InstantiateTest : public EngineTest {};

TEST_F(InstantiateTest, DeepCopyKeepsPoseAndFlagsAndRemapsInnerReferences) {
    auto* outside = Make("outside");
    auto* tmpl = Make("tmpl");
    auto* inner = Make("inner", tmpl);
    auto* hidden = Make("hidden", tmpl);
    hidden->SetActive(false);
    tmpl->node().SetLocalPosition({1, 2, 3});
    inner->node().SetLocalScale({2, 2, 2});
    auto* a = tmpl->AddComponent<Recorder>();
    a->label = "a";
    a->target = inner;  // inside the copied hierarchy: follows the copy
    auto* b = inner->AddComponent<Recorder>();
    b->label = "b";
    b->target = outside;  // outside: kept
    b->SetEnabled(false);
    TakeJournal();

    auto* parent = Make("parent");
    // The offset tells local from world pose: the copy keeps local (1, 2, 3), so its world
    // position must be (10 + 1, 2, 3).
    parent->node().SetLocalPosition({10, 0, 0});
    host::SceneObject* copy = scene().Instantiate(*tmpl, &parent->node());

    // Asserted, not just expected, because the next two lines index both children.
    ASSERT_EQ(copy->node().childCount(), 2);
    host::SceneObject& copyInner = copy->node().GetChild(0)->object();
    host::SceneObject& copyHidden = copy->node().GetChild(1)->object();
    EXPECT_EQ(copy->node().localPosition(), (util::Vec3{1, 2, 3}));
    EXPECT_EQ(copy->node().position(), (util::Vec3{11, 2, 3}));
    EXPECT_EQ(copyInner.node().localScale(), (util::Vec3{2, 2, 2}));
    EXPECT_FALSE(copyHidden.activeSelf());
    auto* ca = copy->GetComponent<Recorder>();
    auto* cb = copyInner.GetComponent<Recorder>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(ca->label, "a");
    EXPECT_EQ(ca->target.get(), &copyInner);
    EXPECT_EQ(cb->target.get(), outside);
    EXPECT_FALSE(cb->enabled());
    // Awake for both, OnEnable only for the enabled one; fields are set before Awake.
    EXPECT_EQ(TakeJournal(), (Lines{"tmpl.a:Awake", "tmpl.a:OnEnable", "inner.b:Awake"}));
    // The template is untouched.
    EXPECT_EQ(a->target.get(), inner);
}

TEST_F(InstantiateTest, CopyOfAnInactiveTemplateStaysInactiveAndSilent) {
    auto* tmpl = Make("tmpl");
    tmpl->AddComponent<Recorder>();
    tmpl->SetActive(false);
    TakeJournal();
    host::SceneObject* copy = scene().Instantiate(*tmpl);
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_TRUE(TakeJournal().empty());
    // The template awoke before it was switched off, but the copy has run nothing yet, so its
    // first activation must log two lines.
    copy->SetActive(true);
    EXPECT_EQ(TakeJournal().size(), 2u);
}

}  // namespace
