/*
 * Installs its own members as the five current platform services, and decides which overlay gets a
 * press. The advert card comes first, then the rating panel, then what is left of the adverts.
 */
#include "backend/sdl/desktop_platform.h"

namespace sdl {

DesktopPlatform::DesktopPlatform() : DesktopPlatform(OverlayAdService::Timing{}) {}

DesktopPlatform::DesktopPlatform(OverlayAdService::Timing adTiming) : ads(adTiming) {
    host::AdService::SetCurrent(&ads);
    host::AnalyticsService::SetCurrent(&analytics);
    host::HapticsService::SetCurrent(&haptics);
    host::LinkService::SetCurrent(&links);
    host::RatingService::SetCurrent(&rating);
}

// The members outlive this body, so no current pointer is left to a destroyed service. Services
// that were current before this object are not put back.
DesktopPlatform::~DesktopPlatform() {
    host::AdService::SetCurrent(nullptr);
    host::AnalyticsService::SetCurrent(nullptr);
    host::HapticsService::SetCurrent(nullptr);
    host::LinkService::SetCurrent(nullptr);
    host::RatingService::SetCurrent(nullptr);
}

// A shown rating panel claims every point; otherwise the adverts decide by position.
bool DesktopPlatform::TakesPress(util::Vec2 p, int w, int h) const {
    return rating.shown() || ads.TakesPress(p, w, h);
}

bool DesktopPlatform::Press(util::Vec2 p, int w, int h) {
    // The advert card lies over everything, the rating panel over the banner.
    if (ads.card() != OverlayAdService::Card::None) return ads.Press(p, w, h);
    if (rating.Press(p, w, h)) return true;
    return ads.Press(p, w, h);
}

// A banner alone is not modal.
bool DesktopPlatform::Modal() const {
    return rating.shown() || ads.card() != OverlayAdService::Card::None;
}

void DesktopPlatform::Draw(GlRenderer& renderer, int w, int h) const {
    // The card covers the whole window, the rating panel too.
    if (ads.card() == OverlayAdService::Card::None) rating.Draw(renderer, w, h);
    ads.Draw(renderer, w, h);
}

}  // namespace sdl
