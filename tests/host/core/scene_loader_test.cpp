/*
 * Loads scenes and prefabs from JSON text in a temporary content folder and checks the objects,
 * field values, references and error reports that come out. An empty error list means that the
 * load succeeded. Kitchen offers a field for each kind of value, while Recorder components write
 * their callbacks to a journal, which the tests empty with TakeJournal and compare as text. Files
 * have to be written before the load that reads them, and component types and enum names have to
 * be registered before that. PrefabTest adds two prefab files to the same setup and looks at
 * templates, their copies and the overrides in a scene.
 */
#include "host/core/scene_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/core/registry.h"
#include "host/engine_fixture.h"
#include "host/temp_content_folder.h"

namespace {

using testing_support::Recorder;
using util::Vec3;
using Lines = std::vector<std::string>;

// The order counts: RegisterEnum below pairs its names with these by position, and a number in a
// scene file picks by value, so 1 means Busy.
enum class Mood { Calm, Busy, Angry };

// One field of every kind the loader reads.
class Kitchen : public host::Component {
  public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Mood mood = Mood::Calm;
    // Same enum as mood, but filled from a number in the file instead of a name.
    Mood moodByNumber = Mood::Calm;
    util::Vec2 size;
    Vec3 offset;
    util::Color tint;
    util::Color hexTint;
    util::Quat turn;
    std::vector<int> steps;
    // The first three references are filled from {"ref": id}, which names an object in the same
    // file; prefab is filled from {"prefab": path} and points at a template.
    host::Ref<host::SceneObject> object;
    host::Ref<host::Node> node;
    host::Ref<Recorder> recorder;
    host::Ref<host::SceneObject> prefab;

    // Ties the key used in a file's "fields" to the member it fills. A key that is not listed here
    // is reported as an unknown field, which the "colour" case below relies on.
    static void Describe(host::TypeBuilder<Kitchen>& t) {
        t.Field("flag", &Kitchen::flag);
        t.Field("count", &Kitchen::count);
        t.Field("speed", &Kitchen::speed);
        t.Field("title", &Kitchen::title);
        t.Field("mood", &Kitchen::mood);
        t.Field("moodByNumber", &Kitchen::moodByNumber);
        t.Field("size", &Kitchen::size);
        t.Field("offset", &Kitchen::offset);
        t.Field("tint", &Kitchen::tint);
        t.Field("hexTint", &Kitchen::hexTint);
        t.Field("turn", &Kitchen::turn);
        t.Field("steps", &Kitchen::steps);
        t.Field("object", &Kitchen::object);
        t.Field("node", &Kitchen::node);
        t.Field("recorder", &Kitchen::recorder);
        t.Field("prefab", &Kitchen::prefab);
    }
};

// Compares with a tolerance, since rotations go through sines and cosines and rarely give exact
// floats: a 90 degree turn may leave a tiny value where 0 is expected.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SceneLoaderTest : public testing_support::EngineTest {
  protected:
    // gtest builds a new fixture for each test while the registry is global, so these
    // registrations run again and again in one process and have to be repeatable. They come before
    // any load, because the loader finds the type by the text "Kitchen".
    SceneLoaderTest() {
        host::Registry::Global().Register<Kitchen>("Kitchen", &Kitchen::Describe);
        host::Registry::Global().RegisterEnum<Mood>({"Calm", "Busy", "Angry"});
    }

    // Has to return inactive objects too: Helper and Marker B are switched off in their files and
    // are still looked up through this.
    host::SceneObject* Find(const std::string& name) { return scene().Find(name, true); }

    // Belongs to the derived fixture, so it is built after the base's engine, which it needs, and
    // is destroyed before it.
    host_test::TempContentFolder content{engine};
};

