/*
 * Drives the HUD through simulated time and checks what the player would see and be paid. The
 * claim tests complete a level, click a button, step the clock and then read the money record, the
 * level number, the advert requests and the trace. The remaining tests wire small hand-made
 * objects into the manager's fields, run a frame, and follow text, fades, the progress bar, the
 * colour flash and the sliding upgrade panel. Many checks come in pairs just before and just after
 * an expected moment, so changing a duration in the manager can fail them.
 */
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/core/pools.h"
#include "host/core/time.h"
#include "host/tween/tweens.h"
#include "host/ui/ui_image.h"
#include "ui/hud_fixture.h"

namespace {

using hud_test::AdUnitKind;
using hud_test::Advert;
using hud_test::HudTest;
using hud_test::Outcome;

class UIManagerTest : public HudTest {
  protected:
    // Counts the advert calls logged for one kind of advert, such as "interstitial", and one
    // action, such as "show".
    int Requests(const std::string& kind, const std::string& what) const {
        return ads.Count(kind, what);
    }
};

// --- Claims -------------------------------------------------------------------------------

TEST_F(UIManagerTest, PlainClaimOnLevelOneAsksForNoInterstitialAndGoesOnAfterTheWait) {
    BuildHud(1);
    CompleteWith(40);
    // Read after the level is completed and before the click, so the check below measures only
    // what the claim adds.
    const float before = record()._Money;
    ASSERT_TRUE(claimButton->Click());
    EXPECT_FALSE(claimButton->IsInteractable());
    EXPECT_FALSE(arrowAnim->enabled());
    // Stops 0.1 s before the wait ends, when the level must be unchanged; the 0.15 s step below
    // then passes the end by 0.05 s.
    Seconds(ui->_WaitBeforeLoadingScene - 0.1);
    EXPECT_EQ(record()._ExternalLevel, 1);
    EXPECT_FLOAT_EQ(record()._Money, before + 40);  // paid while the coins fly
    Seconds(0.15);
    EXPECT_EQ(record()._ExternalLevel, 2);
    EXPECT_EQ(Requests("interstitial", "show"), 0);
    const auto claims = trace.Named("claim");
    // ASSERT rather than EXPECT, because claims[0] must not be read when the list is empty.
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["kind"], "plain");
    EXPECT_EQ(claims[0]["multiplier"], 1);
    EXPECT_EQ(claims[0]["amount"], 40);
}

TEST_F(UIManagerTest, PlainClaimFromLevelTwoAsksForAnInterstitialAtHalfTheWait) {
    BuildHud(2);
    CompleteWith(40);
    ASSERT_TRUE(claimButton->Click());
    // The checks at 0.45 s and 0.55 s pin the request between them: neither at the click nor as
    // late as the level change.
    Seconds(0.45);
    EXPECT_EQ(Requests("interstitial", "show"), 0);
    Seconds(0.1);
    EXPECT_EQ(Requests("interstitial", "show"), 1);
}

TEST_F(UIManagerTest, AdvertTimesThreeOnTwentyFivePaysThirtySharesOfTwoAndAHalf) {
    BuildHud(2);
    CompleteWith(25);
    // Sets the multiplier directly, without waiting for a frame. The arrow is turned to the same
    // angle so that a later reading agrees with it.
    meter->GetMultiForAngle(20);  // the arrow stands in the x 3 zone
    arrow->SetLocalEulerAngles({0, 0, 20});
    const float before = record()._Money;
    // Drops what completing the level logged, so that the entries counted below belong to the
    // claim.
    trace.Clear();
    ASSERT_TRUE(adButton->Click());
    Seconds(0.5);  // the advert plays and pays
    EXPECT_FALSE(claimButton->IsInteractable());
    EXPECT_FALSE(adButton->IsInteractable());
    Seconds(0.4);
    const std::vector<float> shares = Payments();
    // The claim is worth 25 x 3 = 75, split over 30 coins, which makes 2.5 each.
    ASSERT_EQ(shares.size(), 30u);
    for (float share : shares)
        EXPECT_FLOAT_EQ(share, 2.5f);
    EXPECT_FLOAT_EQ(record()._Money, before + 75);
    const auto claims = trace.Named("claim");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]["kind"], "advert");
    EXPECT_EQ(claims[0]["multiplier"], 3);
    EXPECT_EQ(claims[0]["amount"], 75);
    const auto coins = trace.Named("coin");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["coins"], 30);
    Seconds(1);
    EXPECT_EQ(record()._ExternalLevel, 3);
    EXPECT_EQ(Requests("interstitial", "show"), 0);  // none after an advert claim
}

