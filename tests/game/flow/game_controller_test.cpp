/*
 * Runs the game controller inside the small flow scene and checks what its calls leave behind in
 * the record, the save file, the preferences, the analytics events, the traces and the panels.
 * Build creates the components, the first frame sets the level up, and StartLevel begins gameplay,
 * so a test that needs a particular starting level changes the record between Build and that
 * frame. Time advances through Frames at 60 frames a second, which is how the waits below are
 * counted. Saves are written on another thread, so FinishWrites has to come before a file is read
 * or save traces are counted.
 */
#include "game/flow/game_controller.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "backend/headless/simulated_haptics.h"
#include "game/common/haptic_types.h"
#include "game/economy/encryptor_class.h"
#include "game/flow/flow_fixture.h"
#include "game/track/mover.h"
#include "host/core/pools.h"
#include "host/core/trace.h"
#include "host/io/files.h"
#include "host/platform/haptics_service.h"
#include "host/render/text3d.h"
#include "scene/despawn_to_pool.h"

namespace {

using flow_test::FlowTest;

class GameControllerTest : public FlowTest {
  protected:
    // A level running: set up, then started.
    void Play() {
        Build(3);
        Frames(1);
        ui->StartLevel();
    }
    // The label code needs a text component, a despawn component and a first child, which is
    // switched on for viral hits.
    host::SceneObject* MoneyLabelTemplate() {
        host::SceneObject* t = engine.templates().CreateObject("MoneyLabel");
        t->AddComponent<host::Text3D>();
        t->AddComponent<DespawnToPool>();
        engine.templates().CreateObject("ViralMark", &t->node());
        return t;
    }
    // Labels that have gone back to their pool are not counted, which is why the number can fall
    // to 0 again. Returning true carries the visit on to the next object.
    int ActiveLabels() {
        int n = 0;
        scene().VisitHierarchy(false, [&](host::SceneObject& o) {
            n += o.name() == "MoneyLabel" ? 1 : 0;
            return true;
        });
        return n;
    }
};

TEST_F(GameControllerTest, NextLevelFromFiveSavesSixAndSixToTheFile) {
    Build(3);
    record()._ExternalLevel = 5;
    record()._LevelsCompleted = 3;
    Frames(1);
    controller->GoToNextLevel();
    EXPECT_EQ(record()._ExternalLevel, 6);
    // The completed count is set to the new level, not raised by one: it goes from 3 to 6, where
    // an increment would give 4.
    EXPECT_EQ(record()._LevelsCompleted, 6);
    EXPECT_EQ(levels->_ExternalLevel, 6);

    host::Files::Current().FinishWrites();  // the save is written on the file writer's thread
    const auto text = EncryptorClass::Decrypt(data.Read("PlayerData.save"));
    ASSERT_TRUE(text.ok());
    const auto onDisk = SavedData::FromJsonText(text.value());
    ASSERT_TRUE(onDisk.ok());
    EXPECT_EQ(onDisk.value()._ExternalLevel, 6);
    EXPECT_EQ(onDisk.value()._LevelsCompleted, 6);
}

// The last level there is stays the level: one more would wrap to a level no save may hold.
TEST_F(GameControllerTest, NextLevelAtTheEndOfTheRangeStaysThere) {
    Build(3);
    record()._ExternalLevel = std::numeric_limits<int>::max();
    Frames(1);
    controller->GoToNextLevel();
    EXPECT_EQ(record()._ExternalLevel, std::numeric_limits<int>::max());
    EXPECT_EQ(record()._LevelsCompleted, std::numeric_limits<int>::max());
    EXPECT_EQ(levels->_ExternalLevel, std::numeric_limits<int>::max());
    host::Files::Current().FinishWrites();
    const auto text = EncryptorClass::Decrypt(data.Read("PlayerData.save"));
    ASSERT_TRUE(text.ok());
    // Reading back is a real check here, because the parser refuses a level below 1, which is what
    // an overflow would have produced.
    EXPECT_TRUE(SavedData::FromJsonText(text.value()).ok());
}

TEST_F(GameControllerTest, RatePopupShowsAtEverySetUpOfTheFirstRequiredLevel) {
    Build(5);
    rater->_FirstShowLevelRequirement = 3;
    record()._ExternalLevel = 2;
    Frames(1);
    EXPECT_EQ(rating.showCount(), 0);
    // The default of -1 would show up if the set-up had not stored the counter.
    EXPECT_EQ(host::Prefs::Current().GetInt("LevelPassedSinceLastPopup", -1), 1);
    // Changing the level directly and calling SetLevel repeats the set-up without the save and the
    // step that GoToNextLevel brings.
    levels->_ExternalLevel = 3;
    for (int setUp = 1; setUp <= 3; ++setUp) {  // the first play and two retries
        controller->SetLevel();
        EXPECT_EQ(rating.showCount(), setUp);
        EXPECT_EQ(host::Prefs::Current().GetInt("LevelPassedSinceLastPopup", -1), 0);
    }
    // Past the required level the popup stays away and the counter starts again from 0, reaching
    // 1.
    levels->_ExternalLevel = 4;
    controller->SetLevel();
    EXPECT_EQ(rating.showCount(), 3);
    EXPECT_EQ(host::Prefs::Current().GetInt("LevelPassedSinceLastPopup", -1), 1);
}

// Payment and label are separate: a hit pays in full, but a new label needs 0.1 s since the last
// one. The second hit comes after 3 frames, or 0.05 s, and the third after 9 frames, or 0.15 s, so
// the third gets a label.
TEST_F(GameControllerTest, TwoPayingHitsWithinATenthPayTwiceAndShowOneLabel) {
    Play();
    controller->_MoneyAddAnim = &MoneyLabelTemplate()->node();
    Frames(10);  // the first label may show once the clock is 0.1 s past its start value
    host::TraceCapture trace;
    controller->ShowMoneyAnim({0, 1, 10}, false);
    Frames(3);  // 0.05 s
    controller->ShowMoneyAnim({0, 1, 10}, false);
    EXPECT_FLOAT_EQ(record()._Money, 2.0f);
    EXPECT_EQ(trace.Count("money"), 2);
    EXPECT_EQ(ActiveLabels(), 1);
    EXPECT_EQ(host::Pools::Current().InstanceCount("3DPool"), 1);
    Frames(6);  // past 0.1 s
    controller->ShowMoneyAnim({0, 1, 10}, false);
    EXPECT_EQ(ActiveLabels(), 2);
    Frames(150);  // every label back in its pool after 2 x d seconds
    EXPECT_EQ(ActiveLabels(), 0);
}

TEST_F(GameControllerTest, ViralHitPaysTheExtraShareWithABoldLargerLabel) {
    Play();
    host::SceneObject* templ = MoneyLabelTemplate();
    controller->_MoneyAddAnim = &templ->node();
    controller->_ExtraMoneyFromViralPost = 0.5f;
    Frames(10);
    controller->ShowMoneyAnim({2, 1, 10}, true);
    // The base payment of 1 grows by the extra share of 0.5, and the label shows the same sum.
    EXPECT_FLOAT_EQ(record()._Money, 1.5f);
    host::SceneObject* label = nullptr;
    scene().VisitHierarchy(false, [&](host::SceneObject& o) {
        if (o.name() == "MoneyLabel") label = &o;
        return label == nullptr;
    });
    ASSERT_NE(label, nullptr);
    const auto* text = label->GetComponent<host::Text3D>();
    EXPECT_EQ(text->text, "$1.5");
    EXPECT_EQ(text->fontStyle, host::FontStyle::Bold);
    EXPECT_FLOAT_EQ(text->fontSizeMax, 5.75f);
    EXPECT_EQ(text->color, util::Color::Red());
    EXPECT_TRUE(label->node().GetChild(0)->object().activeSelf());
    // The label is shifted sideways at random by up to 0.75, hence the tolerance, while its depth
    // is the hit's 10 less a fixed 0.5.
    EXPECT_NEAR(label->node().position().x, 2, 0.75f);
    EXPECT_FLOAT_EQ(label->node().position().z, 9.5f);
}

// The level serves directly as an index into 10, 20, 30, so level 1 gives 20. Below the list the
// first entry is used and beyond it the last, so -2 gives 10 and 9 gives 30.
TEST_F(GameControllerTest, ViralRequirementIsClampedToTheList) {
    Build(3);
    Frames(1);
    struct Case {
        int shootLevel, req;
    };
    for (const Case c : {Case{-2, 10}, Case{0, 10}, Case{1, 20}, Case{2, 30}, Case{9, 30}}) {
        record()._ShootCountIncrementLevel = c.shootLevel;
        // The record is changed behind the upgrade system's back, so its values must be set again
        // before the requirement is asked for.
        upgrades->InitializeValues();
        EXPECT_EQ(controller->GetCurrentViralReq(), c.req) << c.shootLevel;
    }
}

TEST_F(GameControllerTest, FailingTwiceSendsOneFailEventAndStopsTheMovers) {
    Play();
    // The mover hangs below the active level.
    auto* mover = Make("Car", &levels->_ActiveLevel->object())->AddComponent<Mover>();
    host::SceneObject* failPanel = Make("FailPanel");
    failPanel->SetActive(false);
    ui->_LevelFailPanel = failPanel;
    // Capturing starts after Play, so the change to Gameplay is not in the count and the single
    // state trace belongs to the first failure.
    host::TraceCapture trace;
    controller->OnLevelFailed();
    controller->OnLevelFailed();
    EXPECT_EQ(controller->_State, GameState::Failed);
    int fails = 0;
    for (const auto& e : analytics.events())
        fails += e.status == host::ProgressionStatus::Fail ? 1 : 0;
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(trace.Count("state"), 1);
    EXPECT_TRUE(failPanel->activeSelf());
    EXPECT_FALSE(mover->enabled());
    EXPECT_EQ(trace.Count("haptic"), 0);  // no haptics service installed: nothing is played
}

TEST_F(GameControllerTest, CompletionRunsOnceAndOpensThePanelAfterOneAndAHalfSeconds) {
    Play();
    host::SceneObject* panel = Make("CompletePanel");
    panel->SetActive(false);
    ui->_LevelCompletePanel = panel;
    player->_CurrentCount = 7;
    // Both routines are started before a frame passes, so the second one meets a completion
    // already under way and must not report it again.
    player->StartRoutine(controller->OnLevelComplete(1.5f));
    player->StartRoutine(controller->OnLevelComplete(1.5f));
    // After 60 frames, or 1 s, the panel must still be closed; the 35 that follow bring the total
    // to about 1.58 s, just past the wait.
    Frames(60);
    EXPECT_FALSE(panel->activeSelf());
    Frames(35);  // 1.5 s after the start, give or take a frame
    EXPECT_TRUE(panel->activeSelf());
    int completes = 0;
    for (const auto& e : analytics.events())
        completes += e.status == host::ProgressionStatus::Complete ? 1 : 0;
    EXPECT_EQ(completes, 1);
    controller->OnLevelFailed();  // a failure after a completion is still carried out
    EXPECT_EQ(controller->_State, GameState::Failed);
}

// Pausing slows time to a hundredth and does not stop it, so scaled time still creeps forward.
// Restart has to undo this itself, because it can be called from the pause without a resume.
TEST_F(GameControllerTest, PauseCrawlsAndRestartAlwaysResetsTheTimeScale) {
    Play();
    ui->OnGamePaused();
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 0.01f);
    ui->OnGameResumed();
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 1);
    ui->OnGamePaused();
    controller->Restart();
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 1);
}

