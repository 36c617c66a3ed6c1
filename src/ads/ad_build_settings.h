// The ad mediation build data: the SDK key, the user id and the three ad unit ids. They are given
// when the build is configured (never written in the sources) and compiled into one source file.
#pragma once

#include <string>

struct AdBuildSettings {
    std::string sdkKey;  // secret: handed to the SDK only, never logged or traced
    std::string userId;  // handed to the SDK only, never logged or traced
    std::string rewardedUnitId;
    std::string interstitialUnitId;
    std::string bannerUnitId;

    // The values this build was configured with (CMake cache variables VIRALRUSH_AD_SDK_KEY,
    // VIRALRUSH_AD_USER_ID, VIRALRUSH_AD_REWARDED_UNIT, VIRALRUSH_AD_INTERSTITIAL_UNIT,
    // VIRALRUSH_AD_BANNER_UNIT); each is empty unless given.
    static const AdBuildSettings& Get();
};
