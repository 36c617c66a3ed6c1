// The store's rating popup service. The backend installs the implementation; until then a silent
// one stands in.
#pragma once

namespace host {

class RatingService {
  public:
    virtual ~RatingService() = default;

    // The installed service, or the built-in one that shows nothing.
    static RatingService& Current();
    // Not owned; the caller keeps it alive while installed. nullptr puts the built-in one back.
    static void SetCurrent(RatingService* service);

    // Shows the rating popup now, with no closing callback. Whether the system really shows it
    // (stores limit how often) is the service's own affair.
    virtual void ForceShow() = 0;
};

}  // namespace host
