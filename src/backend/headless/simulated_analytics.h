// The headless analytics SDK: records every call and traces each progression event.
#pragma once

#include <string>
#include <vector>

#include "host/platform/analytics_service.h"

namespace headless {

class SimulatedAnalytics final : public host::AnalyticsService {
  public:
    struct Event {
        host::ProgressionStatus status;
        std::string text;
    };

    int initializeCount() const { return initializeCount_; }
    const std::vector<Event>& events() const { return events_; }

    void Initialize() override;
    // Traced as `analytics` {"status": "start" | "complete" | "fail", "level": text}.
    void ProgressionEvent(host::ProgressionStatus status, const std::string& text) override;

  private:
    int initializeCount_ = 0;
    std::vector<Event> events_;
};

}  // namespace headless
