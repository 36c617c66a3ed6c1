/*
 * Sells the three permanent upgrades and works out their values, costs, labels and advert buttons
 * from the levels in the save component's record. A purchase goes through one shared routine,
 * which either takes the cost through the HUD or asks for a rewarded advert, and then runs that
 * upgrade's step. The step raises the level in the record and saves it, and the save notification
 * leads back to InitializeValues, which derives everything again. The record is the source of
 * truth: the members here are copies, so they must be derived once before a purchase can use their
 * costs.
 */
#include "game/economy/incremental_system.h"

#include <algorithm>
#include <limits>
#include <string>

#include "ads/max_sdk_ad_manager.h"
#include "game/economy/game_save_helper.h"
#include "game/flow/game_controller.h"
#include "game/player/player_controller.h"
#include "host/core/log.h"
#include "ui/ui_manager.h"
#include "util/math.h"
#include "util/number_text.h"

namespace {

// Values derived from the saved upgrade levels stay within the int range: a level comes from the
// save file, and an int product or sum past the range is undefined.
int ClampToInt(long long value) {
    constexpr long long kMax = std::numeric_limits<int>::max();
    constexpr long long kMin = std::numeric_limits<int>::min();
    return static_cast<int>(std::clamp(value, kMin, kMax));
}

// step * n, held within the int range (two ints multiply within 64 bits).
int Times(int step, long long n) {
    // Clamping n before the multiplication matters: at level 2147483647 the triangular number is
    // about 2.3e18, and a step of 100 would take the product past 64 bits.
    return ClampToInt(step * static_cast<long long>(ClampToInt(n)));
}

// step * T(level), T(L) = L (L - 1) / 2, the triangular growth of the start count and the costs.
int TriangularTimes(int step, int level) {
    // At level 4 with a step of 100 this is 100 * (4 * 3 / 2) = 600; at level 1 it is 0, so only
    // the base remains. One of two neighbouring integers is even, so the halving loses nothing.
    return Times(step, static_cast<long long>(level) * (level - 1LL) / 2);
}

void SetText(const host::Ref<host::UIText>& text, const std::string& value) {
    if (host::UIText* t = text.get()) t->text = value;
}

void SetAdButton(const host::Ref<host::SceneObject>& button, bool active) {
    if (host::SceneObject* b = button.get()) b->SetActive(active);
}

// One level up, never past the top level: a save holding a higher one would be refused as damage.
void RaiseLevel(int& level) {
    // A level already above the top is left as it is, not lowered.
    if (level < SavedData::kMaxUpgradeLevel) ++level;
}

// Without a save component the money counts as 0, so an upgrade with a cost above 0 then goes the
// advert way.
float SavedMoney() {
    const GameSaveHelper* save = GameSaveHelper::Instance.get();
    return save != nullptr ? save->_SavedData._Money : 0.0f;
}

}  // namespace

void IncrementalSystem::Awake() {
    if (Instance.get() == nullptr) Instance = this;
}

// Without a save component the earlier values, labels and buttons all stay as they were.
void IncrementalSystem::InitializeValues() {
    const GameSaveHelper* save = GameSaveHelper::Instance.get();
    if (save == nullptr) return;
    const SavedData& data = save->_SavedData;
    incomeLevel = data._IncomeIncrementLevel;
    shootCountLevel = data._ShootCountIncrementLevel;
    postCountLevel = data._PostCountIncrementLevel;

    currentIncomeIncrease =
        _StartingIncome + _IncomeIncrements * static_cast<float>(incomeLevel - 1);
    // With the default tuning, level 4 gives 1 + 0.2 * 3 = 1.6.
    currentShootCount =
        _StartingShootCount + _ShootCountIncrements * static_cast<float>(shootCountLevel - 1);
    // This one grows faster with each level: the defaults give 1, 2, 4 and 7 at levels 1 to 4.
    currentPostCount = util::SaturatingAdd(_StartPostLikeCount,
                                           TriangularTimes(_PostCountIncrements, postCountLevel));

    // The sum is made and saturated in int, then turned into float to be compared with the money;
    // above 16777216 a float no longer holds every whole number.
    currentIncomeReqCoin = static_cast<float>(util::SaturatingAdd(
        _IncomeBaseCoinReq, TriangularTimes(_IncomeCoinIncrement, incomeLevel)));
    currentShootCountReqCoin = static_cast<float>(util::SaturatingAdd(
        _ShootCountBaseCoinReq, TriangularTimes(_ShootCountCoinIncrement, shootCountLevel)));
    // Linear, unlike the other two costs: the defaults give 300 at level 4, where those give 600.
    currentPostCountReqCoin = util::SaturatingAdd(
        _PostCountBaseCoinReq, Times(_PostCountCoinIncrement, postCountLevel - 1LL));

    SetText(_IncomeLevelText, "Lv." + std::to_string(incomeLevel));
    SetText(_ShootCountLevelText, "Lv." + std::to_string(shootCountLevel));
    SetText(_PostCountLevelText, "Lv." + std::to_string(postCountLevel));
    SetText(_IncomeCoinRequiredText, util::GeneralText(currentIncomeReqCoin));
    SetText(_ShootCountCoinRequiredText, util::GeneralText(currentShootCountReqCoin));
    SetText(_PostCountCoinRequiredText, std::to_string(currentPostCountReqCoin));

    if (PlayerController* player = PlayerController::Instance.get()) {
        // The fraction is dropped, so with the default tuning the thrown value stays 1 through
        // level 5 and becomes 2 at level 6.
        player->_ThrowValue = static_cast<int>(currentShootCount);
    }
    // Comes after the costs are set, because the buttons are decided by comparing the money with
    // them.
    SetButtonStatus();
}

