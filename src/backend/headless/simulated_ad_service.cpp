/*
 * Answers advert requests from outcomes fixed in advance, on a clock that moves only in Update. A
 * request is recorded, may change the state of its kind's unit and queues its answers through At;
 * Update delivers the due ones, which is when listeners are called. A kind has one unit, whatever
 * unit name is passed: it goes from Empty through Loading, Ready and Showing back to Empty, or
 * straight back when a load fails. Loads fail until Initialize has been answered, so that call and
 * an Update come first.
 */
#include "backend/headless/simulated_ad_service.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "host/core/log.h"
#include "host/core/trace.h"

namespace headless {
namespace {

constexpr const char* kSdk = "sdk";

// The fields keep the order in which they are added. An empty unit or an absent code is left out,
// while a code of 0 is written, since the test is on the optional and not on its value.
void TraceAd(std::string_view kind, std::string_view what, const std::string& unit = {},
             std::optional<int> code = std::nullopt) {
    nlohmann::ordered_json fields{{"kind", kind}, {"what", what}};
    if (!unit.empty()) fields["unit"] = unit;
    if (code) fields["code"] = *code;
    host::Trace::Current().Emit("ad", std::move(fields));
}

// Stops a value that would break the queue: NaN or infinity would give a due time that Update
// never reaches, so the answer would never come.
double CleanDelay(double seconds, std::string_view what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    host::Log::Warning("simulated ads: " + std::string(what) + " of " + std::to_string(seconds) +
                       " s is not a usable delay; 0 is used");
    return 0;
}

SimulatedAdService::Outcome CleanOutcome(SimulatedAdService::Outcome o) {
    o.loadDelay = CleanDelay(o.loadDelay, "load delay");
    o.displayDelay = CleanDelay(o.displayDelay, "display delay");
    o.closeDelay = CleanDelay(o.closeDelay, "close delay");
    return o;
}

// Revenue stays 0 unless the caller passes the outcome's, as Display and Reward do.
host::AdInfo InfoFor(const std::string& unit, double revenue = 0) {
    return host::AdInfo{unit, "simulated", revenue};
}

}  // namespace

// These names go into the request record and the trace, and Count compares against them, so
// changing one changes what callers have to ask for.
const char* AdUnitKindName(AdUnitKind kind) {
    switch (kind) {
        case AdUnitKind::Rewarded:
            return "rewarded";
        case AdUnitKind::Interstitial:
            return "interstitial";
        case AdUnitKind::Banner:
            return "banner";
    }
    return "?";
}

void SimulatedAdService::SetInitializeDelay(double seconds) {
    initializeDelay_ = CleanDelay(seconds, "initialise delay");
}

// Used for a load that finds no scripted outcome. The choice is made when the load starts, so a
// change here doesn't touch an advert already loading or ready.
void SimulatedAdService::SetDefaultOutcome(AdUnitKind kind, const Outcome& outcome) {
    UnitOf(kind).defaultOutcome = CleanOutcome(outcome);
}

// Adds to the end of the kind's queue; each load that is accepted takes one from the front.
void SimulatedAdService::Script(AdUnitKind kind, const Outcome& outcome) {
    UnitOf(kind).script.push_back(CleanOutcome(outcome));
}

int SimulatedAdService::ScriptedLeft(AdUnitKind kind) const {
    return static_cast<int>(UnitOf(kind).script.size());
}

// Counts what was asked, not what succeeded: a request is recorded before its state is checked, so
// a show with nothing ready counts as well.
int SimulatedAdService::Count(std::string_view kind, std::string_view what) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const auto& r) {
        return r.kind == kind && r.what == what;
    }));
}

void SimulatedAdService::SetSdkKey(const std::string& key) {
    // The record says only that a key was set; its value is left out, as the user id is below.
    Record(kSdk, "set_sdk_key", {});
    sdkKey_ = key;
}

void SimulatedAdService::SetUserId(const std::string& userId) {
    Record(kSdk, "set_user_id", {});
    userId_ = userId;
}

void SimulatedAdService::Initialize() {
    Record(kSdk, "init", {});
    // Even with a delay of 0 the answer waits for an Update. The flag is set before the listeners
    // are told, so a load they ask for at that moment is accepted.
    At(initializeDelay_, [this] {
        initialized_ = true;
        TraceAd(kSdk, "initialized");
        NotifyInitialized();
    });
}

void SimulatedAdService::LoadRewardedAd(const std::string& unit) {
    Load(AdUnitKind::Rewarded, unit);
}
bool SimulatedAdService::IsRewardedAdReady(const std::string& unit) {
    return IsReady(AdUnitKind::Rewarded, unit);
}
void SimulatedAdService::ShowRewardedAd(const std::string& unit) {
    Show(AdUnitKind::Rewarded, unit);
}
void SimulatedAdService::LoadInterstitial(const std::string& unit) {
    Load(AdUnitKind::Interstitial, unit);
}
bool SimulatedAdService::IsInterstitialReady(const std::string& unit) {
    return IsReady(AdUnitKind::Interstitial, unit);
}
void SimulatedAdService::ShowInterstitial(const std::string& unit) {
    Show(AdUnitKind::Interstitial, unit);
}

