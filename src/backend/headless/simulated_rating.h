// The headless rating popup service: counts the popups asked for and traces each one.
#pragma once

#include "host/platform/rating_service.h"

namespace headless {

class SimulatedRating final : public host::RatingService {
  public:
    int showCount() const { return showCount_; }

    // Traced as `popup` {"kind": "rating"}.
    void ForceShow() override;

  private:
    int showCount_ = 0;
};

}  // namespace headless
