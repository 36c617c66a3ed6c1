#include "ads/max_sdk_ad_manager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads/ads_types.h"
#include "backend/headless/simulated_ad_service.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/engine_fixture.h"

namespace {

using headless::AdUnitKind;
using headless::SimulatedAdService;
using Outcome = SimulatedAdService::Outcome;

constexpr double kStep = 0.25;  // exact in binary, so times add up without drift

Outcome Fill(Outcome::Show show = Outcome::Show::Reward) {
    Outcome o;
    o.loadDelay = 0;
    o.show = show;
    o.closeDelay = 1;
    return o;
}

Outcome NoFill() {
    Outcome o;
    o.load = Outcome::Load::NoFill;
    o.loadDelay = 0;
    return o;
}

// Counts how often each action of a show request ran.
struct Calls {
    int complete = 0;
    int fail = 0;
    MaxSDKAdManager::AdAction OnComplete() {
        return [this] { ++complete; };
    }
    MaxSDKAdManager::AdAction OnFail() {
        return [this] { ++fail; };
    }
};

class MaxSDKAdManagerTest : public testing_support::EngineTest {
  protected:
    MaxSDKAdManagerTest() {
        RegisterAdsTypes();
        ads.SetInitializeDelay(0);
        ads.SetDefaultOutcome(AdUnitKind::Rewarded, Fill());
        ads.SetDefaultOutcome(AdUnitKind::Interstitial, Fill());
        host::AdService::SetCurrent(&ads);
    }
    ~MaxSDKAdManagerTest() override { host::AdService::SetCurrent(nullptr); }

    // A manager configured as scene data would configure it, then activated (Awake, OnEnable).
    MaxSDKAdManager& MakeManager() {
        host::SceneObject* object = Make("Ads");
        object->SetActive(false);
        auto* m = object->AddComponent<MaxSDKAdManager>();
        m->SDK_Key = "sdk-key-secret";
        m->USER_ID = "user-42";
        m->_RewardedAdsUnitID = "rw-unit";
        m->_InterstitialAdsUnitID = "is-unit";
        m->_BannerAdsUnitID = "bn-unit";
        object->SetActive(true);
        return *m;
    }
    // A manager whose SDK has initialised and both adverts are loaded.
    MaxSDKAdManager& MakeReadyManager() {
        MaxSDKAdManager& m = MakeManager();
        Run(3 * kStep);
        EXPECT_TRUE(ads.IsRewardedAdReady("rw-unit"));
        EXPECT_TRUE(ads.IsInterstitialReady("is-unit"));
        return m;
    }

    void Run(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5), kStep); }

    // Real times at which the game asked for a load of `kind`.
    std::vector<double> LoadTimes(const std::string& kind) const {
        std::vector<double> times;
        for (const auto& r : ads.requests())
            if (r.kind == kind && r.what == "load") times.push_back(r.realTime);
        return times;
    }
    static std::vector<double> Gaps(const std::vector<double>& times) {
        std::vector<double> gaps;
        for (size_t i = 1; i < times.size(); ++i)
            gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }

    SimulatedAdService ads;
};

TEST_F(MaxSDKAdManagerTest, StartsTheSdkThenSetsUpEachKindOnTheInitialisedCallback) {
    host::TraceCapture trace;
    host::LogCapture log;
    MakeManager();

    std::vector<std::string> atCreation;
    for (const auto& r : ads.requests())
        atCreation.push_back(r.kind + ":" + r.what);
    EXPECT_EQ(atCreation,
              (std::vector<std::string>{"sdk:set_sdk_key", "sdk:set_user_id", "sdk:init"}));
    EXPECT_EQ(ads.sdkKey(), "sdk-key-secret");
    EXPECT_EQ(ads.userId(), "user-42");

    Frames(1, kStep);  // the initialised callback
    std::vector<std::string> setUp;
    for (size_t i = 3; i < ads.requests().size(); ++i) {
        const auto& r = ads.requests()[i];
        setUp.push_back(r.kind + ":" + r.what + ":" + r.unit);
    }
    EXPECT_EQ(setUp,
              (std::vector<std::string>{"rewarded:load:rw-unit", "interstitial:load:is-unit",
                                        "banner:create:bn-unit", "banner:background:bn-unit"}));
    EXPECT_EQ(ads.bannerBackground(), util::Color(1, 1, 1, 1));

    // Neither the key nor the user id reaches the log or the trace.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("sdk-key-secret"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("user-42"), std::string::npos) << line.text;
    }
    for (const auto& ev : trace.events()) {
        EXPECT_EQ(ev.dump().find("sdk-key-secret"), std::string::npos) << ev.dump();
        EXPECT_EQ(ev.dump().find("user-42"), std::string::npos) << ev.dump();
    }
}

