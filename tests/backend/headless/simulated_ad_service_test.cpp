/*
 * Drives the simulated advert SDK on a hand-stepped clock and checks which callbacks come, when
 * and in what order. A Recorder registers listeners, moves the clock with Step and turns callbacks
 * into text notes, which a test takes and compares as a whole list, so an extra, missing or
 * misplaced callback shows up. A test makes a request between steps and looks for its answer after
 * a later step, which may be to the same time. How a load and the show after it go is set by an
 * Outcome, either scripted for one load or the default for that kind of advert.
 */
#include "backend/headless/simulated_ad_service.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/core/log.h"
#include "host/core/trace.h"

namespace {

using headless::AdUnitKind;
using headless::SimulatedAdService;
using Outcome = SimulatedAdService::Outcome;
using Strings = std::vector<std::string>;

// Listens to every callback of a simulated SDK and notes each as "kind:what[:detail]@time",
// time being the real time of the Update that delivered it.
class Recorder {
  public:
    // The listeners capture this and are not removed here, so the service must not be updated once
    // the recorder is gone. The tests declare the service first and the recorder after it, which
    // destroys them in the right order.
    explicit Recorder(SimulatedAdService& ads) : ads_(ads) {
        ads.AddInitializedListener([this] { Note("sdk:initialized"); });
        ads.AddRewardedListener(Listener<host::RewardedAdListener>("rewarded"));
        ads.AddInterstitialListener(Listener<host::InterstitialAdListener>("interstitial"));
        ads.AddBannerListener(Listener<host::BannerAdListener>("banner"));
    }
    // The registered listeners point at this very object, so a copy would never receive a note of
    // its own.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The time is stored before Update runs, because Note stamps it on callbacks that arrive
    // during that call.
    void Step(double t) {
        now_ = t;
        ads_.Update(t);
    }
    // Initialises the SDK at once and forgets that answer.
    void Initialize() {
        // With no delay, a Step to the time already reached is enough for the answer, so a test
        // that has moved to 10 is initialised at 10. The 0.5 put back afterwards applies to later
        // Initialize calls.
        ads_.SetInitializeDelay(0);
        ads_.Initialize();
        Step(now_);
        notes_.clear();
        ads_.SetInitializeDelay(0.5);
    }
    // Takes (and clears) the notes so far.
    Strings Took() { return std::exchange(notes_, {}); }

    // Runs from inside the next callback noted, once.
    std::function<void()> onNextNote;

  private:
    // Fills in the callbacks that listener type L offers, each tagged with the kind. The kind is
    // captured by value, since the parameter is gone by the time a callback runs.
    template <typename L>
    L Listener(const std::string& kind) {
        L l;
        l.onLoaded = [this, kind](auto&, auto&) { Note(kind + ":loaded"); };
        l.onLoadFailed = [this, kind](auto&, const host::AdErrorInfo& e) {
            Note(kind + ":load_failed:" + std::to_string(e.code));
        };
        l.onClicked = [this, kind](auto&, auto&) { Note(kind + ":clicked"); };
        // The test must be if constexpr: the discarded branch is not instantiated, so a listener
        // type without these members still compiles.
        if constexpr (!std::is_same_v<L, host::BannerAdListener>) {
            l.onDisplayed = [this, kind](auto&, auto&) { Note(kind + ":displayed"); };
            l.onDisplayFailed = [this, kind](auto&, const host::AdErrorInfo& e, auto&) {
                Note(kind + ":display_failed:" + std::to_string(e.code));
            };
            l.onHidden = [this, kind](auto&, auto&) { Note(kind + ":hidden"); };
        }
        if constexpr (std::is_same_v<L, host::RewardedAdListener>) {
            l.onRevenuePaid = [this](auto&, auto&) { Note("rewarded:revenue_paid"); };
            l.onReceivedReward = [this](const std::string& unit, const host::AdReward& r, auto&) {
                Note("rewarded:reward:" + unit + ":" + r.label + ":" + std::to_string(r.amount));
            };
        }
        return l;
    }

    // Stream formatting drops trailing zeros, which is why the expected texts read @11 and @10.25
    // rather than @11.000000.
    void Note(const std::string& what) {
        std::ostringstream s;
        s << what << '@' << now_;
        notes_.push_back(s.str());
        // The action is taken out before it is called, so it runs once even if it leads to another
        // note, and it may set a new one. It runs while the service is still inside Update, which
        // is how a test makes a request from within a callback.
        if (auto act = std::exchange(onNextNote, nullptr)) act();
    }

