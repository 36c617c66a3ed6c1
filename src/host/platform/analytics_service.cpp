#include "host/platform/analytics_service.h"

#include "host/platform/installed_service.h"

namespace host {
namespace {

class SilentAnalytics final : public AnalyticsService {
  public:
    void Initialize() override {}
    void ProgressionEvent(ProgressionStatus, const std::string&) override {}
};

using Slot = InstalledService<AnalyticsService, SilentAnalytics>;

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the three enumerators; the switch has no default, so
    // compilers can warn when an enumerator is added.
    return "?";
}

AnalyticsService& AnalyticsService::Current() {
    return Slot::Current();
}

void AnalyticsService::SetCurrent(AnalyticsService* service) {
    Slot::Install(service);
}

}  // namespace host
