/*
 * Enters the ad manager in the global registry, with Describe supplying its fields and operations.
 */
#include "ads/ads_types.h"

#include "ads/max_sdk_ad_manager.h"
#include "host/core/registry.h"

void RegisterAdsTypes() {
    host::Registry::Global().Register<MaxSDKAdManager>("MaxSDKAdManager",
                                                       &MaxSDKAdManager::Describe);
}
