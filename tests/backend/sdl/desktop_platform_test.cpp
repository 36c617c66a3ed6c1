/*
 * Exercises the desktop side of the platform: advert cards and a banner, the rating panel, the
 * translation of SDL events into game input, and the frame statistics line. Presses are aimed at
 * the centres of rectangles that the classes themselves report for a 540 x 960 view, so a change
 * of layout need not touch the tests. Advert requests and presses change the card at once, while
 * the listeners hear of it in the next Update. Input is fed as events and can be read after
 * BeginFrame.
 */
#include "backend/sdl/desktop_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/sdl/frame_stats.h"
#include "backend/sdl/input_translator.h"
#include "host/core/engine.h"
#include "host/platform/input.h"

namespace {

using Card = sdl::OverlayAdService::Card;
constexpr int kW = 540;
constexpr int kH = 960;

// What the game hears of rewarded adverts.
struct Heard {
    int loaded = 0;
    int displayed = 0;
    int rewards = 0;
    int hidden = 0;
};

// Short waits for the tests: a load asked for at the start is answered by 0.3 s, and a rewarded
// card counts down for one second.
sdl::OverlayAdService::Timing ShortTiming() {
    sdl::OverlayAdService::Timing t;
    t.initializeDelay = 0.1;
    t.loadDelay = 0.2;
    t.rewardedSeconds = 1;
    t.interstitialSeconds = 1;
    return t;
}

TEST(OverlayAdServiceTest, ARewardedCardPaysOnlyWhenItsCountdownIsWaitedOut) {
    struct Case {
        const char* name;
        double
            closeAt;  // real seconds after the show at which the close button is pressed; <0 never
        int rewards;
    };
    // The countdown is 1 s, so a press at 0.9 is still too early to earn the reward.
    for (const Case& c :
         {Case{"closed at once", 0.05, 0}, Case{"closed late in the countdown", 0.9, 0},
          Case{"waited out", -1, 1}}) {
        SCOPED_TRACE(c.name);
        sdl::OverlayAdService ads(ShortTiming());
        Heard heard;
        host::RewardedAdListener listener;
        listener.onLoaded = [&](auto&, auto&) { ++heard.loaded; };
        listener.onDisplayed = [&](auto&, auto&) { ++heard.displayed; };
        listener.onHidden = [&](auto&, auto&) { ++heard.hidden; };
        listener.onReceivedReward = [&](auto&, auto&, auto&) { ++heard.rewards; };
        ads.AddRewardedListener(listener);
        ads.LoadRewardedAd("unit");
        EXPECT_FALSE(ads.IsRewardedAdReady("unit"));
        ads.Update(0.3);
        ASSERT_EQ(heard.loaded, 1);
        ASSERT_TRUE(ads.IsRewardedAdReady("unit"));
        ads.ShowRewardedAd("unit");
        EXPECT_EQ(ads.card(), Card::Rewarded);
        EXPECT_EQ(heard.displayed, 0);  // callbacks only from Update
        double now = 0.3;
        bool pressed = false;
        // At most 120 frames of 1/60 s, or 2 s, twice the countdown. A card that never hides then
        // fails the checks below instead of looping for ever.
        for (int frame = 0; frame < 120 && heard.hidden == 0; ++frame) {
            now += 1.0 / 60.0;
            // The show was made at 0.3, so closeAt is measured from there. The flag keeps the
            // press to one frame.
            if (!pressed && c.closeAt >= 0 && now - 0.3 >= c.closeAt) {
                const util::Vec2 close = sdl::OverlayAdService::CloseButtonRect(kW, kH).Center();
                EXPECT_TRUE(ads.Press(close, kW, kH));
                // The card goes at the press itself, and the hidden callback follows from the
                // Update below.
                EXPECT_EQ(ads.card(), Card::None);
                pressed = true;
            }
            ads.Update(now);
        }
        EXPECT_EQ(heard.displayed, 1);
        EXPECT_EQ(heard.hidden, 1);
        EXPECT_EQ(heard.rewards, c.rewards);
        EXPECT_EQ(ads.card(), Card::None);
        // The unit loads afresh after its advert.
        EXPECT_FALSE(ads.IsRewardedAdReady("unit"));
    }
}

TEST(OverlayAdServiceTest, ShowingWithNothingReadyFailsToDisplay) {
    sdl::OverlayAdService ads(ShortTiming());
    int failed = 0;
    host::InterstitialAdListener listener;
    listener.onDisplayFailed = [&](auto&, const host::AdErrorInfo& e, auto&) {
        EXPECT_EQ(e.code, sdl::OverlayAdService::kNotReadyCode);
        // The count proves that the callback ran. Without it, the check of the code above could be
        // skipped unnoticed.
        ++failed;
    };
    ads.AddInterstitialListener(listener);
    ads.ShowInterstitial("unit");
    EXPECT_EQ(ads.card(), Card::None);
    ads.Update(0.1);
    EXPECT_EQ(failed, 1);
}

TEST(OverlayAdServiceTest, TheCardTakesEveryPressAndTheBannerOnlyThoseOnItsStrip) {
    sdl::OverlayAdService ads(ShortTiming());
    int clicks = 0;
    host::BannerAdListener listener;
    listener.onClicked = [&](auto&, auto&) { ++clicks; };
    ads.AddBannerListener(listener);
    const util::Vec2 middle{kW / 2.0f, kH / 2.0f};
    const util::Vec2 onBanner = sdl::OverlayAdService::BannerRect(kW, kH).Center();
    EXPECT_FALSE(ads.TakesPress(onBanner, kW, kH));  // no banner yet
    ads.CreateBanner("banner", host::BannerPosition::BottomCenter);
    ads.Update(0.3);
    ASSERT_TRUE(ads.bannerShown());
    // TakesPress only asks whether a press would be taken. It is Press that makes the click, so
    // the count below is 1.
    EXPECT_TRUE(ads.TakesPress(onBanner, kW, kH));
    EXPECT_FALSE(ads.TakesPress(middle, kW, kH));
    EXPECT_TRUE(ads.Press(onBanner, kW, kH));
    ads.Update(0.4);
    EXPECT_EQ(clicks, 1);

    ads.LoadInterstitial("unit");
    ads.Update(0.7);
    ads.ShowInterstitial("unit");
    // The same point was refused while only the banner was up.
    EXPECT_TRUE(ads.TakesPress(middle, kW, kH));
    EXPECT_TRUE(ads.Press(middle, kW, kH));  // swallowed, the card stays
    EXPECT_EQ(ads.card(), Card::Interstitial);
    EXPECT_TRUE(ads.Press(onBanner, kW, kH));  // under the card: not a banner click
    ads.Update(0.8);
    EXPECT_EQ(clicks, 1);
}

TEST(RatingPanelTest, ThePanelHoldsThePointerUntilOneOfItsButtons) {
    // Constructing the platform makes its rating service the current one, which is how ForceShow
    // below reaches platform.rating.
    sdl::DesktopPlatform platform;
    const util::Vec2 middle{kW / 2.0f, kH / 2.0f};
    EXPECT_FALSE(platform.TakesPress(middle, kW, kH));
    host::RatingService::Current().ForceShow();
    EXPECT_TRUE(platform.rating.shown());
    EXPECT_TRUE(platform.Modal());
    EXPECT_TRUE(platform.Press({5, 5}, kW, kH));  // outside the panel: swallowed
    EXPECT_TRUE(platform.rating.shown());
    // A star lights those up to it and leaves the panel open; a lower one takes the rest back.
    EXPECT_TRUE(platform.Press(sdl::RatingPanel::StarRect(3, kW, kH).Center(), kW, kH));
    // Star rectangles are numbered from zero, so pressing number 3 lights four stars, and number 1
    // leaves two.
    EXPECT_EQ(platform.rating.stars(), 4);
    EXPECT_TRUE(platform.Press(sdl::RatingPanel::StarRect(1, kW, kH).Center(), kW, kH));
    EXPECT_EQ(platform.rating.stars(), 2);
    EXPECT_TRUE(platform.rating.shown());
    EXPECT_TRUE(platform.Press(sdl::RatingPanel::NotNowButtonRect(kW, kH).Center(), kW, kH));
    EXPECT_FALSE(platform.rating.shown());
    EXPECT_FALSE(platform.Modal());
    host::RatingService::Current().ForceShow();  // a new showing starts with no star lit
    EXPECT_EQ(platform.rating.stars(), 0);
}

TEST(InputTranslatorTest, TheLeftButtonIsTheFirstFingerAndTheMouseAsItIs) {
    host::Engine engine;
    host::Input& input = host::Input::Current();
    // A HiDPI window: 270 x 480 points, 540 x 960 pixels.
    const sdl::WindowGeometry g{270, 480, 540, 960};
    sdl::InputTranslator translator;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // The window has two pixels to a point: x 135 becomes 270, and y 120 becomes 240 from the top,
    // which is 960 - 240 = 720 from the bottom.
    down.button.x = 135;
    down.button.y = 120;
    EXPECT_TRUE(translator.Feed(down, g, input));
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch().phase, host::TouchPhase::Began);
    EXPECT_FLOAT_EQ(input.GetTouch().position.x, 270);
    EXPECT_FLOAT_EQ(input.GetTouch().position.y, 720);  // from the bottom, in pixels
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    // From 135 to 35 is -100 points, hence the delta of -200 pixels.
    move.motion.x = 35;
    move.motion.y = 120;
    translator.Feed(move, g, input);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch().phase, host::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.GetTouch().deltaPosition.x, -200);
    // No event was fed since the last frame, so the held finger turns from moved to stationary.
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch().phase, host::TouchPhase::Stationary);

    // Mouse events SDL makes up from a touch are not heard twice.
    SDL_Event fromTouch = move;
    fromTouch.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(translator.Feed(fromTouch, g, input));

    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    translator.Feed(up, g, input);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch().phase, host::TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // An ended touch is reported for one frame and is gone in the next.
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);

    // A real touch is the first finger too; a second finger is not heard.
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window: 0.5 of 540 is 270, and 0.25 of 960 is
    // 240 from the top, or 720 from the bottom.
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    EXPECT_TRUE(translator.Feed(touch, g, input));
    // Finger 7 is still down, so finger 8 is turned away and the position read below stays that of
    // the first.
    SDL_Event second = touch;
    second.tfinger.fingerId = 8;
    EXPECT_FALSE(translator.Feed(second, g, input));
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetTouch().position.x, 270);
    EXPECT_FLOAT_EQ(input.GetTouch().position.y, 720);
    translator.CancelFinger(input);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch().phase, host::TouchPhase::Canceled);
}

