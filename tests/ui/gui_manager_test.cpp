// The settings menu on the game's own scene (its button, switches, reset and close), and the
// menu's links by platform.
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "backend/headless/simulated_links.h"
#include "game/economy/data_strings.h"
#include "game/flow/flow_fixture.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/platform/link_service.h"
#include "host/ui/ui_button.h"

namespace {

using flow_test::FlowTest;

// Runs against the "Game" scene from the content folder instead of one built in code, so the tests
// depend on the object names in that scene. Links go to a simulated service, which records what
// was opened.
class GUIManagerTest : public FlowTest {
  protected:
    GUIManagerTest() {
        engine.SetContentFolder(std::string(VIRALRUSH_SOURCE_DIR) + "/content");
        host::LinkService::SetCurrent(&links);
    }
    // The service pointer refers to the links member, so it is cleared before that member is
    // destroyed.
    ~GUIManagerTest() override { host::LinkService::SetCurrent(nullptr); }

    void Load() {
        const auto errors = engine.LoadScene("Game");
        // The message is evaluated only on failure, so front() is not called on an empty list.
        ASSERT_TRUE(errors.empty()) << errors.front().ToString();
        Frames(1);
    }
    // Presses a button by object name. The click itself must report success, so a button that
    // refuses it fails the test.
    void Tap(const char* name) {
        host::SceneObject* o = scene().Find(name, true);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->GetComponent<host::UIButton>()->Click()) << name;
    }
    // Looks at the whole parent chain, so an object under a closed panel counts as inactive, as
    // does one that is not found.
    bool Active(const char* path) {
        host::SceneObject* o = scene().Find(path, true);
        return o != nullptr && o->activeInHierarchy();
    }
    // The "Off" mark of a switch button.
    bool OffShown(const char* switchName) {
        // Reads the mark's own flag, not its parents', so the answer holds while the settings
        // panel is closed. Only direct children are searched, and a missing switch or mark reads
        // as not shown.
        host::SceneObject* s = scene().Find(switchName, true);
        if (s == nullptr) return false;
        for (host::Node* child : s->node().children()) {
            if (child->object().name() == "Off") return child->object().activeSelf();
        }
        return false;
    }

    headless::SimulatedLinks links;
};

TEST_F(GUIManagerTest, TheSettingsButtonStopsTimeAndOpensThePanelWhoseSwitchesShowTheirState) {
    Load();
    EXPECT_FALSE(Active("SettingsPanel"));
    Tap("SettingsButton");
    EXPECT_TRUE(Active("SettingsPanel"));
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 0.0f);
    for (const char* name : {"MusicSwitch", "SoundSwitch", "VibrationSwitch"})
        EXPECT_FALSE(OffShown(name)) << name;

    Tap("MusicSwitch");
    Tap("VibrationSwitch");
    // This reference serves only until the scene is loaded again; after the retry the checks go
    // through Instance anew.
    SoundManager& sound = *SoundManager::Instance;
    EXPECT_EQ(sound._MusicVolume, 0);
    EXPECT_EQ(sound._SFXVolume, 1);
    EXPECT_FALSE(sound._Vibration);
    EXPECT_TRUE(OffShown("MusicSwitch"));
    EXPECT_FALSE(OffShown("SoundSwitch"));
    EXPECT_TRUE(OffShown("VibrationSwitch"));
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(host::Prefs::Current().GetInt("MusicVolume", -1), 0);
    EXPECT_EQ(host::Prefs::Current().GetInt("Vibrations", -1), 0);
    Tap("SoundSwitch");
    EXPECT_TRUE(OffShown("SoundSwitch"));
    EXPECT_EQ(sound._SFXVolume, 0);

    Tap("SettingsClose");
    EXPECT_FALSE(Active("SettingsPanel"));
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 1.0f);

    // The next scene reads the switches as they were left.
    GameController::Instance->OnLevelRetry();
    Frames(2);
    EXPECT_EQ(SoundManager::Instance->_MusicVolume, 0);
    EXPECT_TRUE(OffShown("MusicSwitch"));
    EXPECT_TRUE(OffShown("SoundSwitch"));
    EXPECT_TRUE(OffShown("VibrationSwitch"));
}

