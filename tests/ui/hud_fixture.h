// The flow scene of the game tests plus what the HUD's money side needs: the counter and its
// icon, a coin template with a pool name, the advert manager over the simulated ad SDK, and a
// complete panel holding a reward meter with its arrow, reward text and both buttons.
#pragma once

#include <string>

#include "ads/max_sdk_ad_manager.h"
#include "backend/headless/simulated_ad_service.h"
#include "game/flow/flow_fixture.h"
#include "host/core/trace.h"
#include "host/render/animator.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_text.h"
#include "ui/random_reward_meter.h"

namespace hud_test {

using headless::AdUnitKind;
using headless::SimulatedAdService;
using Outcome = SimulatedAdService::Outcome;

inline Outcome Advert(Outcome::Show show, Outcome::Load load = Outcome::Load::Fill) {
    Outcome o;
    o.load = load;
    o.loadDelay = 0;
    o.show = show;
    o.closeDelay = 0.1;
    return o;
}

class HudTest : public flow_test::FlowTest {
  protected:
    HudTest() {
        ads.SetInitializeDelay(0);
        ads.SetDefaultOutcome(AdUnitKind::Rewarded, Advert(Outcome::Show::Reward));
        ads.SetDefaultOutcome(AdUnitKind::Interstitial, Advert(Outcome::Show::Reward));
        host::AdService::SetCurrent(&ads);
    }
    ~HudTest() override { host::AdService::SetCurrent(nullptr); }

    // The flow scene, the money side of the HUD and the complete panel (off), set up by one
    // frame, on the given saved level.
    void BuildHud(int level = 1) {
        Build(3);
        record()._ExternalLevel = level;
        record()._LevelsCompleted = level;
        host::SceneObject* adsObject = Make("Ads");
        adsObject->SetActive(false);
        adManager = adsObject->AddComponent<MaxSDKAdManager>();
        adManager->_RewardedAdsUnitID = "rw";
        adManager->_InterstitialAdsUnitID = "is";
        adsObject->SetActive(true);
        controller->_AdManager = adManager;
        controller->_MinMoney = 25;

        host::SceneObject* counter = Make("MoneyCount");
        counter->AddComponent<host::RectTransform>();
        ui->_MoneyCountText = counter->AddComponent<host::UIText>();
        host::SceneObject* icon = Make("CoinsImg");
        coinsImg = icon->AddComponent<host::RectTransform>();
        icon->node().SetPosition({500, 1800, 0});
        ui->_CoinsImg = coinsImg;
        host::SceneObject* coin = Make("Coin3D");
        coin->AddComponent<host::RectTransform>()->sizeDelta = {40, 40};
        coin->SetActive(false);
        ui->_3DCoinTemplate = &coin->node();
        ui->_CoinAnimObj = &coin->node();
        ui->_UIPool = "UIPool";

        panel = Make("LevelCompletePanel");
        panel->SetActive(false);
        ui->_LevelCompletePanel = panel;
        host::SceneObject* meterObject = Make("RewardMeter", panel);
        host::SceneObject* arrowObject = Make("Arrow", meterObject);
        arrow = &arrowObject->node();
        arrowAnim = arrowObject->AddComponent<host::Animator>();
        host::SceneObject* rewardObject = Make("RewardText", meterObject);
        rewardObject->AddComponent<host::RectTransform>();
        rewardObject->node().SetPosition({540, 900, 0});
        rewardText = rewardObject->AddComponent<host::UIText>();
        claimButton = MakeButton("ClaimButton", meterObject, {540, 600, 0});
        adButton = MakeButton("AdButton", meterObject, {540, 450, 0});
        meter = meterObject->AddComponent<RandomRewardMeter>();
        meter->_RewardText = rewardText;
        meter->_Arrow = arrow;
        meter->_ArrowAnim = arrowAnim;
        meter->_SimpleClaimBtn = claimButton;
        meter->_AdBtn = adButton;
        meter->_AngleAndMulti = {{{0, 10}, 5}, {{10, 25}, 3}, {{25, 40}, 2}};
        claimButton->AddListener([this] { meter->OnClaimBtnClicked(); });
        adButton->AddListener([this] { meter->OnAdBtnClicked(); });
        Frames(3);  // set-up, the advert SDK's start and the first loads
    }

    // The level ends with this much money and the panel opens (the reward meter with it).
    void CompleteWith(float money) {
        ui->StartLevel();
        player->SetMoneyCollected(money);
        ui->OnLevelCompleted(2);
    }

    // Every `money` event's delta, in order.
    std::vector<float> Payments() const {
        std::vector<float> out;
        for (const auto& e : trace.Named("money"))
            out.push_back(e["delta"].get<float>());
        return out;
    }

    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    host::UIButton* MakeButton(const std::string& name, host::SceneObject* parent, util::Vec3 at) {
        host::SceneObject* o = Make(name, parent);
        o->AddComponent<host::RectTransform>();
        o->node().SetPosition(at);
        return o->AddComponent<host::UIButton>();
    }

    SimulatedAdService ads;
    host::TraceCapture trace;
    MaxSDKAdManager* adManager = nullptr;
    host::RectTransform* coinsImg = nullptr;
    host::SceneObject* panel = nullptr;
    host::Node* arrow = nullptr;
    host::Animator* arrowAnim = nullptr;
    host::UIText* rewardText = nullptr;
    host::UIButton* claimButton = nullptr;
    host::UIButton* adButton = nullptr;
    RandomRewardMeter* meter = nullptr;
};

}  // namespace hud_test
