#include "host/platform/rating_service.h"

namespace host {
namespace {

class SilentRating final : public RatingService {
  public:
    void ForceShow() override {}
};

RatingService*& Installed() {
    static RatingService* service = nullptr;
    return service;
}

}  // namespace

RatingService& RatingService::Current() {
    static SilentRating silent;
    RatingService* installed = Installed();
    return installed ? *installed : silent;
}

void RatingService::SetCurrent(RatingService* service) {
    Installed() = service;
}

}  // namespace host