TEST_F(MaxSDKAdManagerTest, DeactivatedManagerHearsNoCallbacks) {
    MaxSDKAdManager& before = MakeManager();
    before.gameObject().SetActive(false);  // before the initialised callback
    Run(2);
    EXPECT_EQ(ads.Count("rewarded", "load"), 0);
    EXPECT_EQ(ads.Count("banner", "create"), 0);

    MaxSDKAdManager& after = MakeReadyManager();
    Calls calls;
    after.ShowRewardedAd(calls.OnComplete(), calls.OnFail());
    after.gameObject().SetActive(false);  // while the advert plays
    Run(2);
    EXPECT_EQ(calls.complete, 0);
    EXPECT_EQ(ads.Count("rewarded", "load"), 1);  // no reload after hidden
}

TEST_F(MaxSDKAdManagerTest, FailedLoadsRetryAfterDoublingDelaysUpTo64Seconds) {
    host::TraceCapture trace;
    for (int i = 0; i < 8; ++i)
        ads.Script(AdUnitKind::Rewarded, NoFill());
    MaxSDKAdManager& m = MakeManager();
    Run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 + 9 * kStep);  // up to the ninth load

    // Each gap is the delay plus the frame in which the failure was delivered.
    const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64, 64};
    std::vector<double> delays;
    for (double gap : Gaps(LoadTimes("rewarded")))
        delays.push_back(gap - kStep);
    EXPECT_EQ(delays, expected);
    EXPECT_EQ(m.RewardedRetryAttempt(), 8);
    EXPECT_EQ(ads.ScriptedLeft(AdUnitKind::Rewarded), 0);

    std::vector<double> traced;
    for (const auto& ev : trace.Named("ad"))
        if (ev["what"] == "retry" && ev["kind"] == "rewarded") traced.push_back(ev["delay"]);
    EXPECT_EQ(traced, expected);

    // The eighth failure's retry filled the advert: the counter starts over.
    Run(kStep);
    EXPECT_EQ(m.RewardedRetryAttempt(), 0);
    EXPECT_TRUE(ads.IsRewardedAdReady("rw-unit"));
}

TEST(MaxSDKAdManagerRetryDelay, DoublesFromTwoSecondsUpTo64) {
    const std::vector<std::pair<int, float>> cases{{1, 2},  {2, 4},  {3, 8},  {4, 16},
                                                   {5, 32}, {6, 64}, {7, 64}, {1000, 64}};
    for (const auto& [attempt, delay] : cases)
        EXPECT_EQ(MaxSDKAdManager::RetryDelay(attempt), delay) << "attempt " << attempt;
}

TEST_F(MaxSDKAdManagerTest, InterstitialRetriesAreHeldByAStoppedClockAndResetByAFill) {
    ads.Script(AdUnitKind::Interstitial, NoFill());
    ads.Script(AdUnitKind::Interstitial, NoFill());
    MaxSDKAdManager& m = MakeManager();
    Run(2 * kStep);
    ASSERT_EQ(m.InterstitialRetryAttempt(), 1);

    engine.clock().SetTimeScale(0);
    Run(500);  // real time runs on; the 2-second retry waits for game time
    EXPECT_EQ(ads.Count("interstitial", "load"), 1);
    engine.clock().SetTimeScale(1);
    Run(2 + kStep);
    EXPECT_EQ(ads.Count("interstitial", "load"), 2);
    Run(kStep);
    EXPECT_EQ(m.InterstitialRetryAttempt(), 2);

    Run(4 + 2 * kStep);  // the third load fills
    EXPECT_EQ(m.InterstitialRetryAttempt(), 0);
    EXPECT_TRUE(ads.IsInterstitialReady("is-unit"));

    // After the reset, a new failure waits 2 seconds again, not 8.
    ads.Script(AdUnitKind::Interstitial, NoFill());
    m.ShowInterstitialAD(nullptr, nullptr);
    Run(1 + 3 * kStep);  // displayed, hidden, reloaded, failed
    const double failedReload = LoadTimes("interstitial").back();
    Run(2 + 2 * kStep);
    EXPECT_EQ(LoadTimes("interstitial").back() - failedReload, 2 + kStep);
    EXPECT_EQ(m.InterstitialRetryAttempt(), 0);  // that retry filled
}