void SimulatedAdService::CreateBanner(const std::string& unit, host::BannerPosition) {
    // Creating a banner is its load; "create" stands for both in the record and the trace.
    Load(AdUnitKind::Banner, unit);
}

void SimulatedAdService::SetBannerBackgroundColor(const std::string& unit, util::Color color) {
    Record(AdUnitKindName(AdUnitKind::Banner), "background", unit);
    bannerBackground_ = color;
}

void SimulatedAdService::Update(double realTime) {
    // The clock never runs backwards: after 5.0, an Update with 4.8 leaves it at 5.0.
    now_ = std::max(now_, realTime);
    // Take what is due now; answers queued by the callbacks below land in the fresh list and so
    // wait for the next Update.
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (Pending& p : pending_)
        (p.due <= now_ ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    // The sort isn't stable by itself, so answers due at the same time are ordered by the number
    // At gave them. Show relies on this to put a reward before or after the hiding.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Pending& p : due)
        p.deliver();
}

SimulatedAdService::Unit& SimulatedAdService::UnitOf(AdUnitKind kind) {
    switch (kind) {
        case AdUnitKind::Rewarded:
            return rewarded_;
        case AdUnitKind::Interstitial:
            return interstitial_;
        case AdUnitKind::Banner:
            return banner_;
    }
    return banner_;
}

const SimulatedAdService::Unit& SimulatedAdService::UnitOf(AdUnitKind kind) const {
    // Shares the switch above; the unit comes back as const, so callers here can only read it.
    return const_cast<SimulatedAdService*>(this)->UnitOf(kind);
}

void SimulatedAdService::Record(std::string_view kind, std::string_view what,
                                const std::string& unit) {
    requests_.push_back(Request{now_, std::string(kind), std::string(what), unit});
    // Readiness queries are asked every show; the trace keeps to what the game makes happen.
    if (what != "is_ready") TraceAd(kind, what, unit);
}

void SimulatedAdService::At(double delay, std::function<void()> deliver) {
    // Due times count from the last Update, not from the real moment of the call. The number grows
    // with each answer queued and settles ties.
    pending_.push_back(Pending{now_ + delay, nextOrder_++, std::move(deliver)});
}

void SimulatedAdService::Load(AdUnitKind kind, const std::string& unit) {
    Record(AdUnitKindName(kind), kind == AdUnitKind::Banner ? "create" : "load", unit);
    // Refused without touching the unit or using up a scripted outcome, which stays for the first
    // load after initialisation.
    if (!initialized_) {
        At(0, [this, kind, unit] {
            FailLoad(kind, unit, {kNotInitializedCode, "the SDK has not initialised"});
        });
        return;
    }
    Unit& u = UnitOf(kind);
    // A load while the unit is loading, ready or showing is recorded but gets no answer of its own
    // and takes no outcome from the script.
    if (u.state != UnitState::Empty) return;
    if (u.script.empty()) {
        u.outcome = u.defaultOutcome;
    } else {
        u.outcome = u.script.front();
        u.script.pop_front();
    }
    u.state = UnitState::Loading;
    // The outcome taken above stays with the unit until its next accepted load and decides the
    // later show as well.
    At(u.outcome.loadDelay, [this, kind, unit] { FinishLoad(kind, unit); });
}

bool SimulatedAdService::IsReady(AdUnitKind kind, const std::string& unit) {
    Record(AdUnitKindName(kind), "is_ready", unit);
    return UnitOf(kind).state == UnitState::Ready;
}

void SimulatedAdService::Show(AdUnitKind kind, const std::string& unit) {
    Record(AdUnitKindName(kind), "show", unit);
    Unit& u = UnitOf(kind);
    // The unit's state is left as it is, so a load under way still finishes after this failed
    // show.
    if (u.state != UnitState::Ready) {
        At(0, [this, kind, unit] {
            FailDisplay(kind, unit, {kNotReadyCode, "no advert is ready"});
        });
        return;
    }
    u.state = UnitState::Showing;
    // Copied: a load asked for from onHidden replaces the unit's outcome before a late reward.
    const Outcome o = u.outcome;
    if (o.show == Outcome::Show::DisplayFail) {
        const host::AdErrorInfo error{o.displayErrorCode, "the advert failed to display"};
        At(o.displayDelay, [this, kind, unit, error] {
            // Empty before the listeners hear of it, so that a load asked for from onDisplayFailed
            // is accepted.
            UnitOf(kind).state = UnitState::Empty;
            FailDisplay(kind, unit, error);
        });
        return;
    }
    At(o.displayDelay, [this, kind, unit, o] { Display(kind, unit, o); });
    const bool rewards = kind == AdUnitKind::Rewarded && o.show == Outcome::Show::Reward;
    // With a show at 10 s, a display delay of 0.5 and a close delay of 2, the advert is displayed
    // at 10.5 and both the reward and the hiding fall due at 12.5.
    const double close = o.displayDelay + o.closeDelay;
    // Two places for one reward: being due together with the hiding, it comes before or after it
    // purely by which is queued first. An early close or an interstitial queues none.
    if (rewards && !o.rewardAfterHidden) At(close, [this, unit, o] { Reward(unit, o); });
    At(close, [this, kind, unit] { Hide(kind, unit); });
    if (rewards && o.rewardAfterHidden) At(close, [this, unit, o] { Reward(unit, o); });
}

void SimulatedAdService::FinishLoad(AdUnitKind kind, const std::string& unit) {
    Unit& u = UnitOf(kind);
    if (u.outcome.load == Outcome::Load::NoFill) {
        // As after a display failure, the state changes first, so a retry from onLoadFailed starts
        // a new load.
        u.state = UnitState::Empty;
        FailLoad(kind, unit, {kNoFillCode, "no fill"});
        return;
    }
    if (u.outcome.load == Outcome::Load::Fail) {
        u.state = UnitState::Empty;
        FailLoad(kind, unit, {u.outcome.loadErrorCode, "the advert failed to load"});
        return;
    }
    u.state = UnitState::Ready;
    TraceAd(AdUnitKindName(kind), "loaded", unit);
    const host::AdInfo info = InfoFor(unit);
    // The listener's type differs by kind, hence the generic lambda. A callback may be unset, so
    // each is tested before it is called.
    EachListener(kind, [&](const auto& l) {
        if (l.onLoaded) l.onLoaded(unit, info);
    });
}

void SimulatedAdService::FailLoad(AdUnitKind kind, const std::string& unit,
                                  const host::AdErrorInfo& error) {
    TraceAd(AdUnitKindName(kind), "load_failed", unit, error.code);
    EachListener(kind, [&](const auto& l) {
        if (l.onLoadFailed) l.onLoadFailed(unit, error);
    });
}

// Reports in a fixed order: displayed, then revenue for rewarded adverts only, then the click if
// the outcome has one.
void SimulatedAdService::Display(AdUnitKind kind, const std::string& unit, const Outcome& o) {
    TraceAd(AdUnitKindName(kind), "displayed", unit);
    const host::AdInfo info = InfoFor(unit, o.revenue);
    EachFullscreenListener(kind, [&](const auto& l) {
        if (l.onDisplayed) l.onDisplayed(unit, info);
    });
    if (kind == AdUnitKind::Rewarded) {
        TraceAd(AdUnitKindName(kind), "revenue_paid", unit);
        NotifyRewarded([&](const host::RewardedAdListener& l) {
            if (l.onRevenuePaid) l.onRevenuePaid(unit, info);
        });
    }
    if (!o.clicked) return;
    TraceAd(AdUnitKindName(kind), "clicked", unit);
    EachFullscreenListener(kind, [&](const auto& l) {
        if (l.onClicked) l.onClicked(unit, info);
    });
}

void SimulatedAdService::FailDisplay(AdUnitKind kind, const std::string& unit,
                                     const host::AdErrorInfo& error) {
    TraceAd(AdUnitKindName(kind), "display_failed", unit, error.code);
    const host::AdInfo info = InfoFor(unit);
    EachFullscreenListener(kind, [&](const auto& l) {
        if (l.onDisplayFailed) l.onDisplayFailed(unit, error, info);
    });
}

void SimulatedAdService::Reward(const std::string& unit, const Outcome& o) {
    TraceAd(AdUnitKindName(AdUnitKind::Rewarded), "reward", unit);
    const host::AdInfo info = InfoFor(unit, o.revenue);
    NotifyRewarded([&](const host::RewardedAdListener& l) {
        if (l.onReceivedReward) l.onReceivedReward(unit, o.reward, info);
    });
}

void SimulatedAdService::Hide(AdUnitKind kind, const std::string& unit) {
    // Empty before the callbacks, so a load asked for from onHidden starts at once.
    UnitOf(kind).state = UnitState::Empty;
    TraceAd(AdUnitKindName(kind), "hidden", unit);
    const host::AdInfo info = InfoFor(unit);
    EachFullscreenListener(kind, [&](const auto& l) {
        if (l.onHidden) l.onHidden(unit, info);
    });
}

// The call is compiled for all three listener types, so it may use only what they share, such as
// onLoaded and onLoadFailed.
template <typename Call>
void SimulatedAdService::EachListener(AdUnitKind kind, const Call& call) {
    if (kind == AdUnitKind::Banner) {
        NotifyBanner([&](const host::BannerAdListener& l) { call(l); });
        return;
    }
    EachFullscreenListener(kind, call);
}

// Does nothing for a banner, so showing, clicking and hiding are reported for the two full-screen
// kinds alone.
template <typename Call>
void SimulatedAdService::EachFullscreenListener(AdUnitKind kind, const Call& call) {
    if (kind == AdUnitKind::Rewarded) {
        NotifyRewarded([&](const host::RewardedAdListener& l) { call(l); });
    } else if (kind == AdUnitKind::Interstitial) {
        NotifyInterstitial([&](const host::InterstitialAdListener& l) { call(l); });
    }
}

}  // namespace headless
