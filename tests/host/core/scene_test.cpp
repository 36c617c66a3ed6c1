/*
 * Checks the version numbers by which a scene records changes to its tree. A structural change
 * raises the structure version, and the contents version rises with it unless the change is a mere
 * move. Objects carry the version of the last change in their branch and of their own last move,
 * so a change can be traced to where it happened. Version numbers are also compared across two
 * scenes.
 */
#include "host/core/scene.h"

#include <functional>
#include <string>

#include "host/engine_fixture.h"

namespace {

// A root with a child, which has two children, and a second root beside it.
class SceneVersionTest : public testing_support::EngineTest {
  protected:
    SceneVersionTest() {
        root = Make("Root");
        child = Make("Child", root);
        grandchild = Make("Grandchild", child);
        // Made after Grandchild, which leaves Grandchild at index 0, so that sending it to index 1
        // later is a real change of order.
        Make("Sibling", child);
        other = Make("Other");
    }

    host::SceneObject* root = nullptr;
    host::SceneObject* child = nullptr;
    host::SceneObject* grandchild = nullptr;
    host::SceneObject* other = nullptr;
};

TEST_F(SceneVersionTest, EveryStructuralChangeIsVersionedAndRecordedUpItsBranch) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool contents;  // false: a move, which keeps the contents version
    };
    // The cases run in turn on one tree without a reset, so each sees what the earlier ones left
    // behind. Their order is part of the test.
    const Case cases[] = {
        {"made", [this] { Make("New", grandchild); }, true},
        {"renamed", [this] { grandchild->SetName("Renamed"); }, true},
        {"retagged", [this] { grandchild->SetTag("Tagged"); }, true},
        {"component_added", [this] { grandchild->AddComponent<testing_support::Passive>(); }, true},
        {"component_destroyed",
         [this] {
             grandchild->AddComponent<testing_support::Passive>();
             Frames(1);
             scene().Destroy(*grandchild->components().front());
             Frames(1);
         },
         true},
        {"destroyed",
         [this] {
             Make("Doomed", grandchild);
             Frames(1);
             scene().DestroyImmediate(*scene().Find("Doomed"));
         },
         true},
        {"reparented", [this] { other->node().SetParent(&grandchild->node()); }, false},
        {"reordered", [this] { grandchild->node().SetSiblingIndex(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t structure = scene().structureVersion();
        const uint64_t contents = scene().contentsVersion();
        c.change();
        EXPECT_GT(scene().structureVersion(), structure);
        // Checks both ways: the contents version has to rise for a change of contents and must not
        // rise for a move.
        EXPECT_EQ(scene().contentsVersion() > contents, c.contents);
        // Recorded on the changed branch, from the object up to its root.
        EXPECT_EQ(root->changedAt(), scene().structureVersion());
        EXPECT_EQ(child->changedAt(), scene().structureVersion());
    }
}

TEST_F(SceneVersionTest, WhatDoesNotChangeTheStructureLeavesTheVersions) {
    const uint64_t structure = scene().structureVersion();
    const uint64_t otherChanged = other->changedAt();
    // Switching an object off and on, placing it and running frames are changes of state, not of
    // the tree, so none of them may raise the version.
    grandchild->SetActive(false);
    grandchild->SetActive(true);
    grandchild->node().SetPosition({1, 2, 3});
    Frames(2);
    EXPECT_EQ(scene().structureVersion(), structure);
    // A change in one branch leaves the others' record alone.
    grandchild->SetTag("Tagged");
    EXPECT_EQ(other->changedAt(), otherChanged);
}

TEST_F(SceneVersionTest, AMoveIsRecordedOnTheMovedObjectBothBranchesAndNoOtherObject) {
    const uint64_t before = scene().structureVersion();
    grandchild->node().SetParent(&other->node());
    const uint64_t now = scene().structureVersion();
    EXPECT_EQ(grandchild->movedAt(), now);
    // The branch it left only needs a version later than before, while the branch it joined must
    // carry the newest one.
    EXPECT_GT(root->changedAt(), before) << "the branch it left";
    EXPECT_EQ(other->changedAt(), now) << "the branch it joined";
    // Compared with the version before the move rather than with zero, since making an object
    // under a parent may already have set a value.
    EXPECT_LE(child->movedAt(), before) << "its old parent did not move";
    EXPECT_LE(other->movedAt(), before);
}

TEST_F(SceneVersionTest, VersionsAreNeverGivenTwiceEvenByAnotherScene) {
    const uint64_t mine = scene().structureVersion();
    // Lives beside the fixture's scene, and the two take turns: each new version must exceed the
    // last one given by the other. A remembered number therefore cannot match a different scene by
    // chance.
    host::Scene another(engine, true);
    EXPECT_GT(another.structureVersion(), mine);
    another.CreateObject("Made");
    const uint64_t theirs = another.structureVersion();
    Make("Made");
    EXPECT_GT(scene().structureVersion(), theirs);
}

}  // namespace