struct RewardedCase {
    const char* name;
    Outcome outcome;
    int complete;
    int fail;
    bool logsWatched;
};

void PrintTo(const RewardedCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardedShowTest : public MaxSDKAdManagerTest,
                         public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedShowTest, RunsTheStoredActionsAsTheSdkReports) {
    const RewardedCase& c = GetParam();
    ads.Script(AdUnitKind::Rewarded, Fill());  // the first advert, loaded at set-up
    ads.Script(AdUnitKind::Rewarded, c.outcome);
    MaxSDKAdManager& m = MakeReadyManager();
    // The advert under test replaces the first one: show that one to the end, then reload.
    m.ShowRewardedAd(nullptr, nullptr);
    Run(2);
    ASSERT_TRUE(ads.IsRewardedAdReady("rw-unit"));

    host::LogCapture log;
    Calls calls;
    const int loadsBefore = ads.Count("rewarded", "load");
    m.ShowRewardedAd(calls.OnComplete(), calls.OnFail());
    // Nothing runs inside the request: every answer comes from a later frame.
    EXPECT_EQ(calls.complete + calls.fail, 0);

    Run(3);
    EXPECT_EQ(calls.complete, c.complete);
    EXPECT_EQ(calls.fail, c.fail);
    EXPECT_EQ(log.Contains("Rewarded Ad Watched"), c.logsWatched);
    // Hidden and display failure both ask for the next advert at once.
    EXPECT_EQ(ads.Count("rewarded", "load"), loadsBefore + 1);
}

