/*
 * Drives rewarded, interstitial and banner ads through the current ad service. Awake completes the
 * settings and starts the SDK, OnEnable listens for its initialization, and OnInitialized then
 * sets up each kind of ad. A show request stores the caller's two actions, then shows a ready ad
 * or runs the fail action and loads another; SDK callbacks run stored actions later. Failed loads
 * are retried by operation name after a growing delay. Callbacks reach the manager through a Ref,
 * and the listener ids belong to the service recorded in listenedService.
 */
#include "ads/max_sdk_ad_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/ad_build_settings.h"
#include "host/core/log.h"
#include "host/core/registry.h"
#include "host/core/trace.h"

namespace {

using Self = host::Ref<MaxSDKAdManager>;

constexpr const char* kRewarded = "rewarded";
constexpr const char* kInterstitial = "interstitial";

// A field that already holds text keeps it; the build's value only fills a gap.
void FillIfEmpty(std::string& field, const std::string& fallback) {
    if (field.empty()) field = fallback;
}

void TraceAd(const char* kind, const char* what, const std::string& unit,
             nlohmann::ordered_json extra = nlohmann::ordered_json::object()) {
    // ordered_json keeps insertion order, so a record reads kind, what, unit (left out when empty)
    // and then the extras, such as attempt and delay for a retry.
    nlohmann::ordered_json fields{{"kind", kind}, {"what", what}};
    if (!unit.empty()) fields["unit"] = unit;
    for (auto& [key, value] : extra.items())
        fields[key] = std::move(value);
    host::Trace::Current().Emit("ad", std::move(fields));
}

// Runs a copy: the action may make a new show request, which replaces the stored one while it
// is still running.
void Run(const MaxSDKAdManager::AdAction& action, const char* kind, const char* which,
         const std::string& unit) {
    if (!action) return;
    // Traced before the call, so this record precedes whatever the action itself traces.
    TraceAd(kind, "action", unit, {{"action", which}});
    const MaxSDKAdManager::AdAction copy = action;
    // Nothing after this call may use action or unit: both can be members of a manager that the
    // action destroys.
    copy();
}

// Wraps a manager call for the SDK: a listener outliving its manager calls nothing.
template <class... Args>
std::function<void(const Args&...)> Call(Self self, void (MaxSDKAdManager::*method)()) {
    // The Ref is resolved when the SDK calls, not when the listener is made. The SDK's arguments
    // are dropped, since the handlers work from the manager's own unit ids.
    return [self, method](const Args&...) {
        if (MaxSDKAdManager* manager = self.get()) (manager->*method)();
    };
}

}  // namespace

// Doubles with each attempt: 1 gives 2, 2 gives 4, 3 gives 8. The clamp turns negative attempts
// into a delay of 1 and stops the growth at kMaxRetryExponent, however long the failures go on.
float MaxSDKAdManager::RetryDelay(int attempt) {
    return std::ldexp(1.0f, std::clamp(attempt, 0, kMaxRetryExponent));
}

void MaxSDKAdManager::Awake() {
    const AdBuildSettings& build = AdBuildSettings::Get();
    FillIfEmpty(SDK_Key, build.sdkKey);
    FillIfEmpty(USER_ID, build.userId);
    FillIfEmpty(_RewardedAdsUnitID, build.rewardedUnitId);
    FillIfEmpty(_InterstitialAdsUnitID, build.interstitialUnitId);
    FillIfEmpty(_BannerAdsUnitID, build.bannerUnitId);
    // Says only that the key is missing, never what it is.
    if (SDK_Key.empty()) host::Log::Info("MaxSDKAdManager: this build has no ad SDK key");

    host::AdService& sdk = host::AdService::Current();
    // The key and user id are set before Initialize so that it starts with them. An empty key is
    // logged but does not stop the start.
    sdk.SetSdkKey(SDK_Key);
    sdk.SetUserId(USER_ID);
    sdk.Initialize();
}

void MaxSDKAdManager::OnEnable() {
    // Dropping any earlier listener first keeps a second enable from handling initialization
    // twice.
    StopListening(initializedListener);
    initializedListener = Listened().AddInitializedListener([self = Self(this)] {
        if (MaxSDKAdManager* manager = self.get()) manager->OnInitialized();
    });
}

void MaxSDKAdManager::OnDisable() {
    StopListeningToAll();
}

// A repeated initialization event is harmless to the listeners, because each step below removes
// its old one before adding another.
void MaxSDKAdManager::OnInitialized() {
    InitializeRewardedAds();
    InitializeInterstitialAds();
    InitializeBannerAds();
}

