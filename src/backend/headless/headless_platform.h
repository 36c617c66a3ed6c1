// The headless backend's platform: owns the simulated SDKs and services and installs them as the
// current ones for as long as it lives.
#pragma once

#include "backend/headless/simulated_ad_service.h"
#include "backend/headless/simulated_analytics.h"
#include "backend/headless/simulated_haptics.h"
#include "backend/headless/simulated_links.h"
#include "backend/headless/simulated_rating.h"

namespace headless {

class HeadlessPlatform {
  public:
    HeadlessPlatform();
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    SimulatedAdService ads;
    SimulatedAnalytics analytics;
    SimulatedHaptics haptics;
    SimulatedLinks links;
    SimulatedRating rating;
};

}  // namespace headless