TEST_F(SceneLoaderTest, ReadsEveryFieldKindAndObjectKey) {
    // Written before the scene is loaded, because Cook's "prefab" field pulls this file in by its
    // path.
    content.Write("prefabs/crate.json", R"({"root": {"name": "Crate"}})");
    // Besides the values, this pins down what the format accepts: a "comment" key on objects and
    // components is no error, a vector may be a list or an object with x, y and z, and an enum may
    // be a name or a number. Cook refers forward to id 2 and Helper back to id 1, so references
    // can only be settled once both objects are known.
    content.WriteScene("all", R"({"objects": [
      {"id": 1, "name": "Cook", "tag": "Chef", "layer": 3, "comment": "the object under test",
       "position": [1, 2, 3], "rotation": [90, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "Kitchen", "comment": "every kind", "fields": {
          "flag": true, "count": -7, "speed": 2.5, "title": "chef",
          "mood": "Angry", "moodByNumber": 1,
          "size": [3, 4], "offset": {"x": 1, "y": 2, "z": 3},
          "tint": [0.5, 0.25, 1], "hexTint": "#FF000080",
          "turn": [0, 90, 0], "steps": [3, 1, 2],
          "object": {"ref": 2}, "node": {"ref": 2}, "recorder": {"ref": 2, "component": "Recorder"},
          "prefab": {"prefab": "prefabs/crate.json"}}}]},
      {"id": 2, "name": "Helper", "active": false,
       "components": [{"type": "Recorder", "enabled": false, "fields": {"target": {"ref": 1}}}]}
    ]})");
    // Stops the test here on a failed load, as the checks below need both objects.
    ASSERT_TRUE(engine.LoadScene("all").empty());

    host::SceneObject* cook = Find("Cook");
    host::SceneObject* helper = Find("Helper");
    ASSERT_NE(cook, nullptr);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(cook->tag(), "Chef");
    EXPECT_EQ(cook->layer(), 3);
    ExpectNear(cook->node().localPosition(), {1, 2, 3});
    ExpectNear(cook->node().localScale(), {2, 2, 2});
    // Z, then X, then Y: forward tips down around X first, and turning around Y keeps it down.
    ExpectNear(cook->node().localRotation() * Vec3{0, 0, 1}, {0, -1, 0});
    EXPECT_FALSE(helper->activeSelf());

    const Kitchen* k = cook->GetComponent<Kitchen>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, -7);
    EXPECT_FLOAT_EQ(k->speed, 2.5f);
    EXPECT_EQ(k->title, "chef");
    EXPECT_EQ(k->mood, Mood::Angry);
    EXPECT_EQ(k->moodByNumber, Mood::Busy);
    EXPECT_EQ(k->size, (util::Vec2{3, 4}));
    EXPECT_EQ(k->offset, (Vec3{1, 2, 3}));
    // The file gives three numbers, so alpha has to come out as 1.
    EXPECT_EQ(k->tint, (util::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_FLOAT_EQ(k->hexTint.r, 1);
    EXPECT_FLOAT_EQ(k->hexTint.g, 0);
    // The last two hex digits are alpha: 80 in hex is 128, and 128 / 255 is about 0.502. In the
    // same way FF gives red 1 and 00 gives green 0.
    EXPECT_NEAR(k->hexTint.a, 128.0f / 255.0f, 1e-6f);
    // A quarter turn around Y takes forward (0, 0, 1) to (1, 0, 0).
    ExpectNear(k->turn * Vec3{0, 0, 1}, {1, 0, 0});
    EXPECT_EQ(k->steps, (std::vector<int>{3, 1, 2}));
    // References within the file resolve in either direction of declaration.
    EXPECT_EQ(k->object.get(), helper);
    // The same {"ref": 2} gives the object for one field and its node for another: the type of the
    // field decides what is stored.
    EXPECT_EQ(k->node.get(), &helper->node());
    EXPECT_EQ(k->recorder.get(), helper->GetComponent<Recorder>());
    ASSERT_NE(k->prefab.get(), nullptr);
    EXPECT_EQ(k->prefab->name(), "Crate");
    // A prefab field holds the template itself, which lives in the engine's scene of templates,
    // and not a copy in the running scene.
    EXPECT_EQ(&k->prefab->scene(), &engine.templates());

    const Recorder* r = helper->GetComponent<Recorder>();
    EXPECT_FALSE(r->enabled());
    EXPECT_EQ(r->target.get(), cook);
}

// Each case loads one faulty scene and needs at least one error that matches file, object path,
// field and message together. A load may report further errors without failing the case.
TEST_F(SceneLoaderTest, ReportsEveryErrorWithFileObjectPathAndField) {
    struct Case {
        const char* what;
        const char* text;  // the scene file; nullptr for no file at all
        // Usually the scene file. The two prefab paths that leave the content folder are reported
        // under the prefab path as it was written, with no object or field.
        const char* file;
        // Names from the root down, joined by '/', then ':' and the component type when the fault
        // lies inside a component: a Kitchen on B under A gives "A/B:Kitchen".
        const char* objectPath;
        // The key at fault. An unknown component type puts the type's name here instead, and it is
        // empty when no key applies, as with bad JSON.
        const char* field;
        const char* message;  // a part of the message
    };
    // An object whose own name cannot be read appears in the path as "Object", hence "A/Object"
    // for the child whose name is 0.
    const Case cases[] = {
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scenes/s.json", "A", "Nope", "unknown component type 'Nope'"},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Kitchen", "fields": {"colour": 1}}]}]})",
         "scenes/s.json", "A:Kitchen", "colour", "unknown field of Kitchen"},
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "Kitchen", "fields": {"count": "3"}}]}]})",
         "scenes/s.json", "A:Kitchen", "count", "whole number"},
        {"unknown enum name",
         R"({"objects": [{"name": "A", "components": [{"type": "Kitchen", "fields": {"mood": "Sleepy"}}]}]})",
         "scenes/s.json", "A:Kitchen", "mood", "'Sleepy'"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
            {"type": "Kitchen", "fields": {"object": {"ref": 99}}}]}]}]})",
         "scenes/s.json", "A/B:Kitchen", "object", "dangling reference"},
        {"reference without a matching component",
         R"({"objects": [{"id": 1, "name": "A", "components": [
            {"type": "Kitchen", "fields": {"recorder": {"ref": 1}}}]}]})",
         "scenes/s.json", "A:Kitchen", "recorder", "no matching component"},
        {"bad JSON", R"({"objects": [{"name": "A",)", "scenes/s.json", "", "", "bad JSON"},
        {"unknown object key",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})",
         "scenes/s.json", "A/B", "colour", "unknown key"},
        {"unknown component key",
         R"({"objects": [{"name": "A", "components": [{"type": "Kitchen", "field": {}}]}]})",
         "scenes/s.json", "A:Kitchen", "field", "unknown key"},
        {"id used twice", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})",
         "scenes/s.json", "B", "id", "used twice"},
        {"bad pose", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "scenes/s.json", "A",
         "position", "3 numbers"},
        {"name that is not a text", R"({"objects": [{"name": "A", "children": [{"name": 0}]}]})",
         "scenes/s.json", "A/Object", "name", "expected a text"},
        {"missing prefab", R"({"objects": [{"name": "P", "prefab": "prefabs/none.json"}]})",
         "scenes/s.json", "P", "prefab", "could not be loaded"},
        {"prefab outside the content folder",
         R"({"objects": [{"name": "P", "prefab": "/etc/hostname"}]})", "/etc/hostname", "", "",
         "stay inside it"},
        {"prefab climbing out of the content folder",
         R"({"objects": [{"name": "P", "prefab": "prefabs/../../x.json"}]})",
         "prefabs/../../x.json", "", "", "stay inside it"},
        {"not a scene", R"({"roots": []})", "scenes/s.json", "", "objects", "list \"objects\""},
        {"no file", nullptr, "scenes/s.json", "", "", "cannot open"},
    };
    host::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the file of the case before. Without this the "no file" case would load the
        // text of "not a scene" and report the wrong error. Removing a file that does not exist is
        // no error, so the first case passes through here as well.
        std::filesystem::remove(content.path() / "scenes/s.json");
        if (c.text != nullptr) content.WriteScene("s", c.text);
        const std::vector<host::LoadError> errors = engine.LoadScene("s");
        // Must stop the test when the list is empty, since the failure message below reads
        // errors[0].
        ASSERT_FALSE(errors.empty());
        const bool found = std::any_of(errors.begin(), errors.end(), [&](const host::LoadError& e) {
            return e.file == c.file && e.objectPath == c.objectPath && e.field == c.field &&
                   e.message.find(c.message) != std::string::npos;
        });
        EXPECT_TRUE(found) << errors[0].ToString();
        // A failed load leaves no object behind, so each case starts from an empty scene like the
        // first.
        EXPECT_EQ(scene().objectCount(), 0);
    }
}