TEST_F(GameControllerTest, StartLevelDuringGameplayDoesNothing) {
    Play();
    EXPECT_EQ(controller->_State, GameState::Gameplay);
    EXPECT_TRUE(ui->IsInvoking("DisableStartScreen"));
    // The first start has already scheduled this call. Cancelling it makes a second scheduling
    // visible, which would otherwise look the same as the first.
    ui->CancelInvoke("DisableStartScreen");
    host::TraceCapture trace;
    ui->StartLevel();
    EXPECT_FALSE(ui->IsInvoking("DisableStartScreen"));
    EXPECT_EQ(trace.Count("state"), 0);
    EXPECT_EQ(analytics.events().size(), 1u);  // the one Start event
    EXPECT_EQ(analytics.events()[0].text, "1");
}

// At an interval of 1 s, 2.5 s of play hold two saves, near 1 s and 2 s; the third would be due at
// 3 s.
TEST_F(GameControllerTest, PeriodicSaveWritesOncePerInterval) {
    Play();
    controller->_SaveInterval = 1;
    host::Files::Current().FinishWrites();  // the set-up's own save is not counted
    host::TraceCapture trace;
    Frames(150);                            // 2.5 s
    host::Files::Current().FinishWrites();  // the writes' outcomes, traced as they come
    EXPECT_EQ(trace.Count("save"), 2);
}

