/*
 * Hands the addresses of the platform's own members to the static service slots, and nulls those
 * slots on destruction.
 */
#include "backend/headless/headless_platform.h"

namespace headless {

HeadlessPlatform::HeadlessPlatform() {
    host::AdService::SetCurrent(&ads);
    host::AnalyticsService::SetCurrent(&analytics);
    host::HapticsService::SetCurrent(&haptics);
    host::LinkService::SetCurrent(&links);
    host::RatingService::SetCurrent(&rating);
}

// This body runs before the members are destroyed. It resets unconditionally, so two platforms
// must not overlap in lifetime.
HeadlessPlatform::~HeadlessPlatform() {
    host::AdService::SetCurrent(nullptr);
    host::AnalyticsService::SetCurrent(nullptr);
    host::HapticsService::SetCurrent(nullptr);
    host::LinkService::SetCurrent(nullptr);
    host::RatingService::SetCurrent(nullptr);
}

}  // namespace headless
