// A small game scene for the flow tests: the singletons in the order the game scene uses (the
// save notification's listeners before the save component), level templates in the template
// store, a temp data folder and the simulated analytics and rating services.
#pragma once

#include <string>

#include "audio/sound_manager.h"
#include "backend/headless/simulated_analytics.h"
#include "backend/headless/simulated_rating.h"
#include "game/economy/game_save_helper.h"
#include "game/economy/incremental_system.h"
#include "game/flow/color_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_manager.h"
#include "game/game_types.h"
#include "game/player/player_controller.h"
#include "host/core/time.h"
#include "host/engine_fixture.h"
#include "host/host_types.h"
#include "host/io/prefs.h"
#include "host/platform/analytics_service.h"
#include "host/platform/platform.h"
#include "host/platform/rating_service.h"
#include "host/temp_data_folder.h"
#include "ui/app_rating_script.h"
#include "ui/ui_manager.h"

namespace flow_test {

class FlowTest : public testing_support::EngineTest {
  protected:
    FlowTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
        host::Prefs::Current().Reload();
        GameSaveHelper::OnSaveFileLoaded.Clear();
        host::AnalyticsService::SetCurrent(&analytics);
        host::RatingService::SetCurrent(&rating);
    }
    ~FlowTest() override {
        host::AnalyticsService::SetCurrent(nullptr);
        host::RatingService::SetCurrent(nullptr);
        host::Platform::Current().SetKind(host::PlatformKind::Desktop);
        host::Prefs::Current().Reload();
    }

    // Level templates named Level0..LevelN-1, each with a LevelDetailScript.
    void MakeTemplates(int count) {
        for (int i = 0; i < count; ++i) {
            host::SceneObject* t = engine.templates().CreateObject("Level" + std::to_string(i));
            t->AddComponent<LevelDetailScript>()->_Name = "T" + std::to_string(i);
            templates.push_back(&t->node());
        }
    }

    // The scene up to the save component's load; the level is set up by the first frame.
    void Build(int templateCount = 3) {
        if (templates.empty()) MakeTemplates(templateCount);
        controller = Make("GameController")->AddComponent<GameController>();
        Make("ColorManager")->AddComponent<ColorManager>()->_ViralMoneyCountColor = {
            util::Color::Red()};
        player = Make("Player")->AddComponent<PlayerController>();
        player->_3DPool = "3DPool";
        upgrades = Make("IncrementalSystem")->AddComponent<IncrementalSystem>();
        upgrades->_IncomeBaseCoinReq = 50;
        Make("SoundManager")->AddComponent<SoundManager>();
        rater = Make("AppRatingScript")->AddComponent<AppRatingScript>();
        ui = Make("HUD")->AddComponent<UIManager>();
        controller->_UIManager = ui;
        controller->_IncrementalSystem = upgrades;
        controller->_LikeReqForVirality = {10, 20, 30};
        save = Make("GameSaveHelper")->AddComponent<GameSaveHelper>();
        levels = Make("LevelManager")->AddComponent<LevelManager>();
        levels->_Levels = templates;
        levels->_MaxLevel = static_cast<int>(templates.size());
    }

    SavedData& record() { return save->_SavedData; }

    host_test::TempDataFolder data;
    headless::SimulatedAnalytics analytics;
    headless::SimulatedRating rating;
    std::vector<host::Ref<host::Node>> templates;
    GameController* controller = nullptr;
    PlayerController* player = nullptr;
    IncrementalSystem* upgrades = nullptr;
    AppRatingScript* rater = nullptr;
    UIManager* ui = nullptr;
    GameSaveHelper* save = nullptr;
    LevelManager* levels = nullptr;
};

}  // namespace flow_test
