#include "ads/ad_build_settings.h"

// The build passes each value as a string literal; a build configured without it gets "".
#ifndef VIRALRUSH_AD_SDK_KEY
#define VIRALRUSH_AD_SDK_KEY ""
#endif
#ifndef VIRALRUSH_AD_USER_ID
#define VIRALRUSH_AD_USER_ID ""
#endif
#ifndef VIRALRUSH_AD_REWARDED_UNIT
#define VIRALRUSH_AD_REWARDED_UNIT ""
#endif
#ifndef VIRALRUSH_AD_INTERSTITIAL_UNIT
#define VIRALRUSH_AD_INTERSTITIAL_UNIT ""
#endif
#ifndef VIRALRUSH_AD_BANNER_UNIT
#define VIRALRUSH_AD_BANNER_UNIT ""
#endif

const AdBuildSettings& AdBuildSettings::Get() {
    static const AdBuildSettings settings{VIRALRUSH_AD_SDK_KEY, VIRALRUSH_AD_USER_ID,
                                          VIRALRUSH_AD_REWARDED_UNIT,
                                          VIRALRUSH_AD_INTERSTITIAL_UNIT, VIRALRUSH_AD_BANNER_UNIT};
    return settings;
}
