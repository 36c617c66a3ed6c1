// The desktop stand-in of the ad mediation SDK: every advert fills after a short wait and is shown
// by the backend as an overlay over the game. A rewarded or interstitial advert is a card over the
// whole window with a countdown and a close button: closing it before the countdown ends pays no
// reward, and once the countdown runs out the advert pays (rewarded) and closes by itself, so a
// demo played by the bot never waits on a click. The banner is a strip at the bottom of the window.
// While the card is shown it takes every press of the pointer; the banner takes those on it.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "host/platform/ad_service.h"
#include "util/math.h"

namespace sdl {

class GlRenderer;

class OverlayAdService final : public host::AdService {
  public:
    // Seconds of real time (the time passed to Update).
    struct Timing {
        double initializeDelay = 0.2;
        double loadDelay = 0.5;
        double rewardedSeconds = 5;      // the rewarded card's countdown
        double interstitialSeconds = 3;  // the interstitial card's countdown
    };
    enum class Card { None, Rewarded, Interstitial };

    static constexpr int kNotReadyCode = -24;

    OverlayAdService();
    explicit OverlayAdService(Timing timing);

    // --- what the backend reads and feeds -----------------------------------------------------
    Card card() const { return card_; }
    // Whole seconds left on the card's countdown, as the card shows them (0 without a card).
    int secondsLeft() const;
    bool bannerShown() const { return bannerShown_; }
    // Where the parts sit on a screen of w x h pixels (from the bottom-left).
    static util::Rect CardRect(int w, int h);
    static util::Rect CloseButtonRect(int w, int h);
    static util::Rect BannerRect(int w, int h);
    // Whether a press at `p` belongs to the overlay rather than to the game.
    bool TakesPress(util::Vec2 p, int w, int h) const;
    // A press of the pointer at `p`: the close button closes the card (no reward if the countdown
    // had not ended), a press on the banner is its click. Every other press on the card is
    // swallowed. False when the press is not the overlay's.
    bool Press(util::Vec2 p, int w, int h);
    // Draws the card and the banner over the game.
    void Draw(GlRenderer& renderer, int w, int h) const;

    // --- the SDK ---------------------------------------------------------------------------------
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
    enum class State { Empty, Loading, Ready, Showing };
    struct Unit {
        State state = State::Empty;
        std::string id;
    };
    struct Pending {
        double due;
        std::function<void()> deliver;
    };

    void At(double delay, std::function<void()> deliver);
    void Load(Unit& unit, Card kind, const std::string& id);
    void Show(Unit& unit, Card kind, const std::string& id);
    // The card goes; `rewarded` when its countdown was waited out.
    void CloseCard(bool waitedOut);

    Timing timing_;
    double now_ = 0;
    Unit rewarded_;
    Unit interstitial_;
    std::string bannerUnit_;
    bool bannerShown_ = false;
    util::Color bannerColor_{0.1f, 0.1f, 0.1f, 1};
    Card card_ = Card::None;
    std::string cardUnit_;
    double cardEndsAt_ = 0;
    bool cardStarted_ = false;  // the countdown starts with the first Update after the show
    std::deque<Pending> pending_;
};

}  // namespace sdl