TEST(FrameStatsTest, ALineASecondWithTheMedianAndTheWorstFrame) {
    EXPECT_EQ(sdl::FrameStats::Line(60, 16.4, 17.9, {31, 12400}),
              "60.0 fps, frame 16.4 ms median, 17.9 ms worst, 31 draw calls, 12400 triangles");
    sdl::FrameStats stats;
    // 29 frames of 20 ms make 0.58 s, short of the second that a line needs.
    for (int i = 0; i < 29; ++i)
        stats.Add(0.02, {10, 100});
    EXPECT_FALSE(stats.TakeLine().has_value());
    // The draw calls and triangles in the line are not medians: 29 of the 50 frames had 10 calls,
    // yet the line says 12. The rate is 50 / 1.08 = 46.3.
    stats.Add(0.05, {12, 300});
    for (int i = 0; i < 20; ++i)
        stats.Add(0.0225, {12, 300});
    // 50 frames over 1.08 s: the median of 29 x 20 ms, 20 x 22.5 ms and one 50 ms frame.
    EXPECT_EQ(stats.TakeLine(),
              "46.3 fps, frame 20.0 ms median, 50.0 ms worst, 12 draw calls, "
              "300 triangles");
    // Taking the line starts a new period, so a second call has nothing to give.
    EXPECT_FALSE(stats.TakeLine().has_value());
}

}  // namespace
