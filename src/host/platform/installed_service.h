// The slot behind each platform service's Current() and SetCurrent(): the backend installs the
// implementation (not owned), and until it does, or once it puts nullptr back, a built-in stand-in
// answers. One slot per service and process, made on first use with its stand-in:
//     using Slot = InstalledService<RatingService, SilentRating>;
//     RatingService& RatingService::Current() { return Slot::Current(); }
#pragma once

namespace host {

template <class Service, class StandIn>
class InstalledService {
  public:
    // The installed service, or the stand-in.
    static Service& Current() {
        Slot& slot = Get();
        return slot.installed != nullptr ? *slot.installed : slot.standIn;
    }
    // nullptr puts the stand-in back.
    static void Install(Service* service) { Get().installed = service; }

  private:
    struct Slot {
        Service* installed = nullptr;
        StandIn standIn;
    };
    static Slot& Get() {
        static Slot slot;
        return slot;
    }
};

}  // namespace host