    SimulatedAdService& ads_;
    Strings notes_;
    double now_ = 0;
};

// Starts a load for any kind. A banner has no separate load call here: creating it is what leads
// to its loaded or load_failed callback.
void Load(SimulatedAdService& ads, AdUnitKind kind, const std::string& unit) {
    switch (kind) {
        case AdUnitKind::Rewarded:
            ads.LoadRewardedAd(unit);
            return;
        case AdUnitKind::Interstitial:
            ads.LoadInterstitial(unit);
            return;
        case AdUnitKind::Banner:
            ads.CreateBanner(unit, host::BannerPosition::BottomCenter);
            return;
    }
}

// Banners have no readiness query here, so they count as not ready even after a fill, and the
// banner cases expect false.
bool IsReady(SimulatedAdService& ads, AdUnitKind kind, const std::string& unit) {
    if (kind == AdUnitKind::Rewarded) return ads.IsRewardedAdReady(unit);
    if (kind == AdUnitKind::Interstitial) return ads.IsInterstitialReady(unit);
    return false;
}

// Does nothing for a banner, which is not shown by request in these tests.
void Show(SimulatedAdService& ads, AdUnitKind kind, const std::string& unit) {
    if (kind == AdUnitKind::Rewarded) ads.ShowRewardedAd(unit);
    if (kind == AdUnitKind::Interstitial) ads.ShowInterstitial(unit);
}

TEST(SimulatedAdService, InitializeIsAnsweredOnALaterUpdateOnceItsDelayHasPassed) {
    SimulatedAdService ads;
    Recorder rec(ads);
    ads.Initialize();
    EXPECT_TRUE(rec.Took().empty());
    // The default delay is 0.5 s and its end is inclusive: silent at 0.49, answered at exactly
    // 0.5.
    rec.Step(0.49);
    EXPECT_FALSE(ads.initialized());
    rec.Step(0.5);
    EXPECT_EQ(rec.Took(), Strings{"sdk:initialized@0.5"});
    EXPECT_TRUE(ads.initialized());

    // Initialised before: answered again, and never from inside the call, even with no delay.
    ads.SetInitializeDelay(0);
    ads.Initialize();
    EXPECT_TRUE(rec.Took().empty());
    // The clock does not move, yet this counts as a later Update, and that is all a zero delay
    // waits for.
    rec.Step(0.5);
    EXPECT_EQ(rec.Took(), Strings{"sdk:initialized@0.5"});
}

TEST(SimulatedAdService, LoadsFillOrFailAfterTheirDelay) {
    // One scripted load: answer is the single note expected, with its absolute time, and ready is
    // what IsReady must say afterwards.
    struct Case {
        const char* name;
        AdUnitKind kind;
        Outcome outcome;
        const char* answer;
        bool ready;
    };
    // Loads start at 10, so the default delay of 1 gives @11 and a delay of 3 gives @13. A no fill
    // reports 204, while a failure reports the code in its outcome.
    const Case cases[] = {
        {"rewarded fill by default", AdUnitKind::Rewarded, {}, "rewarded:loaded@11", true},
        {"interstitial fill",
         AdUnitKind::Interstitial,
         {.loadDelay = 0},
         "interstitial:loaded@10",
         true},
        {"interstitial no fill",
         AdUnitKind::Interstitial,
         {.load = Outcome::Load::NoFill},
         "interstitial:load_failed:204@11",
         false},
        {"rewarded failure with its code",
         AdUnitKind::Rewarded,
         {.load = Outcome::Load::Fail, .loadDelay = 3, .loadErrorCode = -1009},
         "rewarded:load_failed:-1009@13",
         false},
        {"banner fill", AdUnitKind::Banner, {.loadDelay = 0.25}, "banner:loaded@10.25", false},
        {"banner failure",
         AdUnitKind::Banner,
         {.load = Outcome::Load::Fail, .loadErrorCode = 5},
         "banner:load_failed:5@11",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAdService ads;
        Recorder rec(ads);
        // Starting away from zero shows that the delay is counted from the load request and not
        // from the start of the clock.
        rec.Step(10);
        rec.Initialize();
        ads.Script(c.kind, c.outcome);
        Load(ads, c.kind, "unit");
        EXPECT_TRUE(rec.Took().empty());
        EXPECT_FALSE(IsReady(ads, c.kind, "unit"));
        // A zero delay has no earlier moment at which to check for silence. A delay of 0.25 is
        // checked at 10.24 and then at 10.25.
        if (c.outcome.loadDelay > 0) {
            rec.Step(10 + c.outcome.loadDelay - 0.01);
            EXPECT_TRUE(rec.Took().empty());
        }
        rec.Step(10 + c.outcome.loadDelay);
        EXPECT_EQ(rec.Took(), Strings{c.answer});
        EXPECT_EQ(IsReady(ads, c.kind, "unit"), c.ready);
    }
}

TEST(SimulatedAdService, ByDefaultARewardedViewDisplaysAtOnceAndRewardsThenHidesTwoSecondsLater) {
    SimulatedAdService ads;
    Recorder rec(ads);
    rec.Initialize();
    ads.LoadRewardedAd("r");
    rec.Step(1);
    EXPECT_EQ(rec.Took(), Strings{"rewarded:loaded@1"});

    ads.ShowRewardedAd("r");
    EXPECT_TRUE(rec.Took().empty());
    // The advert is used up by the show request itself, before the displayed callback has been
    // delivered.
    EXPECT_FALSE(ads.IsRewardedAdReady("r"));
    rec.Step(1);
    EXPECT_EQ(rec.Took(), (Strings{"rewarded:displayed@1", "rewarded:revenue_paid@1"}));
    // Displayed at 1 with a close delay of 2, so the view ends at 3 and nothing may come at 2.99.
    rec.Step(2.99);
    EXPECT_TRUE(rec.Took().empty());
    // An Update long after delivers everything due, in the order it fell due.
    rec.Step(50);
    EXPECT_EQ(rec.Took(), (Strings{"rewarded:reward:r:reward:1@50", "rewarded:hidden@50"}));
}

TEST(SimulatedAdService, ShowGoesAsTheLoadedAdvertsOutcomeSays) {
    // One view of an advert. Each script changes a default Outcome, so a case names only what
    // differs from the plain view.
    struct Case {
        const char* name;
        AdUnitKind kind;
        void (*script)(Outcome&);  // changes from the default outcome
        Strings answers;           // times counted from the show
    };
    const Case cases[] = {
        {"reward after hidden",
         AdUnitKind::Rewarded,
         [](Outcome& o) {
             // Only the order changes: hidden comes first and the reward follows, both in the
             // Update at 2.
             o.rewardAfterHidden = true;
             o.reward = {"coins", 3};
         },
         {"rewarded:displayed@0", "rewarded:revenue_paid@0", "rewarded:hidden@2",
          "rewarded:reward:u:coins:3@2"}},
        {"early close gives no reward",
         AdUnitKind::Rewarded,
         [](Outcome& o) {
             // Revenue is still paid, as it comes with the display. Only the reward is lost, and
             // hidden moves up to 0.5.
             o.show = Outcome::Show::EarlyClose;
             o.closeDelay = 0.5;
         },
         {"rewarded:displayed@0", "rewarded:revenue_paid@0", "rewarded:hidden@0.5"}},
        {"display failure",
         AdUnitKind::Rewarded,
         [](Outcome& o) {
             // The display delay holds for a failure too, so the error comes at 0.25, and no
             // displayed or hidden goes with it.
             o.show = Outcome::Show::DisplayFail;
             o.displayDelay = 0.25;
             o.displayErrorCode = 9;
         },
         {"rewarded:display_failed:9@0.25"}},
        {"clicked after a delayed display",
         AdUnitKind::Interstitial,
         [](Outcome& o) {
             // The close delay runs from the display and not from the show request: 1 + 2 gives
             // hidden at 3.
             o.displayDelay = 1;
             o.clicked = true;
         },
         {"interstitial:displayed@1", "interstitial:clicked@1", "interstitial:hidden@3"}},
        {"an interstitial never rewards",
         AdUnitKind::Interstitial,
         [](Outcome&) {},
         {"interstitial:displayed@0", "interstitial:hidden@2"}},
        {"interstitial display failure",
         AdUnitKind::Interstitial,
         [](Outcome& o) { o.show = Outcome::Show::DisplayFail; },
         {"interstitial:display_failed:-1@0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAdService ads;
        Recorder rec(ads);
        rec.Initialize();
        Outcome scripted;
        c.script(scripted);
        // The load is answered at time 0, so the show is also made at 0 and the times in the table
        // can be read off the clock directly.
        scripted.loadDelay = 0;
        // One outcome covers both halves of an advert's life. It has to be scripted before the
        // load, which takes it, and the later show follows it.
        ads.Script(c.kind, scripted);
        Load(ads, c.kind, "u");
        rec.Step(0);
        // Drops the loaded note, which the table leaves out.
        rec.Took();
        Show(ads, c.kind, "u");
        // Steps from 0 to 4 in quarters. The expected times are multiples of 0.25, which doubles
        // hold exactly, so each is hit by a step of its own. The last expected one is 3, and the
        // steps beyond it would catch a stray callback.
        for (int i = 0; i <= 16; ++i)
            rec.Step(i * 0.25);
        EXPECT_EQ(rec.Took(), c.answers);
        EXPECT_FALSE(IsReady(ads, c.kind, "u"));
    }
}

TEST(SimulatedAdService, ShowWithNothingReadyFailsToDisplayOnTheNextUpdate) {
    SimulatedAdService ads;
    Recorder rec(ads);
    rec.Initialize();
    ads.ShowRewardedAd("r");
    ads.ShowInterstitial("i");
    EXPECT_TRUE(rec.Took().empty());
    // The two failures come in the order of the requests, with -24 as the code for nothing ready.
    rec.Step(0);
    EXPECT_EQ(rec.Took(),
              (Strings{"rewarded:display_failed:-24@0", "interstitial:display_failed:-24@0"}));
}

TEST(SimulatedAdService, LoadBeforeTheSdkHasInitialisedFails) {
    SimulatedAdService ads;
    Recorder rec(ads);
    ads.LoadRewardedAd("r");
    // Initialize is never called, so the load fails with -25 however long the wait.
    rec.Step(5);
    EXPECT_EQ(rec.Took(), Strings{"rewarded:load_failed:-25@5"});
}

TEST(SimulatedAdService, ScriptedOutcomesServeOneLoadEachThenTheDefaultServes) {
    SimulatedAdService ads;
    Recorder rec(ads);
    rec.Initialize();
    // The default is set first, yet the two outcomes scripted below are served before it, in the
    // order they were added.
    ads.SetDefaultOutcome(AdUnitKind::Interstitial, {.loadDelay = 0});
    ads.Script(AdUnitKind::Interstitial, {.load = Outcome::Load::NoFill, .loadDelay = 0});
    ads.Script(AdUnitKind::Interstitial, {.load = Outcome::Load::Fail, .loadDelay = 0});
    EXPECT_EQ(ads.ScriptedLeft(AdUnitKind::Interstitial), 2);
    EXPECT_EQ(ads.ScriptedLeft(AdUnitKind::Rewarded), 0);

    Strings got;
    for (int i = 0; i < 3; ++i) {
        ads.LoadInterstitial("i");
        // A second load while one is under way changes nothing and takes no outcome.
        ads.LoadInterstitial("i");
        // Each round steps to its own number, so the time in a note tells which of the three loads
        // it answers.
        rec.Step(i);
        for (auto& s : rec.Took())
            got.push_back(s);
    }
    EXPECT_EQ(got, (Strings{"interstitial:load_failed:204@0", "interstitial:load_failed:-1@1",
                            "interstitial:loaded@2"}));
    EXPECT_EQ(ads.ScriptedLeft(AdUnitKind::Interstitial), 0);
    // Count includes the ignored second requests: three rounds of two calls make 6, though only
    // three loads were answered.
    EXPECT_EQ(ads.Count("interstitial", "load"), 6);
}

TEST(SimulatedAdService, RequestsFromCallbacksAreAnsweredOnALaterUpdate) {
    SimulatedAdService ads;
    // With no delays at all, a request made inside a callback is already due. The test shows that
    // it still waits for the next Update instead of joining the one under way.
    ads.SetDefaultOutcome(AdUnitKind::Rewarded,
                          {.loadDelay = 0, .displayDelay = 0, .closeDelay = 0});
    Recorder rec(ads);
    rec.Initialize();
    ads.LoadRewardedAd("r");
    rec.onNextNote = [&] { ads.ShowRewardedAd("r"); };  // from inside "loaded"
    rec.Step(1);
    EXPECT_EQ(rec.Took(), Strings{"rewarded:loaded@1"});
    // The same time again: the whole view, from displayed to hidden, falls due at once and keeps
    // its order.
    rec.Step(1);
    EXPECT_EQ(rec.Took(), (Strings{"rewarded:displayed@1", "rewarded:revenue_paid@1",
                                   "rewarded:reward:r:reward:1@1", "rewarded:hidden@1"}));

    // The advert is gone once hidden: a load from there starts a fresh one.
    ads.ShowRewardedAd("r");
    rec.onNextNote = [&] { ads.LoadRewardedAd("r"); };  // from inside "display_failed"
    rec.Step(2);
    EXPECT_EQ(rec.Took(), Strings{"rewarded:display_failed:-24@2"});
    rec.Step(2);
    EXPECT_EQ(rec.Took(), Strings{"rewarded:loaded@2"});
}

TEST(SimulatedAdService, RecordsRequestsAndTracesWhatItDoesWithoutTheKeyOrUserId) {
    // The capture has to exist before the first call on the service, as set_sdk_key heads the
    // expected lines.
    host::TraceCapture trace;
    SimulatedAdService ads;
    Recorder rec(ads);
    ads.SetSdkKey("secret-sdk-key");
    ads.SetUserId("user-42");
    ads.Initialize();
    rec.Step(0.5);
    // Created at 0.5 with the default delay of 1, so the banner loads at 1.5, in the same Update
    // as the rewarded no fill. The expected lines put the banner first, as it was requested first.
    ads.CreateBanner("b", host::BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor("b", util::Color::White());
    ads.Script(AdUnitKind::Rewarded, {.load = Outcome::Load::NoFill});
    ads.LoadRewardedAd("r");
    rec.Step(1.5);
    // The load got no fill, so this show ends in display_failed with -24.
    ads.ShowRewardedAd("r");
    rec.Step(1.5);

    EXPECT_EQ(ads.sdkKey(), "secret-sdk-key");
    EXPECT_EQ(ads.userId(), "user-42");
    EXPECT_EQ(ads.bannerBackground(), util::Color::White());
    EXPECT_EQ(ads.Count("sdk", "init"), 1);
    EXPECT_EQ(ads.requests().back().what, "show");
    EXPECT_EQ(ads.requests().back().unit, "r");
    // A request is stamped with the time of the latest Update.
    EXPECT_EQ(ads.requests().back().realTime, 1.5);

    Strings lines;
    for (const auto& e : trace.Named("ad")) {
        nlohmann::ordered_json fields = e;
        // These keys are not part of the expected lines. What is left is compared as text, and
        // ordered_json keeps insertion order, so the order of the fields matters too.
        for (const char* key : {"t", "f", "ev"})
            fields.erase(key);
        lines.push_back(fields.dump());
    }
    const Strings expected = {
        R"({"kind":"sdk","what":"set_sdk_key"})",
        R"({"kind":"sdk","what":"set_user_id"})",
        R"({"kind":"sdk","what":"init"})",
        R"({"kind":"sdk","what":"initialized"})",
        R"({"kind":"banner","what":"create","unit":"b"})",
        R"({"kind":"banner","what":"background","unit":"b"})",
        R"({"kind":"rewarded","what":"load","unit":"r"})",
        R"({"kind":"banner","what":"loaded","unit":"b"})",
        R"({"kind":"rewarded","what":"load_failed","unit":"r","code":204})",
        R"({"kind":"rewarded","what":"show","unit":"r"})",
        R"({"kind":"rewarded","what":"display_failed","unit":"r","code":-24})",
    };
    EXPECT_EQ(lines, expected);
    // Goes through the events of every name, not just the ad ones compared above, so neither value
    // may turn up anywhere in the trace.
    for (const auto& e : trace.events()) {
        EXPECT_EQ(e.dump().find("secret-sdk-key"), std::string::npos);
        EXPECT_EQ(e.dump().find("user-42"), std::string::npos);
    }
}

TEST(SimulatedAdService, UnusableDelaysAreTakenAsZeroWithAWarning) {
    host::LogCapture log;
    SimulatedAdService ads;
    Recorder rec(ads);
    ads.SetInitializeDelay(-1);
    ads.Initialize();
    rec.Step(0);
    EXPECT_EQ(rec.Took(), Strings{"sdk:initialized@0"});
    // NaN compares false with every number, so a due time made from it would never pass a check of
    // the form due <= now.
    ads.Script(AdUnitKind::Rewarded, {.loadDelay = std::numeric_limits<double>::quiet_NaN()});
    ads.LoadRewardedAd("r");
    rec.Step(0);
    EXPECT_EQ(rec.Took(), Strings{"rewarded:loaded@0"});
    // One warning for the negative delay and one for the NaN.
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 2);
}

}  // namespace
