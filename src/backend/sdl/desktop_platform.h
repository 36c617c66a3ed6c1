// The desktop backend's platform: owns the stand-ins of the phone services and installs them as
// the current ones for as long as it lives. The stand-ins that show something (the advert card
// and banner, the rating panel) are drawn over the game and take the pointer while shown.
#pragma once

#include "backend/sdl/overlay_ad_service.h"
#include "backend/sdl/rating_panel.h"
#include "backend/sdl/system_links.h"
#include "backend/sdl/traced_analytics.h"
#include "backend/sdl/traced_haptics.h"
#include "util/math.h"

namespace sdl {

class DesktopPlatform {
  public:
    DesktopPlatform();
    explicit DesktopPlatform(OverlayAdService::Timing adTiming);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Whether a press at `p` (pixels from the bottom-left of a w x h screen) is an overlay's.
    bool TakesPress(util::Vec2 p, int w, int h) const;
    // Gives the press to the topmost overlay that takes it; false when none does.
    bool Press(util::Vec2 p, int w, int h);
    // Whether an overlay covers the whole window (the game then gets no pointer at all).
    bool Modal() const;
    void Draw(GlRenderer& renderer, int w, int h) const;

    OverlayAdService ads;
    RatingPanel rating;
    SystemLinks links;
    TracedHaptics haptics;
    TracedAnalytics analytics;
};

}  // namespace sdl