// Objects nested as deep as the loader allows load; one level more is an error naming the
// object whose children go too deep, and a chain of 20,000 is refused without exhausting the stack.
TEST_F(SceneLoaderTest, NestingIsLimitedToADocumentedDepth) {
    // Builds a scene of objects nested one inside the other. A depth of 2 gives {"objects":
    // [{"name": "N", "children": [{"name": "N", "children": []}]}]}: each level opens an object
    // and its list, the second loop closes them, and the last "]}" closes the scene. The empty
    // innermost list does not count as a level.
    const auto chain = [](int depth) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < depth; ++i)
            text += R"({"name": "N", "children": [)";
        for (int i = 0; i < depth; ++i)
            text += "]}";
        return text + "]}";
    };
    content.WriteScene("deep", chain(host::SceneLoader::kMaxDepth));
    EXPECT_TRUE(engine.LoadScene("deep").empty());
    // One object per level, so the count equals the depth and shows that no level was dropped.
    EXPECT_EQ(scene().objectCount(), host::SceneLoader::kMaxDepth);

    for (const int depth : {host::SceneLoader::kMaxDepth + 1, 20000}) {
        SCOPED_TRACE(depth);
        content.WriteScene("deep", chain(depth));
        const std::vector<host::LoadError> errors = engine.LoadScene("deep");
        // The whole chain gives a single error: 20,000 levels do not produce one report for each
        // level beyond the limit.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].field, "children");
        // The limit is spelled out in this text, so changing kMaxDepth means changing the number
        // here too.
        EXPECT_NE(errors[0].message.find("deeper than 64 levels"), std::string::npos)
            << errors[0].message;
    }
}