TEST_F(GameControllerTest, ReleaseHintAskedOnlyOnLevelOneWhileDragging) {
    Play();
    controller->_TutorialWait = 0.5f;
    player->OnTouchDown({100, 0, 0});
    ASSERT_TRUE(player->Dragging());
    // 40 frames are about 0.67 s, longer than the wait of 0.5 s.
    Frames(40);
    EXPECT_TRUE(controller->ReleaseHintPending());
    controller->ResetTutTimer();
    EXPECT_FALSE(controller->ReleaseHintPending());
    // The finger is still down and the wait is unchanged, so the level number is what keeps the
    // hint away this time.
    levels->_ExternalLevel = 2;
    Frames(40);
    EXPECT_FALSE(controller->ReleaseHintPending());
}

// Money from a hit refreshes the upgrade cards' advert marks, but not while a finger steers: the
// cards are put away then, and the next refresh catches up.
TEST_F(GameControllerTest, MoneyRefreshesTheAdvertMarksOnlyWhileNoFingerSteers) {
    Play();
    host::SceneObject* mark = Make("IncomeAdvertMark");
    upgrades->_IncomeADBtn = mark;
    record()._Money = 49.5f;  // one short of the first income step's 50; a hit pays 1
    upgrades->SetButtonStatus();
    ASSERT_TRUE(mark->activeSelf());
    player->OnTouchDown({100, 0, 0});
    ASSERT_TRUE(player->Dragging());
    // The payment lifts the money to 50.5, enough for the step, yet the mark stays on because the
    // refresh is skipped during the drag.
    controller->ShowMoneyAnim({0, 1, 10}, false);
    EXPECT_FLOAT_EQ(record()._Money, 50.5f);
    EXPECT_TRUE(mark->activeSelf());
    player->OnTouchUp({100, 0, 0});
    // Lifting the finger is followed by another hit, and it is this payment that brings the
    // refresh and clears the mark.
    controller->ShowMoneyAnim({0, 1, 10}, false);
    EXPECT_FALSE(mark->activeSelf());
}

