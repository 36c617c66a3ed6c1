/*
 * Keeps the one rating service in a shared slot, with a built-in whose popup request does nothing
 * as the slot's fallback.
 */
#include "host/platform/rating_service.h"

#include "host/platform/installed_service.h"

namespace host {
namespace {

class SilentRating final : public RatingService {
  public:
    void ForceShow() override {}
};

using Slot = InstalledService<RatingService, SilentRating>;

}  // namespace

RatingService& RatingService::Current() {
    return Slot::Current();
}

void RatingService::SetCurrent(RatingService* service) {
    Slot::Install(service);
}

}  // namespace host