void MaxSDKAdManager::InitializeRewardedAds() {
    const Self self(this);
    host::RewardedAdListener l;
    // Displayed, clicked and revenue paid change nothing here.
    l.onLoaded = [self](const std::string&, const host::AdInfo&) {
        // After a successful load the next failure counts as attempt 1 again and waits 2, whatever
        // the delay had grown to.
        if (MaxSDKAdManager* manager = self.get()) manager->rewardedRetryAttempt = 0;
    };
    l.onLoadFailed =
        Call<std::string, host::AdErrorInfo>(self, &MaxSDKAdManager::OnRewardedAdLoadFailed);
    l.onDisplayFailed = Call<std::string, host::AdErrorInfo, host::AdInfo>(
        self, &MaxSDKAdManager::OnRewardedAdDisplayFailed);
    l.onHidden = Call<std::string, host::AdInfo>(self, &MaxSDKAdManager::OnRewardedAdHidden);
    l.onReceivedReward = Call<std::string, host::AdReward, host::AdInfo>(
        self, &MaxSDKAdManager::OnRewardedAdReceivedReward);
    // The old id must be released before the slot is overwritten; otherwise that listener could no
    // longer be removed and each event would be handled twice.
    StopListening(rewardedListener);
    rewardedListener = Listened().AddRewardedListener(std::move(l));
    // Loading starts only once the listener is in place, so the outcome of this first load is
    // heard.
    LoadRewardedAd();
}

void MaxSDKAdManager::InitializeInterstitialAds() {
    const Self self(this);
    host::InterstitialAdListener l;
    // Clicked changes nothing here.
    l.onLoaded = [self](const std::string&, const host::AdInfo&) {
        if (MaxSDKAdManager* manager = self.get()) manager->interstitialRetryAttempt = 0;
    };
    l.onLoadFailed =
        Call<std::string, host::AdErrorInfo>(self, &MaxSDKAdManager::OnInterstitialLoadFailed);
    // The show action runs when the ad appears, not when it closes; onHidden only loads the next
    // ad.
    l.onDisplayed =
        Call<std::string, host::AdInfo>(self, &MaxSDKAdManager::OnInterstitialDisplayed);
    l.onDisplayFailed = Call<std::string, host::AdErrorInfo, host::AdInfo>(
        self, &MaxSDKAdManager::OnInterstitialDisplayFailed);
    l.onHidden = Call<std::string, host::AdInfo>(self, &MaxSDKAdManager::OnInterstitialHidden);
    StopListening(interstitialListener);
    interstitialListener = Listened().AddInterstitialListener(std::move(l));
    LoadInterstitial();
}