// The comparison is strict: money exactly equal to the cost hides the advert button, and Purchase
// likewise accepts it as payment.
void IncrementalSystem::SetButtonStatus() {
    const float money = SavedMoney();
    SetAdButton(_IncomeADBtn, money < currentIncomeReqCoin);
    SetAdButton(_ShootCountADBtn, money < currentShootCountReqCoin);
    SetAdButton(_PostCountADBtn, money < static_cast<float>(currentPostCountReqCoin));
}

void IncrementalSystem::IncrementIncome() {
    Purchase(_IncomeADBtn, currentIncomeReqCoin, incomeLevel,
             [](IncrementalSystem& s) { s.IncrementIncomeFunction(); });
}

void IncrementalSystem::IncrementShootCount() {
    Purchase(_ShootCountADBtn, currentShootCountReqCoin, shootCountLevel,
             [](IncrementalSystem& s) { s.IncrementShootCountFunction(); });
}

void IncrementalSystem::IncrementPostCount() {
    Purchase(_PostCountADBtn, static_cast<float>(currentPostCountReqCoin), postCountLevel,
             [](IncrementalSystem& s) { s.IncrementPostCountFunction(); });
}

// The cost and level arrive by value, so deriving the members again during the step cannot alter a
// purchase under way. The step is a plain function pointer that takes its component as an
// argument, so the advert callback can hold it without holding a raw pointer to this component.
void IncrementalSystem::Purchase(const host::Ref<host::SceneObject>& adButton, float cost,
                                 int level, void (*step)(IncrementalSystem&)) {
    // Nothing is sold past the top level: neither money nor an advert buys a step that is not made.
    if (level >= SavedData::kMaxUpgradeLevel) {
        host::Log::Info("IncrementalSystem: the upgrade is at its highest level");
        return;
    }
    // A missing advert button does not block the sale; the money alone then decides.
    const host::SceneObject* button = adButton.get();
    // The money is checked as well as the button, so a stale button can never buy on credit.
    const bool needsAdvert = (button != nullptr && button->activeSelf()) || SavedMoney() < cost;
    if (needsAdvert) {
        const GameController* controller = GameController::Instance.get();
        MaxSDKAdManager* ads = controller != nullptr ? controller->_AdManager.get() : nullptr;
        if (ads == nullptr) {
            host::Log::Warning("IncrementalSystem: no ad manager to show a rewarded advert");
            return;
        }
        // The reward can come after this call has returned, so the callback holds a reference and
        // looks the component up again; if it is gone, no step runs.
        const host::Ref<IncrementalSystem> self = this;
        ads->ShowRewardedAd(
            [self, step] {
                if (IncrementalSystem* s = self.get()) step(*s);
            },
            {});
        return;
    }
    // The HUD is looked up before anything changes, so a missing one costs no money and raises no
    // level.
    const GameController* controller = GameController::Instance.get();
    UIManager* ui = controller != nullptr ? controller->_UIManager.get() : nullptr;
    if (ui == nullptr) {
        host::Log::Error("IncrementalSystem: no HUD to pay through; the purchase is not made");
        return;
    }
    // Payment comes before the step because the step saves: the other way round, the save would be
    // requested before the cost was taken.
    ui->AddMoney(-cost);
    step(*this);
}

void IncrementalSystem::Save() {
    // On success nothing is derived here, since the notification raised by SaveData does that.
    GameSaveHelper* save = GameSaveHelper::Instance.get();
    // A save that fails raises no notification; the values still follow the record in memory.
    if (save == nullptr || !save->SaveData()) InitializeValues();
}

