// Loads the game's own scene file: the order of one scene load, and a reload's second save
// component, checked on the real content.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/flow_fixture.h"
#include "host/core/trace.h"

namespace {

using flow_test::FlowTest;

class GameSceneTest : public FlowTest {
  protected:
    GameSceneTest() { engine.SetContentFolder(std::string(VIRALRUSH_SOURCE_DIR) + "/content"); }
    void Load() {
        const auto errors = engine.LoadScene("Game");
        ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    }
    static host::UIText* Text(host::Scene& s, const char* name) {
        host::SceneObject* o = s.Find(name, true);
        return o != nullptr ? o->GetComponent<host::UIText>() : nullptr;
    }
};

TEST_F(GameSceneTest, LoadNotificationReachesTheListenersBeforeTheLevelIsSetUp) {
    host::TraceCapture trace;
    Load();
    // The save component loaded at creation and its notification derived the upgrades and
    // refreshed the counter, before the first frame.
    ASSERT_NE(Text(scene(), "IncomeCost"), nullptr);
    EXPECT_EQ(Text(scene(), "IncomeCost")->text, "50");
    EXPECT_EQ(Text(scene(), "MoneyCount")->text, "0.0");
    EXPECT_EQ(trace.Count("level"), 0);
    Frames(1);
    ASSERT_EQ(trace.Count("level"), 1);
    EXPECT_EQ(trace.Named("level")[0]["template"], "Level_1_TestRun");
    // The start count set at level set-up came from the derived upgrades.
    EXPECT_EQ(PlayerController::Instance->_CurrentCount, 1);
    // The player's creation and the level's set-up both show it: it is traced once.
    ASSERT_EQ(trace.Count("count"), 1);
    EXPECT_EQ(trace.Named("count")[0]["value"], 1);
    EXPECT_EQ(Text(scene(), "LevelInProgress")->text, "1");
    EXPECT_FALSE(scene().Find("IncrementalSystemUI", true)->activeSelf());  // level 1
}

TEST_F(GameSceneTest, ReloadKeepsTheFirstRecordAndRemovesTheSecondSaveComponent) {
    Load();
    Frames(1);
    GameSaveHelper* first = GameSaveHelper::Instance.get();
    ASSERT_NE(first, nullptr);
    GameController::Instance->_UIManager->AddMoney(25);  // in memory only, not saved yet
    GameController::Instance->OnLevelRetry();
    Frames(2);
    EXPECT_EQ(GameSaveHelper::Instance.get(), first);
    EXPECT_FLOAT_EQ(first->_SavedData._Money, 25);
    EXPECT_EQ(scene().FindObjectsOfType<GameSaveHelper>(true).size(), 1u);
    EXPECT_EQ(Text(scene(), "MoneyCount")->text, "25.0");
    ASSERT_NE(LevelManager::Instance.get(), nullptr);
    EXPECT_EQ(LevelManager::Instance->_ExternalLevel, 1);
}

TEST_F(GameSceneTest, NextLevelReloadsIntoTheSavedLevel) {
    Load();
    Frames(1);
    GameController::Instance->_UIManager->StartLevel();
    GameController::Instance->_UIManager->OnLevelContinue();
    host::TraceCapture trace;
    Frames(2);
    ASSERT_EQ(trace.Count("level"), 1);
    EXPECT_EQ(trace.Named("level")[0]["external"], 2);
    EXPECT_EQ(trace.Named("level")[0]["template"], "Level_2_TrackTour");
    EXPECT_TRUE(scene().Find("IncrementalSystemUI", true)->activeSelf());
}

}  // namespace