TEST_F(UIManagerTest, AnAdvertClosedEarlyChangesNothing) {
    ads.Script(AdUnitKind::Rewarded, Advert(Outcome::Show::EarlyClose));
    BuildHud(2);
    CompleteWith(25);
    const float before = record()._Money;
    ASSERT_TRUE(adButton->Click());
    // Longer than a paid advert claim needs to finish (the test above reaches the next level
    // within 1.9 s), so a late payment or level change would show up here.
    Seconds(3);
    EXPECT_EQ(Requests("rewarded", "show"), 1);
    EXPECT_TRUE(claimButton->IsInteractable());
    EXPECT_TRUE(adButton->IsInteractable());
    EXPECT_FLOAT_EQ(record()._Money, before);
    EXPECT_EQ(record()._ExternalLevel, 2);
    EXPECT_EQ(trace.Count("claim"), 0);
}

// The scene was left while the advert played: the reward still reaches the record.
TEST_F(UIManagerTest, AnAdvertThatPaysAfterTheHudIsGonePaysAtOnceAndGoesOn) {
    BuildHud(2);
    CompleteWith(25);
    meter->GetMultiForAngle(30);  // the x 2 zone
    const float before = record()._Money;
    ASSERT_TRUE(adButton->Click());
    // The manager goes while the advert is still pending, so no coins can carry the reward. The
    // whole 25 x 2 = 50 and the next level must arrive without it.
    scene().Destroy(static_cast<host::Component&>(*ui));
    Seconds(0.5);
    EXPECT_FLOAT_EQ(record()._Money, before + 50);
    EXPECT_EQ(record()._ExternalLevel, 3);
}

TEST_F(UIManagerTest, ClaimCoinsComeFromThePoolThreeAFrameAndGoBackAfterASecond) {
    BuildHud(1);
    host::Pools& pools = host::Pools::Current();
    trace.Clear();
    ui->AnimateGroupOfCoins({100, 100, 0}, 30);
    EXPECT_EQ(Payments().size(), 3u);  // the first three at once
    Frames(1);
    EXPECT_EQ(Payments().size(), 6u);
    // Three at once plus three in each of nine frames makes 30. This step ends at the tenth frame,
    // so it also shows that the payments stop there.
    Frames(9);
    EXPECT_EQ(Payments().size(), 30u);
    EXPECT_EQ(pools.InstanceCount("UIPool"), 30);
    Seconds(1.1);
    int out = 0;
    scene().VisitHierarchy(false, [&](host::SceneObject& o) {
        out += o.name() == "Coin3D" ? 1 : 0;
        return true;
    });
    EXPECT_EQ(out, 0);  // all back in the pool, none destroyed
    ui->AnimateGroupOfCoins({100, 100, 0}, 30);
    EXPECT_EQ(pools.InstanceCount("UIPool"), 30);  // reused, not made anew
}

// Thirty thirds of 50 do not add up to 50 in floats; the record still grows by 50 exactly.
TEST_F(UIManagerTest, TheClaimsSharesAddUpToTheAmountInTheRecord) {
    BuildHud(1);
    for (const float base : {0.0f, 1234.56f}) {
        record()._Money = base;
        ui->AnimateGroupOfCoins({100, 100, 0}, 50);
        Frames(12);
        // Compared exactly, since EXPECT_FLOAT_EQ would accept a drift of a few units in the last
        // place, which is the very error this test looks for.
        EXPECT_EQ(record()._Money, base + 50.0f) << base;
    }
}

// A coin whose template is missing is logged; its share still arrives.
TEST_F(UIManagerTest, ACoinThatCannotBePlacedStillPaysItsShare) {
    BuildHud(1);
    // With the template cleared no coin can be placed, so payment must not depend on a coin
    // arriving.
    ui->_3DCoinTemplate = {};
    const float before = record()._Money;
    ui->AnimateGroupOfCoins({100, 100, 0}, 12);
    Frames(12);
    EXPECT_FLOAT_EQ(record()._Money, before + 12);
    const auto coins = trace.Named("coin");
    ASSERT_EQ(coins.size(), 1u);
    // The trace reports the coins actually placed: the batch still gets its one entry, with a
    // count of zero.
    EXPECT_EQ(coins[0]["coins"], 0);
}

