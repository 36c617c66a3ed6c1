/*
 * Plays the part of an ad SDK inside the program: requests move a slot per advert kind through
 * empty, loading, ready and showing, and answers to listeners are queued with At instead of being
 * called on the spot. Update is the clock: it starts or ends the card's countdown, then delivers
 * the queued answers that have come due. Show and Press change the card at once and queue only the
 * news of it. Rewarded and interstitial adverts have separate slots but share the single card, so
 * one can't be shown over the other.
 */
#include "backend/sdl/overlay_ad_service.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/sdl/gl_renderer.h"
#include "host/core/trace.h"

namespace sdl {
namespace {

const char* KindName(OverlayAdService::Card kind) {
    return kind == OverlayAdService::Card::Rewarded ? "rewarded" : "interstitial";
}

void TraceAd(std::string_view kind, std::string_view what, const std::string& unit = {},
             std::optional<int> code = std::nullopt) {
    nlohmann::ordered_json fields{{"kind", kind}, {"what", what}};
    if (!unit.empty()) fields["unit"] = unit;
    if (code) fields["code"] = *code;
    host::Trace::Current().Emit("ad", std::move(fields));
}

host::AdInfo InfoFor(const std::string& unit) {
    return host::AdInfo{unit, "desktop", 0};
}

// The card's and the banner's sizes follow the window's width, so they read alike at any size.
float Scale(int w) {
    // A window 540 pixels wide gives 1, so the sizes below are pixels at that width; at 1080 the
    // factor is 2 and the 56-unit close button measures 112 pixels.
    return static_cast<float>(w) / 540.0f;
}

// Dark text on a light background (the game may set the banner's colour to anything), light
// text on a dark one.
util::Color ReadableOn(util::Color background) {
    // Weighted by how bright the eye finds each channel. The default banner colour, 0.1 in each,
    // gives 0.1 and so gets white text.
    const float luminance =
        0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b;
    return luminance > 0.5f ? util::Color{0.1f, 0.1f, 0.1f, 1} : util::Color{1, 1, 1, 1};
}

}  // namespace

OverlayAdService::OverlayAdService() : OverlayAdService(Timing{}) {}

OverlayAdService::OverlayAdService(Timing timing) : timing_(timing) {}

int OverlayAdService::secondsLeft() const {
    if (card_ == Card::None) return 0;
    const double total =
        card_ == Card::Rewarded ? timing_.rewardedSeconds : timing_.interstitialSeconds;
    // Before the first Update after a show there is no end time yet, so the full countdown is
    // reported. Rounding up keeps 1 on the card through the last second: 4.2 s left reads as 5,
    // and 0.3 s as 1.
    const double left = cardStarted_ ? cardEndsAt_ - now_ : total;
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

util::Rect OverlayAdService::CardRect(int w, int h) {
    return {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

util::Rect OverlayAdService::CloseButtonRect(int w, int h) {
    const float size = 56 * Scale(w);
    const float margin = 16 * Scale(w);
    // With y counted from the bottom this is the top right corner: in a 540 x 960 window the
    // button starts at (468, 888).
    return {static_cast<float>(w) - size - margin, static_cast<float>(h) - size - margin, size,
            size};
}

util::Rect OverlayAdService::BannerRect(int w, int /*h*/) {
    return {0, 0, static_cast<float>(w), 60 * Scale(w)};
}

bool OverlayAdService::TakesPress(util::Vec2 p, int w, int h) const {
    // Has to agree with Press about whose press it is: the card is tested first, and the banner
    // counts only when no card is up.
    if (card_ != Card::None) return true;
    return bannerShown_ && BannerRect(w, h).Contains(p);
}

bool OverlayAdService::Press(util::Vec2 p, int w, int h) {
    if (card_ != Card::None) {
        if (CloseButtonRect(w, h).Contains(p)) CloseCard(false);
        return true;
    }
    if (!bannerShown_ || !BannerRect(w, h).Contains(p)) return false;
    // Copied because the click is delivered by a later Update, and a CreateBanner call before then
    // would replace bannerUnit_.
    const std::string unit = bannerUnit_;
    At(0, [this, unit] {
        TraceAd("banner", "clicked", unit);
        NotifyBanner([&](const host::BannerAdListener& l) {
            if (l.onClicked) l.onClicked(unit, InfoFor(unit));
        });
    });
    return true;
}

void OverlayAdService::Draw(GlRenderer& renderer, int w, int h) const {
    const float u = Scale(w);
    if (bannerShown_ && card_ == Card::None) {
        const util::Rect b = BannerRect(w, h);
        renderer.DrawOverlayRect(b.x, b.y, b.width, b.height, bannerColor_);
        renderer.DrawOverlayText("Advert banner", b.x + 16 * u, b.y + 20 * u, 22 * u,
                                 ReadableOn(bannerColor_));
    }
    if (card_ == Card::None) return;
    const util::Rect c = CardRect(w, h);
    renderer.DrawOverlayRect(c.x, c.y, c.width, c.height, {0.08f, 0.08f, 0.12f, 0.94f});
    const std::string title = card_ == Card::Rewarded ? "Rewarded advert" : "Advert";
    renderer.DrawOverlayText(title, 40 * u, c.height * 0.6f, 44 * u, {1, 1, 1, 1});
    const int left = secondsLeft();
    const std::string line =
        card_ == Card::Rewarded
            ? (left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned")
            : "Closes in " + std::to_string(left) + " s";
    renderer.DrawOverlayText(line, 40 * u, c.height * 0.5f, 32 * u, {0.9f, 0.9f, 0.6f, 1});
    if (card_ == Card::Rewarded && left > 0) {
        renderer.DrawOverlayText("Closing now pays no reward", 40 * u, c.height * 0.44f, 22 * u,
                                 {0.8f, 0.8f, 0.8f, 1});
    }
    const util::Rect x = CloseButtonRect(w, h);
    renderer.DrawOverlayRect(x.x, x.y, x.width, x.height, {0.85f, 0.85f, 0.85f, 1});
    renderer.DrawOverlayText("X", x.x + x.width * 0.3f, x.y + x.height * 0.25f, x.height * 0.5f,
                             {0.1f, 0.1f, 0.1f, 1});
}

void OverlayAdService::SetSdkKey(const std::string&) {
    TraceAd("sdk", "set_sdk_key");
}

void OverlayAdService::SetUserId(const std::string&) {
    TraceAd("sdk", "set_user_id");
}

void OverlayAdService::Initialize() {
    TraceAd("sdk", "init");
    At(timing_.initializeDelay, [this] {
        TraceAd("sdk", "initialized");
        NotifyInitialized();
    });
}

void OverlayAdService::LoadRewardedAd(const std::string& unit) {
    Load(rewarded_, Card::Rewarded, unit);
}

bool OverlayAdService::IsRewardedAdReady(const std::string&) {
    // The kind has one slot, so the answer is the same whichever unit is asked about.
    return rewarded_.state == State::Ready;
}

void OverlayAdService::ShowRewardedAd(const std::string& unit) {
    Show(rewarded_, Card::Rewarded, unit);
}

void OverlayAdService::LoadInterstitial(const std::string& unit) {
    Load(interstitial_, Card::Interstitial, unit);
}

bool OverlayAdService::IsInterstitialReady(const std::string&) {
    return interstitial_.state == State::Ready;
}

void OverlayAdService::ShowInterstitial(const std::string& unit) {
    Show(interstitial_, Card::Interstitial, unit);
}

void OverlayAdService::CreateBanner(const std::string& unit, host::BannerPosition) {
    TraceAd("banner", "create", unit);
    bannerUnit_ = unit;
    // The unit is remembered at once, but the strip appears and starts to take presses only after
    // the load delay. A colour set in between is kept for its first Draw.
    At(timing_.loadDelay, [this, unit] {
        bannerShown_ = true;
        TraceAd("banner", "loaded", unit);
        NotifyBanner([&](const host::BannerAdListener& l) {
            if (l.onLoaded) l.onLoaded(unit, InfoFor(unit));
        });
    });
}

void OverlayAdService::SetBannerBackgroundColor(const std::string& unit, util::Color color) {
    TraceAd("banner", "background", unit);
    bannerColor_ = color;
}

void OverlayAdService::Update(double realTime) {
    // The clock never runs backwards: an earlier time leaves now_ as it was, so countdowns and due
    // times can't stretch.
    if (realTime > now_) now_ = realTime;
    // The end time is counted from this Update, not from the show, so a long frame in between
    // takes nothing off the countdown. As the two branches exclude each other, a card is always
    // started in one Update and closed by a later one.
    if (card_ != Card::None && !cardStarted_) {
        cardStarted_ = true;
        cardEndsAt_ = now_ + (card_ == Card::Rewarded ? timing_.rewardedSeconds
                                                      : timing_.interstitialSeconds);
    } else if (card_ != Card::None && now_ >= cardEndsAt_) {
        // Done before the queue is read: the answer it queues is due at now_, so the loop below
        // delivers it in this same Update.
        CloseCard(true);
    }
    // Answers made due by a callback wait for the next Update, so none re-enters its caller.
    std::vector<std::function<void()>> due;
    // Due answers are taken out of the queue before one of them runs, since a callback may call
    // At, and growing the deque would invalidate the iterator. They run in the order they were
    // queued, not by due time: a 0.5 s answer queued before a 0.2 s one goes first if a single
    // Update passes both.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due > now_) {
            ++it;
            continue;
        }
        due.push_back(std::move(it->deliver));
        it = pending_.erase(it);
    }
    for (const auto& deliver : due)
        deliver();
}

void OverlayAdService::At(double delay, std::function<void()> deliver) {
    // A delay of 0 is due at now_, which Update's test accepts, so the answer comes with the next
    // Update even if the time passed to it hasn't moved.
    pending_.push_back({now_ + delay, std::move(deliver)});
}

void OverlayAdService::Load(Unit& unit, Card kind, const std::string& id) {
    TraceAd(KindName(kind), "load", id);
    // Only an empty slot takes a load. A request made while an advert is loading, ready or showing
    // is traced and gets no answer of its own.
    if (unit.state != State::Empty) return;
    unit.state = State::Loading;
    unit.id = id;
    // The slot is captured by reference, which holds because it is a member of the same object
    // that owns the queue. Nothing else moves a slot out of Loading, so it is still waiting when
    // this runs.
    At(timing_.loadDelay, [this, &unit, kind, id] {
        unit.state = State::Ready;
        TraceAd(KindName(kind), "loaded", id);
        const host::AdInfo info = InfoFor(id);
        if (kind == Card::Rewarded) {
            NotifyRewarded([&](const host::RewardedAdListener& l) {
                if (l.onLoaded) l.onLoaded(id, info);
            });
        } else {
            NotifyInterstitial([&](const host::InterstitialAdListener& l) {
                if (l.onLoaded) l.onLoaded(id, info);
            });
        }
    });
}

void OverlayAdService::Show(Unit& unit, Card kind, const std::string& id) {
    TraceAd(KindName(kind), "show", id);
    // A refused show changes no state: a ready advert turned down because another card is up stays
    // ready and can be shown later.
    if (unit.state != State::Ready || card_ != Card::None) {
        At(0, [kind, id, this] {
            const host::AdErrorInfo error{kNotReadyCode, "no advert ready"};
            TraceAd(KindName(kind), "display_failed", id, error.code);
            const host::AdInfo info = InfoFor(id);
            if (kind == Card::Rewarded) {
                NotifyRewarded([&](const host::RewardedAdListener& l) {
                    if (l.onDisplayFailed) l.onDisplayFailed(id, error, info);
                });
            } else {
                NotifyInterstitial([&](const host::InterstitialAdListener& l) {
                    if (l.onDisplayFailed) l.onDisplayFailed(id, error, info);
                });
            }
        });
        return;
    }
    // The card is up from here on, taking presses and being drawn, though listeners hear of it
    // only with the next Update.
    unit.state = State::Showing;
    card_ = kind;
    cardUnit_ = id;
    // Without this reset the end time of the previous card would still apply, and the next Update
    // would close the new card at once.
    cardStarted_ = false;
    At(0, [kind, id, this] {
        TraceAd(KindName(kind), "displayed", id);
        const host::AdInfo info = InfoFor(id);
        if (kind == Card::Rewarded) {
            NotifyRewarded([&](const host::RewardedAdListener& l) {
                if (l.onDisplayed) l.onDisplayed(id, info);
            });
        } else {
            NotifyInterstitial([&](const host::InterstitialAdListener& l) {
                if (l.onDisplayed) l.onDisplayed(id, info);
            });
        }
    });
}

void OverlayAdService::CloseCard(bool waitedOut) {
    // Kind and unit are copied for the queued answer, as a new Show may overwrite both members
    // before it runs. The slot is emptied now, not in the answer, so a listener told of the
    // closing can load the next advert straight away. If the card closes before its "displayed"
    // answer went out, that one is still ahead in the queue and arrives first.
    const Card kind = card_;
    const std::string id = cardUnit_;
    card_ = Card::None;
    (kind == Card::Rewarded ? rewarded_ : interstitial_).state = State::Empty;
    At(0, [this, kind, id, waitedOut] {
        const host::AdInfo info = InfoFor(id);
        if (kind == Card::Rewarded) {
            // The reward is announced before "hidden", so a listener that settles up on hiding
            // already knows whether it was earned. For an interstitial, waitedOut makes no
            // difference.
            if (waitedOut) {
                TraceAd("rewarded", "reward", id);
                const host::AdReward reward{"reward", 1};
                NotifyRewarded([&](const host::RewardedAdListener& l) {
                    if (l.onReceivedReward) l.onReceivedReward(id, reward, info);
                });
            }
            TraceAd("rewarded", "hidden", id);
            NotifyRewarded([&](const host::RewardedAdListener& l) {
                if (l.onHidden) l.onHidden(id, info);
            });
            return;
        }
        TraceAd("interstitial", "hidden", id);
        NotifyInterstitial([&](const host::InterstitialAdListener& l) {
            if (l.onHidden) l.onHidden(id, info);
        });
    });
}

}  // namespace sdl