// The completion routine runs on the runner and waits: a controller gone meanwhile (the scene
// left) ends it, with no effect or panel of the scene it belonged to.
TEST_F(GameControllerTest, ACompletionWhoseControllerGoesDuringTheWaitShowsNothing) {
    Play();
    host::SceneObject* panel = Make("CompletePanel");
    panel->SetActive(false);
    ui->_LevelCompletePanel = panel;
    host::SceneObject* particles = Make("FinishParticles");
    particles->SetActive(false);
    controller->_FinisParticles = particles;
    player->OnLevelComplete(2);
    // 10 frames are about 0.17 s, so the controller goes while the routine is still in its opening
    // half-second pause, before the particles are due. The 100 frames after that give a surviving
    // routine time to show itself.
    Frames(10);
    host::Destroy(controller->gameObject());
    Frames(100);
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
}

struct EndingHapticCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* what;
    bool complete;  // else failed
    bool vibration;
    // Haptic ids in the order they are played; empty when vibration is off.
    std::vector<int> played;
};

class EndingHapticTest : public flow_test::FlowTest,
                         public ::testing::WithParamInterface<EndingHapticCase> {
  protected:
    EndingHapticTest() { host::HapticsService::SetCurrent(&haptics); }
    // The service is taken out before the member it points to is destroyed, since a destructor's
    // body runs ahead of its members' destruction.
    ~EndingHapticTest() override { host::HapticsService::SetCurrent(nullptr); }
    headless::SimulatedHaptics haptics;
};

// A level's end is felt as well as seen: success after the half-second pause, failure at once,
// each with its own haptic, and neither with vibration switched off.
TEST_P(EndingHapticTest, EachEndingPlaysItsOwnHapticOnlyWithVibrationOn) {
    const EndingHapticCase& c = GetParam();
    Build(3);
    Frames(1);
    ui->StartLevel();
    // This is a toggle, so it relies on vibration being on when the scene starts.
    if (!c.vibration) SoundManager::Instance.get()->SwitchVibration();
    if (c.complete) {
        player->OnLevelComplete(1);
    } else {
        player->OnGameOver();
    }
    // One second covers the pause before the success haptic; the failure one needs no wait.
    Frames(60);
    // Comparing the whole list also catches a haptic that is played twice.
    EXPECT_EQ(haptics.played(), c.played);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingHapticTest,
    ::testing::Values(
        EndingHapticCase{"Completed", true, true, {static_cast<int>(HapticTypes::Success)}},
        EndingHapticCase{"Failed", false, true, {static_cast<int>(HapticTypes::Failure)}},
        EndingHapticCase{"CompletedSilently", true, false, {}},
        EndingHapticCase{"FailedSilently", false, false, {}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