TEST_F(UIManagerTest, TheCounterShowsOneDecimalAndAPurchaseLowersItAtOnce) {
    BuildHud(1);
    record()._Money = 0;
    ui->AddMoney(12);
    EXPECT_EQ(ui->_MoneyCountText->text, "12.0");
    ui->AddMoney(-4.75f);
    // 12 - 4.75 is 7.25, which a float holds exactly. The text must round that half away from
    // zero; rounding half to even, as printf usually does, would show 7.2.
    EXPECT_EQ(ui->_MoneyCountText->text, "7.3");
}

TEST_F(UIManagerTest, TheMysteryBoxGrowsOnlyTheCounterText) {
    BuildHud(1);
    record()._Money = 10;
    // Brings the text to the record's 10 first, since the animation adds its 5 to the text and
    // leaves the record alone.
    ui->UpdateMoneyCount();
    ui->AnimateMysteryBoxCoin({100, 100, 0}, 5);
    Frames(11);
    EXPECT_EQ(ui->_MoneyCountText->text, "15");
    EXPECT_FLOAT_EQ(record()._Money, 10);
}

// --- HUD ----------------------------------------------------------------------------------

TEST_F(UIManagerTest, TheCompletePanelFadesInTheMultiplierThenCountsUpTheTotal) {
    BuildHud(1);
    auto text = [&](const char* name) {
        host::SceneObject* o = Make(name, panel);
        return o->AddComponent<host::UIText>();
    };
    ui->_LevelNumberText = text("Title");
    ui->_MultiplierTxt = text("Multiplier");
    // The fade must have somewhere to start from; at full alpha the partial value checked below
    // would never appear.
    ui->_MultiplierTxt->SetAlpha(0);
    ui->_TotalEndScore = text("Total");
    ui->_LevelMoneyText = text("LevelMoney");
    player->_CurrentCount = 7;
    // Two rounding rules meet on this panel: the level money is rounded, 149.6 to "150", while the
    // total is truncated, 10.5 to "10".
    player->SetMoneyCollected(149.6f);
    ui->OnLevelCompleted(1.5f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(ui->_LevelNumberText->text, "Level 1\nCompleted");
    EXPECT_EQ(ui->_MultiplierTxt->text, "X 1.5");
    EXPECT_EQ(ui->_LevelMoneyText->text, "150");
    Seconds(0.1);
    EXPECT_GT(ui->_MultiplierTxt->alpha(), 0);
    EXPECT_LT(ui->_MultiplierTxt->alpha(), 1);
    EXPECT_EQ(ui->_TotalEndScore->text, "");  // the count waits for the fade
    Seconds(0.7);
    EXPECT_FLOAT_EQ(ui->_MultiplierTxt->alpha(), 1);
    // stoi throws on empty text, so this line also fails the test if the count has not begun once
    // the fade is over.
    const int midway = std::stoi(ui->_TotalEndScore->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 10);
    Seconds(0.6);
    EXPECT_EQ(ui->_TotalEndScore->text, "10");  // 7 x 1.5 = 10.5, truncated
}

// The parameters are the player's z, the finish line distance, the expected fill, and the marker's
// expected share of its travel.
class ProgressTest : public UIManagerTest,
                     public ::testing::WithParamInterface<std::tuple<float, float, float, float>> {
};

// The bar fills with z / finish line; no finish line is a full bar; past it the marker stops.
TEST_P(ProgressTest, TheBarAndItsMarkerFollowThePlayer) {
    const auto [z, finish, fill, markerShare] = GetParam();
    Build(3);
    host::SceneObject* bar = Make("LevelProgress");
    bar->AddComponent<host::RectTransform>();
    auto* image = bar->AddComponent<host::UIImage>();
    image->fillAmount = 0;
    ui->_LevelProgressImg = image;
    host::SceneObject* marker = Make("ProgressIndicator", bar);
    ui->_LevelProgressIndicator = marker->AddComponent<host::RectTransform>();
    ui->_ProgressIndicatorExtent = {-200, 200};
    Frames(1);
    ui->StartLevel();
    // Set after StartLevel, so the frames below use the case's own distance. Zero forward speed
    // keeps the player at the z given next.
    ui->_FinishLineDist = finish;
    player->_ForwardMaxSpeed = 0;
    player->transform().SetPosition({0, 0, z});
    Frames(3);
    EXPECT_NEAR(image->fillAmount, fill, 1e-4);
    // The marker travels from -200 to 200, so a share of 0.25 puts it at -200 + 400 x 0.25 = -100.
    EXPECT_NEAR(ui->_LevelProgressIndicator->anchoredPosition().x, -200 + 400 * markerShare, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressTest,
                         ::testing::Values(std::make_tuple(5.0f, 20.0f, 0.25f, 0.25f),
                                           std::make_tuple(5.0f, 0.0f, 1.0f, 1.0f),
                                           std::make_tuple(30.0f, 20.0f, 1.0f, 1.0f)));

// Builds a flash effect with two half-transparent edges, switched off at the start. The edges' own
// alpha of 0.6 is the peak the flash must reach. Edge stands for both of them and needs BuildFlash
// to have run, because front() requires a list that is not empty.
class FlashTest : public UIManagerTest {
  protected:
    void BuildFlash() {
        Build(3);
        host::SceneObject* effect = Make("WrongColorEffect");
        for (const char* side : {"Left", "Right"}) {
            host::SceneObject* edge = Make(side, effect);
            edge->AddComponent<host::UIImage>()->color = {1, 0, 0, 0.6f};
        }
        effect->SetActive(false);
        ui->_WrongColorEffect = &effect->node();
        Frames(1);
    }
    host::UIImage* Edge() const { return ui->FlashImages().front().get(); }
    bool On() const { return ui->_WrongColorEffect->object().activeSelf(); }
};

TEST_F(FlashTest, ASingleHitShowsOneFadeUpAndDown) {
    BuildFlash();
    ASSERT_EQ(ui->FlashImages().size(), 2u);
    EXPECT_FLOAT_EQ(ui->FlashPeakAlpha(), 0.6f);
    ui->OnWrongColorCollected();
    EXPECT_TRUE(On());
    float peak = 0;
    int rises = 0;
    float last = Edge()->alpha();
    bool wasRising = false;
    // The time limit ends the loop even if the flash never switches off, and the check after it
    // then fails.
    while (On() && host::Time::time() < 1) {
        // Steps of about 4 ms sample the short flash often enough for the highest sample to fall
        // within 0.02 of the true peak.
        Frames(1, 1.0 / 240);
        const float a = Edge()->alpha();
        const bool rising = a > last;
        // Counts only a change from not rising to rising: 0, 0.2, 0.4, 0.3 is one rise, while a
        // second pulse after that would make two.
        rises += rising && !wasRising ? 1 : 0;
        wasRising = rising;
        peak = std::max(peak, a);
        last = a;
    }
    EXPECT_FALSE(On());
    EXPECT_EQ(rises, 1);
    EXPECT_NEAR(peak, 0.6f, 0.02f);
    EXPECT_LT(last, 0.05f);  // it came back down before going off
}

TEST_F(FlashTest, AFurtherHitPushesTheEndWithoutRestartingTheFades) {
    BuildFlash();
    ui->OnWrongColorCollected();
    Frames(18, 1.0 / 240);  // 0.075 s: on the way down
    const float falling = Edge()->alpha();
    ui->OnWrongColorCollected();
    // No frame has passed since the second hit, so a different alpha here would mean that the hit
    // itself had reset the fade.
    EXPECT_FLOAT_EQ(Edge()->alpha(), falling);
    Frames(10, 1.0 / 240);  // 0.042 s after the second hit
    EXPECT_TRUE(On());
    Frames(4, 1.0 / 240);  // past 0.05 s after it
    EXPECT_FALSE(On());
}

// The panel's four states, each met by a hide and by a show request; every case runs until
// all slides and waits are over.
struct SlideCase {
    const char* from;
    bool hide;  // else a show request
    const char* to;
};

// Runs one start state and one request per case. State turns the enum into the names used in the
// cases, so a failure prints a readable word.
class UpgradePanelTest : public UIManagerTest, public ::testing::WithParamInterface<SlideCase> {
  protected:
    std::string State() const {
        switch (ui->IncrementPanel()) {
            case UIManager::PanelSlide::Shown:
                return "Shown";
            case UIManager::PanelSlide::Hiding:
                return "Hiding";
            case UIManager::PanelSlide::Hidden:
                return "Hidden";
            case UIManager::PanelSlide::Showing:
                return "Showing";
        }
        return "?";
    }
    // Reaches the start state through real requests and not by setting it. Hiding is caught 0.2 s
    // into the slide and Hidden after 0.6 s, so the slide must last longer than the first and no
    // longer than the second. Showing first goes all the way to Hidden, then stops 0.2 s after the
    // show wait has run out.
    void Reach(const std::string& state) {
        if (state == "Shown") return;
        ui->HideIncrementSystem();
        Seconds(state == "Hiding" ? 0.2 : 0.6);
        if (state != "Showing") return;
        ui->StartIncrementShow();
        Seconds(ui->_IncrementShowWait + 0.2);
    }
};

TEST_P(UpgradePanelTest, EachStateMeetsEachRequest) {
    const SlideCase c = GetParam();
    Build(3);
    host::SceneObject* panel = Make("IncrementalSystemUI");
    auto* slide = panel->AddComponent<host::RectTransform>();
    ui->_IncrementalSystemTransform = slide;
    ui->_IncrementShowPos = {0, -300, 0};
    ui->_IncrementHidePos = {0, -900, 0};
    // Places the panel where it belongs when shown, which matches the state it starts in.
    slide->SetAnchoredPosition({0, -300});
    record()._ExternalLevel = 2;
    Frames(1);
    Reach(c.from);
    // Stops the case if the timings in Reach no longer hit the intended state, as the result would
    // then describe another case.
    ASSERT_EQ(State(), c.from);
    if (c.hide)
        ui->HideIncrementSystem();
    else
        ui->StartIncrementShow();
    Seconds(ui->_IncrementShowWait + ui->_IncrementAnimTime + 0.2);
    EXPECT_EQ(State(), c.to);
    // The state alone could be right while the slide stopped short, so the final height is checked
    // as well.
    EXPECT_NEAR(slide->anchoredPosition().y, std::string(c.to) == "Hidden" ? -900 : -300, 1e-3);
}

// Four states times two requests make eight cases. The outcome follows the request alone: a hide
// ends in Hidden and a show in Shown, even when it interrupts the opposite slide.
INSTANTIATE_TEST_SUITE_P(
    States, UpgradePanelTest,
    ::testing::Values(SlideCase{"Shown", true, "Hidden"}, SlideCase{"Shown", false, "Shown"},
                      SlideCase{"Hiding", true, "Hidden"}, SlideCase{"Hiding", false, "Shown"},
                      SlideCase{"Hidden", true, "Hidden"}, SlideCase{"Hidden", false, "Shown"},
                      SlideCase{"Showing", true, "Hidden"}, SlideCase{"Showing", false, "Shown"}));

TEST_F(UIManagerTest, TheTapTutorialCompletesOnceAndTheFeedbackReplays) {
    Build(3);
    host::SceneObject* hint = Make("TapTutorial");
    ui->_TapTutorial = hint;
    Frames(1);
    EXPECT_TRUE(ui->TapTutorialActive());
    ui->CompleteTapTutorial();
    EXPECT_FALSE(ui->TapTutorialActive());
    EXPECT_TRUE(ui->TapTutorialComplete());
    // Switched on again by hand, so a second completion that still acted would be seen turning the
    // hint off.
    hint->SetActive(true);
    ui->CompleteTapTutorial();  // stored: nothing more happens
    EXPECT_TRUE(ui->TapTutorialActive());

    host::SceneObject* holder = Make("AllyCollectFeedback");
    host::SceneObject* text = Make("Text", holder);
    ui->_AllyCollectFeedback = text->AddComponent<host::UIText>();
    auto* replays = holder->AddComponent<testing_support::Recorder>();
    // Empties the journal, so that only the entries caused by the feedback call are compared.
    TakeJournal();
    ui->AllyCollectFeedback("+5");
    EXPECT_EQ(ui->_AllyCollectFeedback->text, "+5");
    // The replay works by switching the text's parent off and on again, in that order, which
    // restarts whatever runs when the parent is enabled.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"AllyCollectFeedback.R:OnDisable",
                                                       "AllyCollectFeedback.R:OnEnable"}));
    (void)replays;

    ui->TurnOffAfterTime(hint);
    // The checks at 0.9 s and 1.1 s bracket a delay of about one second.
    Seconds(0.9);
    EXPECT_TRUE(hint->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
