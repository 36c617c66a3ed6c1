// Analytics on the desktop: no SDK to send to, so every progression event is a trace line (the
// same as a headless run writes), which is also what the run's level report reads.
#pragma once

#include <string>

#include "host/platform/analytics_service.h"

namespace sdl {

class TracedAnalytics final : public host::AnalyticsService {
  public:
    void Initialize() override {}
    // Traced as `analytics` {"status", "level"}.
    void ProgressionEvent(host::ProgressionStatus status, const std::string& text) override;
};

}  // namespace sdl
