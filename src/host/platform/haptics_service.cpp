#include "host/platform/haptics_service.h"

#include <string>

#include "host/core/log.h"

namespace host {
namespace {

class SilentHaptics final : public HapticsService {
  protected:
    void PlayHaptic(int) override {}
};

HapticsService*& Installed() {
    static HapticsService* service = nullptr;
    return service;
}

}  // namespace

HapticsService& HapticsService::Current() {
    static SilentHaptics silent;
    HapticsService* installed = Installed();
    return installed ? *installed : silent;
}

void HapticsService::SetCurrent(HapticsService* service) {
    Installed() = service;
}

void HapticsService::Play(int hapticType) {
    if (hapticType < 0 || hapticType >= kHapticTypeCount) {
        Log::Warning("haptics: unknown haptic type " + std::to_string(hapticType) +
                     " (expected 0 to " + std::to_string(kHapticTypeCount - 1) +
                     "); nothing played");
        return;
    }
    PlayHaptic(hapticType);
}

}  // namespace host