void IncrementalSystem::IncrementIncomeFunction() {
    // Without a save component no level rises, yet the particles still play.
    if (GameSaveHelper* save = GameSaveHelper::Instance.get()) {
        RaiseLevel(save->_SavedData._IncomeIncrementLevel);
    }
    if (PlayerController* player = PlayerController::Instance.get()) player->ShowUpgradeParticles();
    Save();
}

void IncrementalSystem::IncrementShootCountFunction() {
    if (GameSaveHelper* save = GameSaveHelper::Instance.get()) {
        RaiseLevel(save->_SavedData._ShootCountIncrementLevel);
    }
    if (PlayerController* player = PlayerController::Instance.get()) player->ShowUpgradeParticles();
    Save();
}

void IncrementalSystem::IncrementPostCountFunction() {
    if (GameSaveHelper* save = GameSaveHelper::Instance.get()) {
        RaiseLevel(save->_SavedData._PostCountIncrementLevel);
    }
    // Saving comes before the runner's update here, so that currentPostCount is derived from the
    // new level before the runner refreshes its count.
    Save();
    if (PlayerController* player = PlayerController::Instance.get()) {
        player->ShowUpgradeParticles();
        player->UpdateStartCount();
    }
}

// Registers the references, tuning values and callable operations by name. The derived levels,
// values and costs are left out, as InitializeValues rebuilds them from the record.
void IncrementalSystem::Describe(host::TypeBuilder<IncrementalSystem>& t) {
    t.Field("_IncomeBtn", &IncrementalSystem::_IncomeBtn);
    t.Field("_ShootCountBtn", &IncrementalSystem::_ShootCountBtn);
    t.Field("_PostCountBtn", &IncrementalSystem::_PostCountBtn);
    t.Field("_IncomeADBtn", &IncrementalSystem::_IncomeADBtn);
    t.Field("_ShootCountADBtn", &IncrementalSystem::_ShootCountADBtn);
    t.Field("_PostCountADBtn", &IncrementalSystem::_PostCountADBtn);
    t.Field("_StartingIncome", &IncrementalSystem::_StartingIncome);
    t.Field("_StartingShootCount", &IncrementalSystem::_StartingShootCount);
    t.Field("_StartPostLikeCount", &IncrementalSystem::_StartPostLikeCount);
    t.Field("_IncomeIncrements", &IncrementalSystem::_IncomeIncrements);
    t.Field("_ShootCountIncrements", &IncrementalSystem::_ShootCountIncrements);
    t.Field("_PostCountIncrements", &IncrementalSystem::_PostCountIncrements);
    t.Field("_IncomeBaseCoinReq", &IncrementalSystem::_IncomeBaseCoinReq);
    t.Field("_IncomeCoinIncrement", &IncrementalSystem::_IncomeCoinIncrement);
    t.Field("_ShootCountBaseCoinReq", &IncrementalSystem::_ShootCountBaseCoinReq);
    t.Field("_ShootCountCoinIncrement", &IncrementalSystem::_ShootCountCoinIncrement);
    t.Field("_PostCountBaseCoinReq", &IncrementalSystem::_PostCountBaseCoinReq);
    t.Field("_PostCountCoinIncrement", &IncrementalSystem::_PostCountCoinIncrement);
    t.Field("_IncomeLevelText", &IncrementalSystem::_IncomeLevelText);
    t.Field("_ShootCountLevelText", &IncrementalSystem::_ShootCountLevelText);
    t.Field("_PostCountLevelText", &IncrementalSystem::_PostCountLevelText);
    t.Field("_IncomeCoinRequiredText", &IncrementalSystem::_IncomeCoinRequiredText);
    t.Field("_ShootCountCoinRequiredText", &IncrementalSystem::_ShootCountCoinRequiredText);
    t.Field("_PostCountCoinRequiredText", &IncrementalSystem::_PostCountCoinRequiredText);
    t.Operation("InitializeValues", &IncrementalSystem::InitializeValues);
    t.Operation("SetButtonStatus", &IncrementalSystem::SetButtonStatus);
    t.Operation("IncrementIncome", &IncrementalSystem::IncrementIncome);
    t.Operation("IncrementShootCount", &IncrementalSystem::IncrementShootCount);
    t.Operation("IncrementPostCount", &IncrementalSystem::IncrementPostCount);
    // These three run a step directly, without the payment or advert that Purchase asks for.
    t.Operation("IncrementIncomeFunction", &IncrementalSystem::IncrementIncomeFunction);
    t.Operation("IncrementShootCountFunction", &IncrementalSystem::IncrementShootCountFunction);
    t.Operation("IncrementPostCountFunction", &IncrementalSystem::IncrementPostCountFunction);
}