TEST_F(SceneLoaderTest, ASceneWithErrorsLeavesTheRunningSceneUntouched) {
    content.WriteScene("good",
                       R"({"objects": [{"name": "Keep", "components": [{"type": "Recorder"}]}]})");
    // A valid Recorder stands before the faulty Kitchen, so an Awake that ran while the objects
    // were still being built would show up in the journal. The fault is 1.5 in a whole-number
    // field.
    content.WriteScene("bad", R"({"objects": [
        {"name": "New", "components": [{"type": "Recorder"}, {"type": "Kitchen", "fields": {"count": 1.5}}]}]})");
    ASSERT_TRUE(engine.LoadScene("good").empty());
    // A Ref reads as null once its object is destroyed, so it can be checked after the load, where
    // a plain pointer would dangle.
    host::Ref<host::SceneObject> keep = Find("Keep");
    Frames(1);
    // Drops the entries from loading and the first frame, so that the next journal holds only what
    // happens from the bad load on. An entry reads object name, '.', Recorder label, ':' and
    // callback; the label is "R" unless a file sets another.
    TakeJournal();

    {
        host::LogCapture log;
        EXPECT_EQ(engine.LoadScene("bad").size(), 1u);
    }
    Frames(1);
    // Neither the half-built objects nor the running ones saw a callback beyond Keep's Update.
    EXPECT_EQ(TakeJournal(), (Lines{"Keep.R:Update"}));
    EXPECT_NE(keep.get(), nullptr);
    EXPECT_EQ(Find("New"), nullptr);
    EXPECT_EQ(scene().name(), "good");
    EXPECT_EQ(scene().objectCount(), 1);
}