Outcome RewardAfterHidden() {
    Outcome o = Fill();
    o.rewardAfterHidden = true;
    o.clicked = true;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedShowTest,
    ::testing::Values(RewardedCase{"Reward", Fill(), 1, 0, true},
                      RewardedCase{"RewardAfterHidden", RewardAfterHidden(), 1, 0, true},
                      RewardedCase{"EarlyClose", Fill(Outcome::Show::EarlyClose), 0, 0, false},
                      RewardedCase{"DisplayFail", Fill(Outcome::Show::DisplayFail), 0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaxSDKAdManagerTest, RewardedShowWithNothingReadyFailsAtOnceAndLoads) {
    ads.SetDefaultOutcome(AdUnitKind::Rewarded, NoFill());
    MaxSDKAdManager& m = MakeManager();
    Run(2 * kStep);
    ASSERT_FALSE(ads.IsRewardedAdReady("rw-unit"));

    host::TraceCapture trace;
    int loadsBefore = ads.Count("rewarded", "load");
    Calls calls;
    m.ShowRewardedAd(calls.OnComplete(), calls.OnFail());
    EXPECT_EQ(calls.fail, 1);  // inside the call
    EXPECT_EQ(calls.complete, 0);
    EXPECT_EQ(ads.Count("rewarded", "load"), loadsBefore + 1);
    EXPECT_EQ(ads.Count("rewarded", "show"), 0);
    const auto events = trace.Named("ad");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["what"], "not_ready");  // the SDK never hears of this request

    // Without a failure action: nothing visible, but a load all the same.
    loadsBefore = ads.Count("rewarded", "load");
    m.ShowRewardedAd(calls.OnComplete(), nullptr);
    EXPECT_EQ(calls.fail, 1);
    EXPECT_EQ(ads.Count("rewarded", "load"), loadsBefore + 1);
    Run(1);
    EXPECT_EQ(calls.fail + calls.complete, 1);
}

TEST_F(MaxSDKAdManagerTest, InterstitialShowsRunThePlayedActionOnlyWhenDisplayed) {
    ads.Script(AdUnitKind::Interstitial, Fill());
    ads.Script(AdUnitKind::Interstitial, Fill(Outcome::Show::DisplayFail));
    ads.Script(AdUnitKind::Interstitial, Fill());
    MaxSDKAdManager& m = MakeReadyManager();

    Calls calls;
    m.ShowInterstitialAD(calls.OnComplete(), calls.OnFail());
    EXPECT_EQ(calls.complete, 0);  // displayed comes on a later frame
    Run(2);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(calls.fail, 0);
    EXPECT_EQ(ads.Count("interstitial", "load"), 2);  // reloaded after hidden

    // A display failure runs neither action and reloads.
    m.ShowInterstitialAD(calls.OnComplete(), calls.OnFail());
    Run(1);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(calls.fail, 0);
    EXPECT_EQ(ads.Count("interstitial", "load"), 3);

    // As the HUD asks: with no actions at all.
    ASSERT_TRUE(ads.IsInterstitialReady("is-unit"));
    m.ShowInterstitialAD(nullptr, nullptr);
    Run(2);
    EXPECT_EQ(ads.Count("interstitial", "show"), 3);
    EXPECT_EQ(ads.Count("interstitial", "load"), 4);
}

TEST_F(MaxSDKAdManagerTest, InterstitialWithNothingReadyLoadsThenFailsAtOnce) {
    ads.SetDefaultOutcome(AdUnitKind::Interstitial, NoFill());
    MaxSDKAdManager& m = MakeManager();
    Run(2 * kStep);

    const int loadsBefore = ads.Count("interstitial", "load");
    int loadsSeenByAction = -1;
    m.ShowInterstitialAD(nullptr, [&] { loadsSeenByAction = ads.Count("interstitial", "load"); });
    EXPECT_EQ(loadsSeenByAction, loadsBefore + 1);
    EXPECT_EQ(ads.Count("interstitial", "show"), 0);

    m.ShowInterstitialAD(nullptr, nullptr);  // no actions: only the load
    EXPECT_EQ(ads.Count("interstitial", "load"), loadsBefore + 2);
}

TEST_F(MaxSDKAdManagerTest, ALaterRequestReplacesTheStoredActions) {
    MaxSDKAdManager& m = MakeReadyManager();
    Calls first;
    Calls second;
    m.ShowRewardedAd(first.OnComplete(), first.OnFail());
    m.ShowRewardedAd(second.OnComplete(), second.OnFail());  // the first is playing: not ready
    EXPECT_EQ(second.fail, 1);
    Run(3);
    EXPECT_EQ(first.complete + first.fail, 0);
    EXPECT_EQ(second.complete, 1);  // the playing advert's reward runs the latest action
}

TEST_F(MaxSDKAdManagerTest, AnActionMayMakeANewRequestWhileItRuns) {
    MaxSDKAdManager& m = MakeReadyManager();
    int rewards = 0;
    std::string seen;
    // The capture lives in the stored action that the new request replaces mid-run.
    const std::string label(64, 'x');
    m.ShowRewardedAd(
        [&, label] {
            ++rewards;
            m.ShowRewardedAd([&] { ++rewards; }, nullptr);
            seen = label;
        },
        nullptr);
    Run(3);
    EXPECT_EQ(seen, label);
    EXPECT_EQ(rewards, 1);  // the second request found nothing ready (the first was closing)
    Run(3);
    m.ShowRewardedAd([&] { ++rewards; }, nullptr);
    Run(3);
    EXPECT_EQ(rewards, 2);
}

TEST_F(MaxSDKAdManagerTest, ARepeatedSetUpListensOnce) {
    MaxSDKAdManager& m = MakeReadyManager();
    m.InitializeRewardedAds();  // scene data may call it by name
    Calls calls;
    m.ShowRewardedAd(calls.OnComplete(), calls.OnFail());
    Run(3);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(MaxSDKAdManagerTest, AFailureActionMayDestroyTheManager) {
    ads.SetDefaultOutcome(AdUnitKind::Rewarded, NoFill());
    MaxSDKAdManager& m = MakeManager();
    Run(2 * kStep);
    const host::Ref<MaxSDKAdManager> ref(&m);
    host::SceneObject& object = m.gameObject();
    m.ShowRewardedAd(nullptr, [&] { scene().DestroyImmediate(object); });
    EXPECT_FALSE(ref);
    Run(100);  // pending retries and SDK answers find no manager
}

}  // namespace
