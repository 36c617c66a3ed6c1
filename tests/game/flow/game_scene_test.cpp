// Loads the game's own scene file: the order of one scene load, and a reload's second save
// component, checked on the real content.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/flow_fixture.h"
#include "game/player/player_controller.h"
#include "host/core/registry.h"
#include "host/core/trace.h"
#include "host/render/animator.h"
#include "host/ui/canvas.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_image.h"
#include "ui/random_reward_meter.h"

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
    EXPECT_EQ(trace.Named("level")[0]["template"], "Level_1_FirstSteps");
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
    EXPECT_EQ(trace.Named("level")[0]["template"], "Level_2_SideStep");
    EXPECT_TRUE(scene().Find("IncrementalSystemUI", true)->activeSelf());
}

// The model idles on the start screen, runs from the start of play, and stands frozen from the
// completion on.
TEST_F(GameSceneTest, TheRunnerIdlesRunsOnceThePlayStartsAndFreezesAtTheEnd) {
    Load();
    Frames(2);
    host::Animator* runner = scene().Find("Model", true)->GetComponent<host::Animator>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->stateName(), "idle");
    GameController::Instance->_UIManager->StartLevel();
    Frames(2);
    EXPECT_EQ(runner->stateName(), "run");
    EXPECT_TRUE(runner->playing());
    PlayerController::Instance->OnLevelComplete(2);
    Frames(1);
    EXPECT_FALSE(runner->playing());
}

// Every reference the screens need is set by the scene: a field left unset would only show as a
// panel that never opens or a coin that never flies.
TEST_F(GameSceneTest, TheScreensWireEveryReferenceOfTheHudAndTheRewardMeter) {
    Load();
    host::SceneObject* hud = scene().Find("HUD", true);
    ASSERT_NE(hud, nullptr);
    host::SceneObject* meterObject = scene().Find("RewardMeter", true);
    ASSERT_NE(meterObject, nullptr);
    const auto* ui = hud->GetComponent<UIManager>();
    const auto* meter = meterObject->GetComponent<RandomRewardMeter>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(meter, nullptr);
    const std::pair<const host::Component*, const char*> components[] = {
        {ui, "UIManager"}, {meter, "RandomRewardMeter"}};
    for (const auto& [component, type] : components) {
        const host::TypeInfo* info = host::Registry::Global().Find(type);
        ASSERT_NE(info, nullptr) << type;
        int references = 0;
        for (const host::FieldInfo& field : info->fields) {
            if (field.typeName != std::string("reference")) continue;
            ++references;
            const auto value = host::ReadField(*component, field.name);
            ASSERT_TRUE(value.has_value()) << type << "." << field.name;
            EXPECT_FALSE(value->is_null()) << type << "." << field.name << " is not set";
        }
        EXPECT_GT(references, 4) << type;
    }

    // The parts the code reads beyond the references themselves.
    EXPECT_EQ(ui->_UIPool, "UIPool");
    ASSERT_GT(ui->_WrongColorEffect->childCount(), 0);
    EXPECT_NE(ui->_WrongColorEffect->GetChild(0)->object().GetComponent<host::UIImage>(), nullptr);
    EXPECT_GT(ui->_WrongColorEffect->GetChild(0)->object().GetComponent<host::UIImage>()->alpha(),
              0.0f);
    // The coin templates wait under a canvas of their own, so their copies are drawn.
    for (const host::Node* coin : {ui->_CoinAnimObj.get(), ui->_3DCoinTemplate.get()}) {
        EXPECT_NE(coin->object().GetComponent<host::RectTransform>()->canvas(), nullptr);
        EXPECT_FALSE(coin->object().activeSelf());
    }
    EXPECT_EQ(&meter->_Arrow->object(), scene().Find("Arrow", true));
    EXPECT_EQ(meter->_ArrowAnim->controller, "reward_arrow");
    EXPECT_EQ(&meter->_SimpleClaimBtn->gameObject(), scene().Find("ClaimButton", true));
    EXPECT_EQ(&meter->_AdBtn->gameObject(), scene().Find("AdButton", true));
    ASSERT_EQ(meter->_AngleAndMulti.size(), 3u);
    const float zones[3][3] = {{0, 10, 5}, {10, 25, 3}, {25, 40, 2}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(meter->_AngleAndMulti[i]._AngleRange.min, zones[i][0]) << i;
        EXPECT_FLOAT_EQ(meter->_AngleAndMulti[i]._AngleRange.max, zones[i][1]) << i;
        EXPECT_FLOAT_EQ(meter->_AngleAndMulti[i]._Multi, zones[i][2]) << i;
    }
}

// The pause button opens its panel and the resume button closes it, each also telling the game.
TEST_F(GameSceneTest, PauseAndResumeButtonsShowAndHideThePausePanel) {
    Load();
    Frames(1);
    host::SceneObject* panel = scene().Find("PausePanel", true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_TRUE(scene().Find("PauseButton", true)->GetComponent<host::UIButton>()->Click());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 0.01f);
    ASSERT_TRUE(scene().Find("ResumeButton", true)->GetComponent<host::UIButton>()->Click());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 1.0f);
}

}  // namespace
