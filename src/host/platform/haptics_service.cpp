#include "host/platform/haptics_service.h"

#include <string>

#include "host/core/log.h"
#include "host/platform/installed_service.h"

namespace host {
namespace {

class SilentHaptics final : public HapticsService {
  protected:
    void PlayHaptic(int) override {}
};

using Slot = InstalledService<HapticsService, SilentHaptics>;

}  // namespace

HapticsService& HapticsService::Current() {
    return Slot::Current();
}

void HapticsService::SetCurrent(HapticsService* service) {
    Slot::Install(service);
}

void HapticsService::Play(int hapticType) {
    // With seven types, 6 passes and 7 is refused; a negative number is refused too.
    if (hapticType < 0 || hapticType >= kHapticTypeCount) {
        Log::Warning("haptics: unknown haptic type " + std::to_string(hapticType) +
                     " (expected 0 to " + std::to_string(kHapticTypeCount - 1) +
                     "); nothing played");
        return;
    }
    PlayHaptic(hapticType);
}

}  // namespace host
