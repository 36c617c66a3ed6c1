/*
 * Checks how a level number picks an environment or path group and that the picked template is
 * placed in the scene. LevelGroupIndex does the arithmetic on a zero-based level index, and the
 * managers copy the chosen template, by frames in one test and by direct calls in the others.
 */
#include "game/flow/env_manager.h"

#include <gtest/gtest.h>

#include "game/flow/flow_fixture.h"
#include "game/flow/level_groups.h"
#include "game/flow/path_manager.h"

namespace {

using flow_test::FlowTest;

// Level 26 has index 25, which wraps to 5 in a cycle of 20; the first group covers 0 to 4, so the
// answer is group 1.
TEST(LevelGroupsTest, GroupsOfFiveFiveAndTenRepeatEveryTwentyLevels) {
    const std::vector<int> counts = {5, 5, 10};
    struct Case {
        int external, group;
    };
    const Case cases[] = {{1, 0},  {5, 0},  {6, 1},  {10, 1}, {11, 2},
                          {20, 2}, {21, 0}, {26, 1}, {40, 2}, {41, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelGroupIndex(counts, 20, c.external - 1), c.group) << c.external;
    }
    // With a total of 0 there is no cycle to wrap around, and the answer is group 0.
    EXPECT_EQ(LevelGroupIndex({}, 0, 7), 0);
    EXPECT_EQ(LevelGroupIndex({0, 0}, 0, 3), 0);
}

class EnvManagerTest : public FlowTest {
  protected:
    host::SceneObject* Template(const std::string& name) {
        return engine.templates().CreateObject(name);
    }
    // Counts scene roots that bear the template's name, since a placed copy keeps it.
    int Placed(const std::string& name) {
        int n = 0;
        for (host::Node* root : scene().roots())
            n += root->object().name() == name ? 1 : 0;
        return n;
    }
};

TEST_F(EnvManagerTest, PlacesTheGroupOfTheChosenLevelOnceAtTheOrigin) {
    Build(3);
    record()._ExternalLevel = 7;
    auto* env = Make("EnvManager")->AddComponent<EnvManager>();
    env->_EnvGroups = {{5, Template("City")}, {5, Template("Park")}, {10, Template("Beach")}};
    auto* path = Make("PathManager")->AddComponent<PathManager>();
    path->_PathGroups = {{5, Template("Straight")}, {5, Template("Curvy")}};
    path->_ForceGroup = 1;
    // The second frame would reveal a repeated placement.
    Frames(2);
    EXPECT_EQ(env->TotalLevelCount(), 20);
    EXPECT_EQ(env->GetGroupIndex(6), 1);
    EXPECT_EQ(Placed("Park"), 1);
    EXPECT_EQ(Placed("City") + Placed("Beach"), 0);
    EXPECT_EQ(Placed("Curvy"), 1);
    EXPECT_EQ(Placed("Straight"), 0);
}

TEST_F(EnvManagerTest, ForcedGroupIsPlacedOnEveryLevel) {
    for (int level : {1, 6, 19}) {
        auto* env = Make("EnvManager")->AddComponent<EnvManager>();
        env->_EnvGroups = {{5, Template("A")}, {5, Template("B")}, {10, Template("C")}};
        env->_ForceGroup = 2;
        env->Start();
        // The forced group does not change the computed one: of these levels, just 19, at index
        // 18, falls in group 2 by itself.
        EXPECT_EQ(env->GetGroupIndex(level - 1) == 2, level == 19);
        env->SetUpEnv();
    }
    EXPECT_EQ(Placed("C"), 3);
}

TEST_F(EnvManagerTest, MissingGroupIsReportedNotPlaced) {
    auto* env = Make("EnvManager")->AddComponent<EnvManager>();
    host::LogCapture log;
    env->SetUpEnv();
    EXPECT_TRUE(log.Contains("no group 0"));
}

}  // namespace
