// The headless ad mediation SDK: a scripted simulation that answers every request after a
// configurable delay of real time, records every request and traces what it does.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/platform/ad_service.h"
#include "util/math.h"

namespace headless {

enum class AdUnitKind { Rewarded, Interstitial, Banner };

// "rewarded", "interstitial" or "banner" (as written in the trace).
const char* AdUnitKindName(AdUnitKind kind);

// Behaviour in brief:
// - Initialize is answered after the delay SetInitializeDelay sets; loads made before the SDK
//   has initialised fail at the next Update with kNotInitializedCode.
// - Each kind holds at most one advert. A load while that advert is loading, ready or showing is
//   recorded and changes nothing; otherwise the load takes the kind's next scripted Outcome (or
//   the kind's default one when the script is used up), and that outcome also decides how the
//   advert's show goes.
// - A show with no advert ready fails to display at the next Update with kNotReadyCode.
// - Every answer is delivered from Update once its time has come, in the order it was due; an
//   answer made due by a callback waits for the next Update, even with no delay.
// - Adverts are tracked per kind, not per ad unit id (the game uses one unit of each kind); the
//   unit id of the request is passed back in its callbacks.
class SimulatedAdService final : public host::AdService {
  public:
    static constexpr int kNoFillCode = 204;
    static constexpr int kNotReadyCode = -24;
    static constexpr int kNotInitializedCode = -25;

    // How one advert turns out, from its load to its end. Delays are seconds of real time
    // (the time passed to Update); negative or non-finite delays are taken as 0.
    struct Outcome {
        enum class Load { Fill, NoFill, Fail };
        enum class Show { Reward, EarlyClose, DisplayFail };

        Load load = Load::Fill;
        double loadDelay = 1.0;  // load request -> loaded / load failed
        int loadErrorCode = -1;  // the code of Load::Fail (Load::NoFill reports kNoFillCode)

        // Reward: displayed, then after closeDelay the reward and hidden (rewarded units; an
        // interstitial just closes). EarlyClose: displayed, then hidden, no reward. DisplayFail:
        // display failed, with displayErrorCode.
        Show show = Show::Reward;
        double displayDelay = 0;  // show request -> displayed / display failed
        double closeDelay = 2.0;  // displayed -> hidden
        int displayErrorCode = -1;
        bool rewardAfterHidden = false;  // the reward comes just after hidden, not just before
        bool clicked = false;            // a click comes right after displayed

        host::AdReward reward{"reward", 1};
        double revenue = 0.01;  // reported with revenue paid (rewarded, right after displayed)
    };

    // One request as the game made it. `what` is the trace's name of the request ("set_sdk_key",
    // "set_user_id", "init", "load", "is_ready", "show", "create", "background"); `kind` is
    // "sdk" or the unit kind; `unit` is empty for the SDK's own requests.
    struct Request {
        double realTime = 0;  // the real time of the latest Update before the request
        std::string kind;
        std::string what;
        std::string unit;
    };

    // Script.
    void SetInitializeDelay(double seconds);
    // The outcome of every advert of `kind` that has no scripted outcome.
    void SetDefaultOutcome(AdUnitKind kind, const Outcome& outcome);
    // Queues the outcome of the next advert of `kind` whose load starts.
    void Script(AdUnitKind kind, const Outcome& outcome);
    int ScriptedLeft(AdUnitKind kind) const;

    // What the game asked for.
    const std::vector<Request>& requests() const { return requests_; }
    int Count(std::string_view kind, std::string_view what) const;
    bool initialized() const { return initialized_; }
    const std::string& sdkKey() const { return sdkKey_; }
    const std::string& userId() const { return userId_; }
    std::optional<util::Color> bannerBackground() const { return bannerBackground_; }

    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    void Initialize() override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) override;
    void ShowRewardedAd(const std::string& unit) override;
    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) override;
    void ShowInterstitial(const std::string& unit) override;
    void CreateBanner(const std::string& unit, host::BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& unit, util::Color color) override;
    void Update(double realTime) override;

  private:
    enum class UnitState { Empty, Loading, Ready, Showing };

    struct Unit {
        UnitState state = UnitState::Empty;
        Outcome outcome;  // of the advert loading, ready or showing
        Outcome defaultOutcome;
        std::deque<Outcome> script;
    };

    struct Pending {
        double due;
        long long order;
        std::function<void()> deliver;
    };

    Unit& UnitOf(AdUnitKind kind);
    const Unit& UnitOf(AdUnitKind kind) const;
    void Record(std::string_view kind, std::string_view what, const std::string& unit);
    void At(double delay, std::function<void()> deliver);
    void Load(AdUnitKind kind, const std::string& unit);
    bool IsReady(AdUnitKind kind, const std::string& unit);
    void Show(AdUnitKind kind, const std::string& unit);
    void FinishLoad(AdUnitKind kind, const std::string& unit);
    void FailLoad(AdUnitKind kind, const std::string& unit, const host::AdErrorInfo& error);
    void Display(AdUnitKind kind, const std::string& unit, const Outcome& outcome);
    void FailDisplay(AdUnitKind kind, const std::string& unit, const host::AdErrorInfo& error);
    void Reward(const std::string& unit, const Outcome& outcome);
    void Hide(AdUnitKind kind, const std::string& unit);
    // Calls `call` with each listener of `kind` (any kind / rewarded or interstitial only).
    template <typename Call>
    void EachListener(AdUnitKind kind, const Call& call);
    template <typename Call>
    void EachFullscreenListener(AdUnitKind kind, const Call& call);

    double now_ = 0;
    long long nextOrder_ = 0;
    double initializeDelay_ = 0.5;
    bool initialized_ = false;
    std::string sdkKey_;
    std::string userId_;
    std::optional<util::Color> bannerBackground_;
    Unit rewarded_;
    Unit interstitial_;
    Unit banner_;
    std::vector<Pending> pending_;
    std::vector<Request> requests_;
};

}  // namespace headless
