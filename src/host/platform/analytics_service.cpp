#include "host/platform/analytics_service.h"

namespace host {
namespace {

class SilentAnalytics final : public AnalyticsService {
  public:
    void Initialize() override {}
    void ProgressionEvent(ProgressionStatus, const std::string&) override {}
};

AnalyticsService*& Installed() {
    static AnalyticsService* service = nullptr;
    return service;
}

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
    return "?";
}

AnalyticsService& AnalyticsService::Current() {
    static SilentAnalytics silent;
    AnalyticsService* installed = Installed();
    return installed ? *installed : silent;
}

void AnalyticsService::SetCurrent(AnalyticsService* service) {
    Installed() = service;
}

}  // namespace host
