#include "host/platform/ad_service.h"

#include <algorithm>
#include <utility>

#include "host/core/engine.h"
#include "host/platform/installed_service.h"

namespace host {
namespace {

// Calls each listener present when the walk starts and still present when its turn comes. The
// listener is copied before the call so that removing it from inside its own callback is safe.
template <typename Entries, typename Call>
void Walk(const Entries& entries, const Call& call) {
    std::vector<AdService::ListenerId> ids;
    ids.reserve(entries.size());
    for (const auto& e : entries)
        ids.push_back(e.id);
    for (const AdService::ListenerId id : ids) {
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [id](const auto& e) { return e.id == id; });
        if (it == entries.end()) continue;
        const auto listener = it->listener;
        call(listener);
    }
}

template <typename Entries>
bool EraseId(Entries& entries, AdService::ListenerId id) {
    return std::erase_if(entries, [id](const auto& e) { return e.id == id; }) > 0;
}

const AdErrorInfo kNoAdverts{-1, "no ad backend in this build"};

// Stands in while no backend is installed: the SDK initialises, nothing ever fills and a show
// fails to display. Answers wait for the next Update like any real SDK's.
class NoAdverts final : public AdService {
  public:
    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void Initialize() override {
        Later([this] { NotifyInitialized(); });
    }

    void LoadRewardedAd(const std::string& unit) override {
        Later([this, unit] {
            NotifyRewarded([&](const RewardedAdListener& l) {
                if (l.onLoadFailed) l.onLoadFailed(unit, kNoAdverts);
            });
        });
    }
    bool IsRewardedAdReady(const std::string&) override { return false; }
    void ShowRewardedAd(const std::string& unit) override {
        Later([this, unit] {
            NotifyRewarded([&](const RewardedAdListener& l) {
                if (l.onDisplayFailed) l.onDisplayFailed(unit, kNoAdverts, AdInfo{unit, {}, 0});
            });
        });
    }

    void LoadInterstitial(const std::string& unit) override {
        Later([this, unit] {
            NotifyInterstitial([&](const InterstitialAdListener& l) {
                if (l.onLoadFailed) l.onLoadFailed(unit, kNoAdverts);
            });
        });
    }
    bool IsInterstitialReady(const std::string&) override { return false; }
    void ShowInterstitial(const std::string& unit) override {
        Later([this, unit] {
            NotifyInterstitial([&](const InterstitialAdListener& l) {
                if (l.onDisplayFailed) l.onDisplayFailed(unit, kNoAdverts, AdInfo{unit, {}, 0});
            });
        });
    }

    void CreateBanner(const std::string& unit, BannerPosition) override {
        Later([this, unit] {
            NotifyBanner([&](const BannerAdListener& l) {
                if (l.onLoadFailed) l.onLoadFailed(unit, kNoAdverts);
            });
        });
    }
    void SetBannerBackgroundColor(const std::string&, util::Color) override {}

    void Update(double) override {
        // Answers queued by these answers wait for the next Update.
        std::vector<std::function<void()>> due;
        due.swap(pending_);
        for (const auto& answer : due)
            answer();
    }

  private:
    void Later(std::function<void()> answer) { pending_.push_back(std::move(answer)); }

    std::vector<std::function<void()>> pending_;
};

using Slot = InstalledService<AdService, NoAdverts>;

// Delivers the SDK's callbacks in every frame of the engine it is made in, before the frame's
// input and clicks (so an answer never arrives in the frame of the tap that asked for it). Made in
// the running engine whenever the service is reached: every request, and every installation, goes
// through Current() or SetCurrent().
class AdCallbackDelivery final : public EngineService {
  public:
    explicit AdCallbackDelivery(Engine& engine) : engine_(engine) {}

    static void MakeInRunningEngine() {
        if (Engine::HasCurrent()) Engine::Current().Service<AdCallbackDelivery>();
    }

    void OnPhase(FramePhase phase) override {
        if (phase == FramePhase::PlatformCallbacks)
            Slot::Current().Update(engine_.clock().unscaledTime());
    }

  private:
    Engine& engine_;
};

}  // namespace

AdService& AdService::Current() {
    AdCallbackDelivery::MakeInRunningEngine();
    return Slot::Current();
}

void AdService::SetCurrent(AdService* service) {
    AdCallbackDelivery::MakeInRunningEngine();
    Slot::Install(service);
}

AdService::ListenerId AdService::AddInitializedListener(std::function<void()> onInitialized) {
    const ListenerId id = nextId_++;
    initialized_.push_back({id, std::move(onInitialized)});
    return id;
}

AdService::ListenerId AdService::AddRewardedListener(RewardedAdListener listener) {
    const ListenerId id = nextId_++;
    rewarded_.push_back({id, std::move(listener)});
    return id;
}

AdService::ListenerId AdService::AddInterstitialListener(InterstitialAdListener listener) {
    const ListenerId id = nextId_++;
    interstitial_.push_back({id, std::move(listener)});
    return id;
}

AdService::ListenerId AdService::AddBannerListener(BannerAdListener listener) {
    const ListenerId id = nextId_++;
    banner_.push_back({id, std::move(listener)});
    return id;
}

void AdService::RemoveListener(ListenerId id) {
    if (EraseId(initialized_, id)) return;
    if (EraseId(rewarded_, id)) return;
    if (EraseId(interstitial_, id)) return;
    EraseId(banner_, id);
}

void AdService::NotifyInitialized() {
    Walk(initialized_, [](const std::function<void()>& onInitialized) {
        if (onInitialized) onInitialized();
    });
}

void AdService::NotifyRewarded(const std::function<void(const RewardedAdListener&)>& call) {
    Walk(rewarded_, call);
}

void AdService::NotifyInterstitial(const std::function<void(const InterstitialAdListener&)>& call) {
    Walk(interstitial_, call);
}

void AdService::NotifyBanner(const std::function<void(const BannerAdListener&)>& call) {
    Walk(banner_, call);
}

}  // namespace host