TEST_F(SceneLoaderTest, AReloadKeepsPersistentObjectsAndReplacesTheRest) {
    content.WriteScene("level", R"({"objects": [
        {"name": "Keeper", "persistent": true},
        {"name": "Level", "components": [{"type": "Recorder"}]}]})");
    ASSERT_TRUE(engine.LoadScene("level").empty());
    // Held by reference because the name is no longer enough after the reload: a second Keeper is
    // built from the file, and only this tells whether the first one survived.
    host::Ref<host::SceneObject> keeper = Find("Keeper");
    host::Ref<host::SceneObject> level = Find("Level");
    host::SceneObject* made = Make("Made");
    // Persistence given from code must work like the "persistent" key in the file, so Made has to
    // outlive the reload just as Keeper does.
    scene().DontDestroyOnLoad(*made);
    host::Ref<host::SceneObject> madeRef = made;
    Frames(1);
    TakeJournal();

    // Only asks for the reload; the level is replaced during the frame that follows, so the frame
    // below is needed before anything can be checked.
    engine.ReloadCurrentScene();
    Frames(1);
    // The load comes at the end of the frame, after this frame's Update.
    EXPECT_EQ(TakeJournal(), (Lines{"Level.R:Update", "Level.R:OnDisable", "Level.R:OnDestroy",
                                    "Level.R:Awake", "Level.R:OnEnable"}));
    // Keeper and Made survive, and the file adds a new Keeper and a new Level, which makes the 2 +
    // 2 = 4 objects counted at the end.
    EXPECT_NE(keeper.get(), nullptr);
    EXPECT_NE(madeRef.get(), nullptr);
    EXPECT_EQ(level.get(), nullptr);
    ASSERT_NE(Find("Level"), nullptr);
    // The file's objects are built anew, its persistent one included, beside the survivors.
    EXPECT_EQ(scene().objectCount(), 4);
}

// Adds a prefab of two objects, Unit with its child Arm, whose references point both into the
// prefab and out of it. The base constructor has registered Kitchen by the time these files are
// written.
class PrefabTest : public SceneLoaderTest {
  protected:
    PrefabTest() {
        content.Write("prefabs/other.json", R"({"root": {"name": "Other"}})");
        // The root's Recorder points inside the prefab, the child's outside of it.
        content.Write("prefabs/unit.json", R"({"root": {"id": 1, "name": "Unit",
          "components": [
            {"type": "Recorder", "fields": {"label": "base", "target": {"ref": 2}}},
            {"type": "Kitchen", "fields": {"count": 5, "title": "base", "object": {"ref": 2}}}],
          "children": [{"id": 2, "name": "Arm", "components": [
            {"type": "Recorder", "fields": {"target": {"prefab": "prefabs/other.json"}}}]}]}})");
    }

    // Takes the child by position, so Arm has to stay the first child in unit.json. Works on the
    // template and on its copies alike.
    static host::SceneObject* Arm(host::SceneObject& unit) {
        return &unit.node().children().at(0)->object();
    }
};

TEST_F(PrefabTest, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    std::vector<host::LoadError> errors;
    host::SceneObject* templ = engine.LoadPrefab("prefabs/unit.json", errors);
    ASSERT_NE(templ, nullptr) << (errors.empty() ? "" : errors[0].ToString());
    // The template is inactive in its hierarchy, which is why its Recorders add nothing to the
    // journal checked at the end.
    EXPECT_FALSE(templ->activeInHierarchy());
    EXPECT_EQ(engine.LoadPrefab("prefabs/unit.json", errors), templ);  // loaded once

    // Two copies are made so that a reference leading to the other copy's Arm, or to the
    // template's, would be noticed.
    host::SceneObject* a = scene().Instantiate(*templ);
    host::SceneObject* b = scene().Instantiate(*templ);
    const host::SceneObject* other = Arm(*templ)->GetComponent<Recorder>()->target.get();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->name(), "Other");
    for (host::SceneObject* copy : {a, b}) {
        EXPECT_EQ(copy->GetComponent<Recorder>()->target.get(), Arm(*copy));
        EXPECT_EQ(copy->GetComponent<Kitchen>()->object.get(), Arm(*copy));
        // A reference that leaves the prefab is kept as it is: both copies share the one Other
        // template, compared here by address.
        EXPECT_EQ(Arm(*copy)->GetComponent<Recorder>()->target.get(), other);
    }
    // Making copies must not redirect the template's own references, or later copies would start
    // from wrong ones.
    EXPECT_EQ(templ->GetComponent<Recorder>()->target.get(), Arm(*templ));
    // Only the two copies appear, one after the other. Within each, the root gets Awake and
    // OnEnable before its child gets either.
    EXPECT_EQ(TakeJournal(),
              (Lines{"Unit.base:Awake", "Unit.base:OnEnable", "Arm.R:Awake", "Arm.R:OnEnable",
                     "Unit.base:Awake", "Unit.base:OnEnable", "Arm.R:Awake", "Arm.R:OnEnable"}));
}

