#include "host/platform/ad_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::AdService;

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