void MaxSDKAdManager::InitializeBannerAds() {
    host::AdService& sdk = Listened();
    sdk.CreateBanner(_BannerAdsUnitID, host::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(_BannerAdsUnitID, util::Color(1, 1, 1, 1));
    // None of the six banner callbacks has an effect; the listener is held so that the banner is
    // listened to (and let go) like the other kinds.
    StopListening(bannerListener);
    bannerListener = sdk.AddBannerListener(host::BannerAdListener{});
}

void MaxSDKAdManager::LoadRewardedAd() {
    host::AdService::Current().LoadRewardedAd(_RewardedAdsUnitID);
}

void MaxSDKAdManager::LoadInterstitial() {
    host::AdService::Current().LoadInterstitial(_InterstitialAdsUnitID);
}

// Both actions replace those of the previous request. With an ad ready, the outcome comes later: a
// reward runs act, a display failure runs failedAct, and closing without a reward runs neither.
void MaxSDKAdManager::ShowRewardedAd(AdAction act, AdAction failedAct) {
    _AdCompleteAction = std::move(act);
    _AdFailAction = std::move(failedAct);
    host::AdService& sdk = host::AdService::Current();
    if (sdk.IsRewardedAdReady(_RewardedAdsUnitID)) {
        sdk.ShowRewardedAd(_RewardedAdsUnitID);
        return;
    }
    TraceAd(kRewarded, "not_ready", _RewardedAdsUnitID);
    // Taken before the action runs, because this cannot be checked once the manager is gone.
    const Self self(this);
    Run(_AdFailAction, kRewarded, "fail", _RewardedAdsUnitID);
    if (!self) return;  // the action destroyed this manager; the next one loads afresh
    LoadRewardedAd();
}

void MaxSDKAdManager::ShowInterstitialAD(AdAction showAct, AdAction failAct) {
    _ISAdPlayedEvent = std::move(showAct);
    _ISAdFailedEvent = std::move(failAct);
    host::AdService& sdk = host::AdService::Current();
    if (sdk.IsInterstitialReady(_InterstitialAdsUnitID)) {
        sdk.ShowInterstitial(_InterstitialAdsUnitID);
        return;
    }
    TraceAd(kInterstitial, "not_ready", _InterstitialAdsUnitID);
    // Loading comes before the fail action, so nothing touches this manager after the action and
    // no Ref check is needed.
    LoadInterstitial();
    Run(_ISAdFailedEvent, kInterstitial, "fail", _InterstitialAdsUnitID);
}

void MaxSDKAdManager::OnRewardedAdLoadFailed() {
    // Counted before the delay is computed, so the first failure waits 2 rather than 1.
    ++rewardedRetryAttempt;
    const float delay = RetryDelay(rewardedRetryAttempt);
    TraceAd(kRewarded, "retry", _RewardedAdsUnitID,
            {{"attempt", rewardedRetryAttempt}, {"delay", static_cast<int>(delay)}});
    // The name must match the operation registered in Describe.
    Invoke("LoadRewardedAd", delay);
}

void MaxSDKAdManager::OnRewardedAdDisplayFailed() {
    const Self self(this);
    Run(_AdFailAction, kRewarded, "fail", _RewardedAdsUnitID);
    if (!self) return;
    LoadRewardedAd();
}

void MaxSDKAdManager::OnRewardedAdHidden() {
    // An ad can be shown once, so the next is requested as soon as this one closes, rewarded or
    // not.
    LoadRewardedAd();
}

void MaxSDKAdManager::OnRewardedAdReceivedReward() {
    host::Log::Info("Rewarded Ad Watched");
    // No load starts here; OnRewardedAdHidden does that when the ad closes.
    Run(_AdCompleteAction, kRewarded, "complete", _RewardedAdsUnitID);
}

void MaxSDKAdManager::OnInterstitialLoadFailed() {
    // Each kind has its own count, so failures of one do not lengthen the other's delay.
    ++interstitialRetryAttempt;
    const float delay = RetryDelay(interstitialRetryAttempt);
    TraceAd(kInterstitial, "retry", _InterstitialAdsUnitID,
            {{"attempt", interstitialRetryAttempt}, {"delay", static_cast<int>(delay)}});
    Invoke("LoadInterstitial", delay);
}

void MaxSDKAdManager::OnInterstitialDisplayed() {
    Run(_ISAdPlayedEvent, kInterstitial, "played", _InterstitialAdsUnitID);
}

void MaxSDKAdManager::OnInterstitialDisplayFailed() {
    LoadInterstitial();
}

void MaxSDKAdManager::OnInterstitialHidden() {
    LoadInterstitial();
}

// Listeners are added through this rather than AdService::Current(), so that listenedService
// always names the service that issued the ids. On a change the ids are zeroed, since an old one
// could match an unrelated listener on the new service.
host::AdService& MaxSDKAdManager::Listened() {
    host::AdService& sdk = host::AdService::Current();
    // Listeners left on another SDK (one uninstalled since) cannot call in: each holds a Ref.
    if (listenedService != &sdk) {
        initializedListener = rewardedListener = interstitialListener = bannerListener = 0;
        listenedService = &sdk;
    }
    return sdk;
}

void MaxSDKAdManager::StopListening(host::AdService::ListenerId& slot) {
    // The pointers are compared before listenedService is dereferenced, as a replaced service may
    // no longer exist. The slot is cleared either way, so a second call does nothing.
    if (slot != 0 && listenedService == &host::AdService::Current())
        listenedService->RemoveListener(slot);
    slot = 0;
}

void MaxSDKAdManager::StopListeningToAll() {
    StopListening(initializedListener);
    StopListening(rewardedListener);
    StopListening(interstitialListener);
    StopListening(bannerListener);
}

void MaxSDKAdManager::Describe(host::TypeBuilder<MaxSDKAdManager>& t) {
    // These strings are the names by which scene data and Invoke find members, so renaming one
    // means changing its users too.
    t.Field("SDK_Key", &MaxSDKAdManager::SDK_Key);
    t.Field("USER_ID", &MaxSDKAdManager::USER_ID);
    t.Field("_RewardedAdsUnitID", &MaxSDKAdManager::_RewardedAdsUnitID);
    t.Field("_InterstitialAdsUnitID", &MaxSDKAdManager::_InterstitialAdsUnitID);
    t.Field("_BannerAdsUnitID", &MaxSDKAdManager::_BannerAdsUnitID);
    t.Operation("LoadRewardedAd", &MaxSDKAdManager::LoadRewardedAd);
    t.Operation("LoadInterstitial", &MaxSDKAdManager::LoadInterstitial);
    t.Operation("InitializeRewardedAds", &MaxSDKAdManager::InitializeRewardedAds);
    t.Operation("InitializeInterstitialAds", &MaxSDKAdManager::InitializeInterstitialAds);
    t.Operation("InitializeBannerAds", &MaxSDKAdManager::InitializeBannerAds);
}