TEST_F(PrefabTest, AnInstanceInASceneTakesOverridesAndExtraComponents) {
    // Ids count per file: Hero has id 1 here while Unit has id 1 in its prefab, and Fan's
    // reference to 1 means Hero. Entries whose type the template already holds change that
    // component, and fields they leave out keep the template's value.
    content.WriteScene("s", R"({"objects": [
      {"id": 1, "name": "Hero", "prefab": "prefabs/unit.json", "position": [4, 0, 0],
       "components": [
         {"type": "Kitchen", "fields": {"title": "hero", "object": null}},
         {"type": "Recorder", "fields": {"label": "second"}}]},
      {"name": "Fan", "components": [{"type": "Kitchen", "fields": {"recorder": {"ref": 1}}}]}]})");
    ASSERT_TRUE(engine.LoadScene("s").empty());
    host::SceneObject* hero = Find("Hero");
    ASSERT_NE(hero, nullptr);
    ExpectNear(hero->node().position(), {4, 0, 0});

    const Kitchen* k = hero->GetComponent<Kitchen>();
    EXPECT_EQ(k->title, "hero");
    EXPECT_EQ(k->count, 5);  // not overridden: the template's value
    // A null in the file clears the template's reference to Arm; leaving the key out would have
    // kept it.
    EXPECT_EQ(k->object.get(), nullptr);
    // The first Recorder entry overrides the template's Recorder; nothing else was added.
    const std::vector<Recorder*> recorders = hero->GetComponents<Recorder>();
    ASSERT_EQ(recorders.size(), 1u);
    EXPECT_EQ(recorders[0]->label, "second");
    // The override sets only the label, so the target still comes from the template, led over to
    // Hero's own Arm.
    EXPECT_EQ(recorders[0]->target.get(), Arm(*hero));
    EXPECT_EQ(Find("Fan")->GetComponent<Kitchen>()->recorder.get(), recorders[0]);
}

// A prefab may hold a type twice (two trigger boxes): an instance's entries of that type change
// the template's components in order, and one entry more adds one.
TEST_F(PrefabTest, EntriesOfATypeTheTemplateHoldsTwiceOverrideEachInTurn) {
    content.Write("prefabs/pair.json", R"({"root": {"name": "Pair", "components": [
        {"type": "Recorder", "fields": {"label": "left"}},
        {"type": "Recorder", "fields": {"label": "right"}}]}})");
    content.WriteScene("s", R"({"objects": [{"name": "Gate", "prefab": "prefabs/pair.json",
      "components": [{"type": "Recorder", "fields": {"label": "L"}},
                     {"type": "Recorder", "fields": {"label": "R"}},
                     {"type": "Recorder", "fields": {"label": "extra"}}]}]})");
    ASSERT_TRUE(engine.LoadScene("s").empty());
    std::vector<std::string> labels;
    for (const Recorder* r : Find("Gate")->GetComponents<Recorder>())
        labels.push_back(r->label);
    // The first entry turns "left" into "L", the second turns "right" into "R", and the third
    // finds no Recorder left to change and is added behind them.
    EXPECT_EQ(labels, (Lines{"L", "R", "extra"}));
}

TEST_F(SceneLoaderTest, TheExampleContentLoads) {
    // Leaves the temporary folder for the content in the source tree, so this test depends on the
    // real files and fails when the names or positions it expects are changed there.
    engine.SetContentFolder(std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content");
    ASSERT_TRUE(engine.LoadScene("example").empty());
    host::SceneObject* a = Find("Marker A");
    host::SceneObject* b = Find("Marker B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->tag(), "Marker");
    EXPECT_EQ(&a->node().parent()->object(), Find("World"));
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(b->activeSelf());
    // The flag is found as the second child, so its place in the child order of the content
    // matters. position() includes the parent's turn, which is why the two markers differ in the
    // sign of x.
    ExpectNear(a->node().children().at(1)->position(), {-1.7f, 1.3f, 10});
    // Marker B is turned around, so its flag points the other way.
    ExpectNear(b->node().children().at(1)->position(), {1.7f, 1.3f, 20});
    EXPECT_EQ(Find("Camera")->tag(), "MainCamera");
}

}  // namespace
