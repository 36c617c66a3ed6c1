// The ad mediation SDK as the game uses it: start-up, then rewarded, interstitial and banner
// adverts, each answered by callbacks. The backend installs the implementation; until then a
// built-in one stands in that initialises and never fills, so the game runs without adverts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "util/math.h"

namespace host {

// What the SDK reports about one advert. The game reads none of it; implementations fill what
// they know.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    double revenue = 0;  // in the SDK's currency, as reported with revenue paid
};

// Why a load or a display failed.
struct AdErrorInfo {
    int code = 0;  // the SDK's own error code
    std::string message;
};

// What a completed rewarded view pays, as configured for the unit in the SDK.
struct AdReward {
    std::string label;
    int amount = 0;
};

// Where a banner sits on the screen. The game only ever places it at the bottom centre.
enum class BannerPosition { BottomCenter };

// Callback shapes; every one receives the ad unit id first.
using AdCallback = std::function<void(const std::string& unit, const AdInfo& info)>;
using AdErrorCallback = std::function<void(const std::string& unit, const AdErrorInfo& error)>;
using AdDisplayErrorCallback =
    std::function<void(const std::string& unit, const AdErrorInfo& error, const AdInfo& info)>;
using AdRewardCallback =
    std::function<void(const std::string& unit, const AdReward& reward, const AdInfo& info)>;

// The eight callbacks of rewarded adverts; any may be left empty.
struct RewardedAdListener {
    AdCallback onLoaded;
    AdErrorCallback onLoadFailed;
    AdCallback onDisplayed;
    AdDisplayErrorCallback onDisplayFailed;
    AdCallback onClicked;
    AdCallback onRevenuePaid;
    AdCallback onHidden;
    // Stands for a completed view; it may come before or after onHidden.
    AdRewardCallback onReceivedReward;
};

// The six callbacks of interstitial adverts; any may be left empty.
struct InterstitialAdListener {
    AdCallback onLoaded;
    AdErrorCallback onLoadFailed;
    AdCallback onDisplayed;
    AdDisplayErrorCallback onDisplayFailed;
    AdCallback onClicked;
    AdCallback onHidden;
};

// The six callbacks of banners; any may be left empty.
struct BannerAdListener {
    AdCallback onLoaded;
    AdErrorCallback onLoadFailed;
    AdCallback onClicked;
    AdCallback onRevenuePaid;
    AdCallback onExpanded;
    AdCallback onCollapsed;
};

// Rules every implementation keeps:
// - Callbacks run only from Update, which the running engine calls once per frame on the main
//   loop (its PlatformCallbacks phase, from the first time the service is reached in it); never
//   from inside a request (Initialize, a load, a show), so a request can never re-enter its
//   caller.
// - Every Initialize is answered by an initialised callback on a later Update, also when the SDK
//   was initialised before (each scene load registers afresh and waits for that signal).
// - The readiness queries answer at once, from what the SDK holds at that moment.
// - Listeners are called in the order they were added. A listener removed during a callback is
//   not called after its removal; one added during a callback waits for the next one.
class AdService {
  public:
    using ListenerId = int;

    virtual ~AdService() = default;

    // The installed service, or the built-in one without adverts.
    static AdService& Current();
    // Not owned; the caller keeps it alive while installed. nullptr puts the built-in one back.
    static void SetCurrent(AdService* service);

    // Start-up: the key and user id are handed over before Initialize. Implementations never
    // log or trace the key or the user id.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the SDK without a list of ad units; answered by the initialised callback.
    virtual void Initialize() = 0;

    // Rewarded adverts of one unit. Show has no placement and no custom data.
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;

    // Interstitial adverts of one unit. Show has no placement and no custom data.
    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    // Banners: created (and loaded) at a position; whether it becomes visible is the SDK's call.
    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, util::Color color) = 0;

    // Delivers the callbacks that are due. `realTime` is the unscaled clock in seconds since
    // start-up; it never goes back.
    virtual void Update(double realTime) = 0;

    // Listeners, identified by the id returned; ids are unique across all four kinds.
    ListenerId AddInitializedListener(std::function<void()> onInitialized);
    ListenerId AddRewardedListener(RewardedAdListener listener);
    ListenerId AddInterstitialListener(InterstitialAdListener listener);
    ListenerId AddBannerListener(BannerAdListener listener);
    // Removes a listener of any kind; an unknown id is ignored.
    void RemoveListener(ListenerId id);

  protected:
    // For implementations, from Update only: call `call` with each listener of the kind.
    void NotifyInitialized();
    void NotifyRewarded(const std::function<void(const RewardedAdListener&)>& call);
    void NotifyInterstitial(const std::function<void(const InterstitialAdListener&)>& call);
    void NotifyBanner(const std::function<void(const BannerAdListener&)>& call);

  private:
    template <typename Listener>
    struct Entry {
        ListenerId id;
        Listener listener;
    };

    ListenerId nextId_ = 1;
    std::vector<Entry<std::function<void()>>> initialized_;
    std::vector<Entry<RewardedAdListener>> rewarded_;
    std::vector<Entry<InterstitialAdListener>> interstitial_;
    std::vector<Entry<BannerAdListener>> banner_;
};

}  // namespace host
