#include "host/platform/ad_service.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/core/engine.h"

namespace {

using host::AdService;

// Stands for the frame's input and clicks: a FrameStart service made before the advert service is
// reached, noting each frame start and, once, asking the SDK for something as a tap would.
class TapAtFrameStart final : public host::EngineService {
  public:
    explicit TapAtFrameStart(host::Engine&) {}
    void OnPhase(host::FramePhase phase) override {
        if (phase != host::FramePhase::FrameStart) return;
        log.push_back("frame start");
        if (std::exchange(tapPending, false)) AdService::Current().Initialize();
    }

    std::vector<std::string> log;
    bool tapPending = false;
};

// The stand-in used while no backend is installed.
TEST(AdService, WithoutABackendTheSdkInitialisesButNothingEverFills) {
    AdService& ads = AdService::Current();
    std::vector<std::string> got;
    const auto init = ads.AddInitializedListener([&] { got.push_back("initialized"); });
    host::RewardedAdListener rewarded;
    rewarded.onLoadFailed = [&](const std::string& unit, const host::AdErrorInfo&) {
        got.push_back("load_failed " + unit);
    };
    rewarded.onDisplayFailed = [&](const std::string& unit, const host::AdErrorInfo&,
                                   const host::AdInfo&) {
        got.push_back("display_failed " + unit);
    };
    const auto listener = ads.AddRewardedListener(rewarded);

    ads.Initialize();
    ads.LoadRewardedAd("r");
    ads.ShowRewardedAd("r");
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(ads.IsRewardedAdReady("r"));
    ads.Update(0);
    EXPECT_EQ(got, (std::vector<std::string>{"initialized", "load_failed r", "display_failed r"}));

    ads.RemoveListener(init);
    ads.RemoveListener(listener);
    ads.Initialize();
    ads.Update(1);
    EXPECT_EQ(got.size(), 3u);
}

// The running engine delivers the callbacks once reached, in every frame, before the frame's input
// and clicks: an answer to a tap comes in the next frame, never in the tap's own.
TEST(AdService, TheRunningEngineDeliversCallbacksBeforeTheFramesInput) {
    host::Engine engine;
    TapAtFrameStart& tap = engine.Service<TapAtFrameStart>();
    AdService& ads = AdService::Current();
    const auto listener = ads.AddInitializedListener([&] { tap.log.push_back("initialized"); });

    ads.Initialize();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(tap.log, (std::vector<std::string>{"initialized", "frame start"}));

    tap.log.clear();
    tap.tapPending = true;
    engine.Frame(1.0 / 60);
    EXPECT_EQ(tap.log, std::vector<std::string>{"frame start"});
    engine.Frame(1.0 / 60);
    EXPECT_EQ(tap.log, (std::vector<std::string>{"frame start", "initialized", "frame start"}));
    ads.RemoveListener(listener);
}

// An engine made after the first one went away delivers as soon as the service is reached in it.
TEST(AdService, EachEngineThatReachesTheServiceDeliversItsCallbacks) {
    for (int run = 0; run < 2; ++run) {
        host::Engine engine;
        int initialized = 0;
        const auto listener = AdService::Current().AddInitializedListener([&] { ++initialized; });
        AdService::Current().Initialize();
        engine.Frame(1.0 / 60);
        EXPECT_EQ(initialized, 1) << "engine " << run;
        AdService::Current().RemoveListener(listener);
    }
}

TEST(AdService, AListenerRemovedDuringACallbackIsNotCalledAfterwards) {
    AdService& ads = AdService::Current();
    std::vector<std::string> got;
    AdService::ListenerId second = 0;
    AdService::ListenerId late = 0;
    const auto first = ads.AddInitializedListener([&] {
        got.push_back("first");
        ads.RemoveListener(second);
        // Added during the walk: waits for the next notification.
        late = ads.AddInitializedListener([&] { got.push_back("late"); });
    });
    second = ads.AddInitializedListener([&] { got.push_back("second"); });

    ads.Initialize();
    ads.Update(0);
    EXPECT_EQ(got, std::vector<std::string>{"first"});
    ads.RemoveListener(first);
    ads.Initialize();
    ads.Update(0);
    EXPECT_EQ(got, (std::vector<std::string>{"first", "late"}));
    ads.RemoveListener(late);
}

TEST(AdService, AListenerMayRemoveItselfFromItsOwnCallback) {
    AdService& ads = AdService::Current();
    int calls = 0;
    AdService::ListenerId self = 0;
    host::InterstitialAdListener listener;
    listener.onLoadFailed = [&](const std::string& unit, const host::AdErrorInfo& e) {
        ++calls;
        ads.RemoveListener(self);
        // The callback's own captures stay usable after the removal.
        EXPECT_EQ(unit, "i");
        EXPECT_EQ(e.code, -1);
    };
    self = ads.AddInterstitialListener(listener);
    ads.LoadInterstitial("i");
    ads.LoadInterstitial("i");
    ads.Update(0);
    EXPECT_EQ(calls, 1);
}

}  // namespace