// Two levels played, an upgrade bought and every switch off: the reset keeps the progress and
// brings back a first start's preferences.
TEST_F(GUIManagerTest, ResetEverythingKeepsLevelMoneyAndUpgradesAndPutsEveryPreferenceBack) {
    Load();
    // Each round finishes one level and gives the scene two frames to load the next, so two rounds
    // lead from level 1 to level 3.
    for (int level = 1; level <= 2; ++level) {
        GameController::Instance->_UIManager->StartLevel();
        GameController::Instance->_UIManager->OnLevelContinue();
        Frames(2);
    }
    ASSERT_EQ(LevelManager::Instance->_ExternalLevel, 3);
    GameSaveHelper& save = *GameSaveHelper::Instance;
    GameController::Instance->_UIManager->AddMoney(40);
    save._SavedData._IncomeIncrementLevel = 3;
    save._SavedData._ShootCountIncrementLevel = 2;
    // Saved now because the reset loads the scene again, and the values set directly above have to
    // survive that.
    ASSERT_TRUE(save.SaveData());
    // A copy, not a reference, since the helper it comes from is replaced by the reload.
    const SavedData before = save._SavedData;
    SoundManager::Instance->SwitchMusicVolume();
    SoundManager::Instance->SwitchSFXVolume();
    SoundManager::Instance->SwitchVibration();
    // Removed so that the 1 expected at the end can only come from the load after the reset.
    host::Prefs::Current().DeleteKey("TapTutorial");
    host::Prefs::Current().SetInt("RatePopupState", 2);
    host::Prefs::Current().SetInt(DataStrings::_Rank, 70);
    // The levels played above may already have shown the popup, so the test later looks for one
    // more than this count.
    const int popups = rating.showCount();

    Tap("SettingsButton");
    Tap("ResetButton");
    // Opening the settings stopped time; the reset has to start it again at once, before another
    // frame runs.
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 1.0f);
    // Capturing starts after the taps and before the frames, so the earlier level set-ups are not
    // counted.
    host::TraceCapture trace;
    Frames(2);

    ASSERT_EQ(trace.Count("level"), 1);  // the scene was loaded again and its level set up
    EXPECT_EQ(trace.Named("level")[0]["external"], 3);
    EXPECT_EQ(LevelManager::Instance->_ExternalLevel, 3);
    // Taken from the new scene's helper, so the comparison covers what was really saved and read
    // back.
    const SavedData& after = GameSaveHelper::Instance->_SavedData;
    EXPECT_FLOAT_EQ(after._Money, before._Money);
    EXPECT_EQ(after._LevelsCompleted, before._LevelsCompleted);
    EXPECT_EQ(after._IncomeIncrementLevel, 3);
    EXPECT_EQ(after._ShootCountIncrementLevel, 2);
    SoundManager& sound = *SoundManager::Instance;
    EXPECT_EQ(sound._MusicVolume, 1);
    EXPECT_EQ(sound._SFXVolume, 1);
    EXPECT_TRUE(sound._Vibration);
    for (const char* name : {"MusicSwitch", "SoundSwitch", "VibrationSwitch"})
        EXPECT_FALSE(OffShown(name)) << name;
    EXPECT_FALSE(Active("SettingsPanel"));
    // Levels have been completed, so the load marks the tap tutorial as done again.
    EXPECT_EQ(host::Prefs::Current().GetInt("TapTutorial", 0), 1);
    EXPECT_FALSE(host::Prefs::Current().HasKey(DataStrings::_Rank));
    // The popup state is back to its first stage, so this set-up of level 3 shows the popup
    // (in state 2, one level after the last showing, it would not).
    EXPECT_FALSE(host::Prefs::Current().HasKey(DataStrings::_RatePopupState));
    EXPECT_EQ(rating.showCount(), popups + 1);
    // A showing sets the counter to 0; the default of -1 makes sure that the value was stored.
    EXPECT_EQ(host::Prefs::Current().GetInt(DataStrings::_LevelPassedSinceLastPopup, -1), 0);
}

TEST_F(GUIManagerTest, RateUsOpensTheStoreOfThePlatform) {
    Load();
    Tap("SettingsButton");
    GUIManager& menu = *scene().Find("SettingsPanel", true)->GetComponent<GUIManager>();
    // The test sets its own links, so the result does not depend on those in the scene.
    menu._PlayStoreURL = "market://details?id=game.viralrush";
    menu._AppStoreURL = "itms-apps://apps.example/app/id100";
    const struct {
        host::PlatformKind platform;
        const char* opened;
    } cases[] = {
        {host::PlatformKind::Android, "market://details?id=game.viralrush"},
        {host::PlatformKind::IOS, "itms-apps://apps.example/app/id100"},
        {host::PlatformKind::Desktop, "itms-apps://apps.example/app/id100"},
    };
    for (const auto& c : cases) {
        // The platform changes while the same menu stays open, so the link has to be chosen at the
        // tap. Android gets the Play Store link, the other two the App Store one.
        host::Platform::Current().SetKind(c.platform);
        // A new capture for each case keeps the count at one link and the first event the current
        // one.
        host::TraceCapture trace;
        Tap("RateUsButton");
        ASSERT_EQ(trace.Count("link"), 1) << host::PlatformKindName(c.platform);
        EXPECT_EQ(trace.Named("link")[0]["url"], c.opened) << host::PlatformKindName(c.platform);
    }
}

TEST_F(GUIManagerTest, EachLinkButtonOpensItsLinkAndAnEmptyLinkIsRefusedWithALogLine) {
    Load();
    Tap("SettingsButton");
    GUIManager& menu = *scene().Find("SettingsPanel", true)->GetComponent<GUIManager>();
    menu._PrivacyPolicyURL = "https://viralrush.example/privacy";
    menu._InstagramPageURL = "";
    Tap("PrivacyButton");
    {
        // Limited to this block, so the log line must come from the tap on the empty link.
        host::LogCapture log;
        Tap("FollowButton");
        EXPECT_TRUE(log.Contains("no social-network page link in this build"))
            << links.opened().size();
    }
    menu._InstagramPageURL = "social://profile?name=viralrush";
    Tap("FollowButton");
    // The exact list also shows that the refused tap opened nothing: three taps, two links.
    EXPECT_EQ(links.opened(), (std::vector<std::string>{"https://viralrush.example/privacy",
                                                        "social://profile?name=viralrush"}));
}

}  // namespace
