#include "host/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using testing_support::Passive;
using testing_support::Recorder;
using Lines = std::vector<std::string>;

class LifecycleTest : public EngineTest {
  protected:
    Recorder* AddRecorder(host::SceneObject* o, const char* label) {
        auto* r = o->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunInHierarchyOrderThenStartBeforeFirstUpdate) {
    // Built inactive, then activated at once: parents before children, components in order.
    auto* root = Make("root");
    root->SetActive(false);
    auto* child = Make("child", root);
    root->AddComponent<Recorder>()->label = "a";
    root->AddComponent<Recorder>()->label = "b";
    child->AddComponent<Recorder>()->label = "c";
    EXPECT_TRUE(TakeJournal().empty());
    root->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"root.a:Awake", "root.a:OnEnable", "root.b:Awake",
                                    "root.b:OnEnable", "child.c:Awake", "child.c:OnEnable"}));
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"root.a:Start", "root.b:Start", "child.c:Start",
                                    "root.a:Update", "root.b:Update", "child.c:Update"}));
    Frames(1);
    EXPECT_EQ(TakeJournal().size(), 3u);  // three Updates, no second Start
}

TEST_F(LifecycleTest, AddComponentOnActiveObjectAwakensAtOnce) {
    auto* o = Make("o");
    o->AddComponent<Recorder>();  // the label is still the default during Awake
    EXPECT_EQ(TakeJournal(), (Lines{"o.R:Awake", "o.R:OnEnable"}));
}

TEST_F(LifecycleTest, UpdatesOnlyEnabledComponentsOfActiveObjects) {
    auto* o = Make("o");
    auto* r = AddRecorder(o, "r");
    Frames(1);
    TakeJournal();
    r->SetEnabled(false);
    EXPECT_EQ(TakeJournal(), (Lines{"o.r:OnDisable"}));
    Frames(2);
    EXPECT_EQ(r->updates, 1);
    r->SetEnabled(true);
    o->SetActive(false);
    Frames(2);
    EXPECT_EQ(r->updates, 1);
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(r->updates, 2);
    EXPECT_EQ(TakeJournal(),
              (Lines{"o.r:OnEnable", "o.r:OnDisable", "o.r:OnEnable", "o.r:Update"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    auto* o = Make("o");
    o->SetActive(false);
    auto* r = AddRecorder(o, "r");
    r->SetEnabled(false);
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"o.r:Awake"}));
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"o.r:OnEnable", "o.r:Start", "o.r:Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* o = Make("o");
    auto* child = Make("child", o);
    AddRecorder(o, "r");
    AddRecorder(child, "c");
    host::Ref<host::SceneObject> ref(o);
    host::Ref<Recorder> childRecorder(child->GetComponent<Recorder>());
    TakeJournal();
    scene().Destroy(*o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRecorder);
    const Lines j = TakeJournal();
    const Lines tail(j.end() - 4, j.end());
    EXPECT_EQ(tail,
              (Lines{"o.r:OnDisable", "child.c:OnDisable", "o.r:OnDestroy", "child.c:OnDestroy"}));
}

// Destroys its target (possibly its own object) from inside its Update.
class Destroyer : public host::Component {
  public:
    host::Ref<host::SceneObject> target;
    void Update() override {
        if (host::SceneObject* t = target.get()) host::Engine::Current().scene().Destroy(*t);
        target.reset();
    }
};

// Called from inside an Update the object still finishes the frame (later Updates run) and is
// gone once that same frame ends, not a frame later.
TEST_F(LifecycleTest, DestroyFromInsideUpdateIsDoneByTheEndOfThatFrame) {
    struct Case {
        const char* name;
        bool self;
    };
    for (const Case c : {Case{"another object", false}, Case{"its own object", true}}) {
        SCOPED_TRACE(c.name);
        auto* killer = Make("killer");
        auto* destroyer = killer->AddComponent<Destroyer>();
        auto* victim = c.self ? killer : Make("victim");
        AddRecorder(victim, "v");
        host::Ref<host::SceneObject> ref(victim);
        Frames(1);  // both started
        TakeJournal();
        destroyer->target = victim;
        Frames(1);
        EXPECT_FALSE(ref);
        const std::string v = c.self ? "killer.v:" : "victim.v:";
        EXPECT_EQ(TakeJournal(), (Lines{v + "Update", v + "OnDisable", v + "OnDestroy"}));
        if (!c.self) scene().Destroy(*killer);
        Frames(1);
    }
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsInGameTime) {
    auto* o = Make("o");
    host::Ref<host::SceneObject> ref(o);
    scene().Destroy(*o, 0.5f);
    Frames(29);  // 0.483 s
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, OnlyOverridersOfUpdateAreDispatched) {
    EXPECT_EQ(host::DispatchMaskOf<Passive>(), 0);
    EXPECT_EQ(host::DispatchMaskOf<Recorder>(), host::kDispatchUpdate);
}

TEST_F(LifecycleTest, ApplicationQuitReachesActiveComponents) {
    AddRecorder(Make("on"), "r");
    auto* off = Make("off");
    AddRecorder(off, "r");
    off->SetActive(false);
    TakeJournal();
    engine.Quit();
    EXPECT_EQ(TakeJournal(), (Lines{"on.r:OnApplicationQuit"}));
}

// A component that destroys others and deactivates itself inside callbacks.
class Meddler : public host::Component {
  public:
    host::Ref<host::SceneObject> victim;
    void Update() override {
        if (auto* v = victim.get()) v->SetActive(false);
        gameObject().SetActive(false);
    }
};

TEST_F(LifecycleTest, ChangesDuringTheUpdateWalkAreSafe) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* m = a->AddComponent<Meddler>();
    m->victim = b;
    auto* r = AddRecorder(b, "r");
    Frames(1);
    EXPECT_EQ(r->updates, 0);  // deactivated before its turn
    // A component enabled during the walk is first updated next frame.
    b->SetActive(true);
    Frames(1);
    EXPECT_EQ(r->updates, 1);
}

// An engine going away ends its live objects like a scene load: listeners of static events get
// OnDisable (and OnDestroy) before they are freed, so nothing calls a freed component later.
TEST(EngineTeardownTest, LiveObjectsGetOnDisableAndOnDestroy) {
    host::Registry::Global().Register<Recorder>("Recorder", &Recorder::Describe);
    testing_support::Journal().clear();
    {
        host::Engine engine;
        engine.scene().CreateObject("o")->AddComponent<Recorder>();
        engine.templates().CreateObject("template")->AddComponent<Recorder>();  // never ran
        engine.Frame(1.0 / 60);
        testing_support::Journal().clear();
    }
    EXPECT_EQ(testing_support::Journal(), (Lines{"o.R:OnDisable", "o.R:OnDestroy"}));
    testing_support::Journal().clear();
}

}  // namespace
