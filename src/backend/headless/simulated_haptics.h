// The headless haptics service: records every haptic played and traces each one.
#pragma once

#include <vector>

#include "host/platform/haptics_service.h"

namespace headless {

class SimulatedHaptics final : public host::HapticsService {
  public:
    // The types played, in order (out-of-range requests never get here).
    const std::vector<int>& played() const { return played_; }

  protected:
    // Traced as `haptic` {"type": n}.
    void PlayHaptic(int hapticType) override;

  private:
    std::vector<int> played_;
};

}  // namespace headless
