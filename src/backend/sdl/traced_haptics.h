// Haptics on the desktop: there is nothing to vibrate, so a haptic is only a trace line.
#pragma once

#include "host/platform/haptics_service.h"

namespace sdl {

class TracedHaptics final : public host::HapticsService {
  protected:
    // Traced as `haptic` {"type": n}.
    void PlayHaptic(int hapticType) override;
};

}  // namespace sdl
