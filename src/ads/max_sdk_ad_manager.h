// The game's one contact with the ad mediation SDK: it starts the SDK, keeps one rewarded and one
// interstitial advert loaded (retrying failed loads after a growing delay), creates the banner,
// and offers the two show requests, each carrying the caller's actions for success and failure.
#pragma once

#include <functional>
#include <string>

#include "host/core/component.h"
#include "host/platform/ad_service.h"

namespace host {
template <class T>
class TypeBuilder;
}

// Life of one manager (one per scene; a scene load makes a new one with empty state):
// - Awake: any of the five texts below left empty is taken from AdBuildSettings; then the SDK key
//   and user id go to the SDK and the SDK is asked to initialise.
// - OnEnable: listens for the initialised callback. It arrives on a later frame and runs
//   InitializeRewardedAds, InitializeInterstitialAds and InitializeBannerAds, in that order.
// - OnDisable: stops listening to the initialised callback and every advert callback.
//
// Every SDK callback arrives on the main loop from the SDK's Update, never inside a request made
// here, so the caller's actions never run inside the SDK call that led to them. The one exception
// is a show request with nothing loaded, which fails at once (see the two Show operations).
class MaxSDKAdManager : public host::Component {
  public:
    // A parameterless callback; an empty one stands for "none".
    using AdAction = std::function<void()>;

    // ---- tuning: build data ----
    // Scene data may set them; left empty (the default) they come from the build.
    // The key and the user id are handed to the SDK and never logged or traced.
    std::string SDK_Key;
    std::string USER_ID;
    std::string _RewardedAdsUnitID;
    std::string _InterstitialAdsUnitID;
    std::string _BannerAdsUnitID;

    // The longest retry delay is 2^kMaxRetryExponent seconds.
    static constexpr int kMaxRetryExponent = 6;
    // Seconds of game time before the load after the n-th failed load in a row:
    // 2^min(6, n), i.e. 2, 4, 8, 16, 32, 64, 64, ... (1 for n <= 0).
    static float RetryDelay(int attempt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Stores `act` and `failedAct`, then shows the rewarded advert if the SDK has one ready.
    // `act` runs when the SDK reports the reward (before or after the advert closes); `failedAct`
    // runs later if the advert fails to display. With nothing ready, `failedAct` runs at once,
    // inside this call, and a load is asked for. An advert closed early runs neither.
    void ShowRewardedAd(AdAction act, AdAction failedAct);
    // Stores `showAct` and `failAct`, then shows the interstitial if the SDK has one ready.
    // `showAct` runs when it is displayed. With nothing ready a load is asked for, then `failAct`
    // runs at once, inside this call. A display failure runs neither (a new load starts).
    void ShowInterstitialAD(AdAction showAct, AdAction failAct);

    // Set-up per kind, run by the initialised callback: listen to the kind's callbacks (a repeated
    // set-up replaces the earlier listener, so no callback ever arrives twice), then load.
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    // Creates the banner at the bottom centre with an opaque white background. Whether it shows
    // is the SDK's call; the game never shows or hides it.
    void InitializeBannerAds();

    // Ask the SDK to load; also scheduled by name ("LoadRewardedAd", "LoadInterstitial") as the
    // retries after a failed load.
    void LoadRewardedAd();
    void LoadInterstitial();

    // Failed loads of the kind since its last successful one (0 at creation).
    int RewardedRetryAttempt() const { return rewardedRetryAttempt; }
    int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }

    static void Describe(host::TypeBuilder<MaxSDKAdManager>& t);

  private:
    void OnInitialized();
    void OnRewardedAdLoadFailed();
    void OnRewardedAdDisplayFailed();
    void OnRewardedAdHidden();
    void OnRewardedAdReceivedReward();
    void OnInterstitialLoadFailed();
    void OnInterstitialDisplayed();
    void OnInterstitialDisplayFailed();
    void OnInterstitialHidden();
    // The SDK listeners are added to; remembered so removals reach the same one.
    host::AdService& Listened();
    // Removes the listener in `slot` (if any) and empties the slot.
    void StopListening(host::AdService::ListenerId& slot);
    void StopListeningToAll();

    // ---- state ----
    // Failed loads of the kind since its last successful one (0 at creation).
    int rewardedRetryAttempt = 0;
    int interstitialRetryAttempt = 0;

    // The actions of the latest show request of each kind. Each request replaces them (none
    // included); they are never cleared, so a late callback of an earlier advert runs the latest
    // request's action.
    AdAction _AdCompleteAction;  // the rewarded advert paid its reward
    AdAction _AdFailAction;      // a rewarded advert could not be shown
    AdAction _ISAdPlayedEvent;   // an interstitial was displayed
    AdAction _ISAdFailedEvent;   // an interstitial was not ready at the request

    // The SDK the listeners below were added to; removals go to it only while it is installed.
    host::AdService* listenedService = nullptr;
    host::AdService::ListenerId initializedListener = 0;  // 0: none
    host::AdService::ListenerId rewardedListener = 0;
    host::AdService::ListenerId interstitialListener = 0;
    host::AdService::ListenerId bannerListener = 0;
};
