// The upgrade shop: three permanent upgrades (income per like, the value of a thrown like, the
// count a level starts with), their values and costs derived from the saved levels by fixed
// formulas, and the shop's buttons and labels.
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"
#include "host/ui/ui_text.h"

// With L an upgrade's saved level and T(L) = L * (L - 1) / 2 (integer division):
//   income       = _StartingIncome + _IncomeIncrements * (L - 1)
//   shoot count  = _StartingShootCount + _ShootCountIncrements * (L - 1)
//   start count  = _StartPostLikeCount + _PostCountIncrements * T(L)
//   income cost  = _IncomeBaseCoinReq + _IncomeCoinIncrement * T(L)        (shoot count alike)
//   post cost    = _PostCountBaseCoinReq + _PostCountCoinIncrement * (L - 1)
// The integer values saturate at the ends of the int range, whatever level an edited save holds.
// The values are valid from the first save notification of a scene load on.
class IncrementalSystem : public host::Component {
  public:
    // The first one created; later ones do not replace it.
    inline static host::Ref<IncrementalSystem> Instance;

    // ---- references ----
    // Coin buttons (each calls its purchase operation) and advert buttons (the same operation;
    // shown only while the money is below the upgrade's cost).
    host::Ref<host::SceneObject> _IncomeBtn, _ShootCountBtn, _PostCountBtn;
    host::Ref<host::SceneObject> _IncomeADBtn, _ShootCountADBtn, _PostCountADBtn;

    // ---- tuning ----
    float _StartingIncome = 1;       // income at level 1
    float _StartingShootCount = 1;   // shoot count at level 1
    int _StartPostLikeCount = 1;     // start count at level 1
    float _IncomeIncrements = 0.1f;  // income added per level
    float _ShootCountIncrements = 0.2f;
    int _PostCountIncrements = 1;  // step of the start count's triangular growth
    int _IncomeBaseCoinReq = 0;    // income cost at level 1 (scene data)
    int _IncomeCoinIncrement = 100;
    int _ShootCountBaseCoinReq = 0;
    int _ShootCountCoinIncrement = 100;
    int _PostCountBaseCoinReq = 0;
    int _PostCountCoinIncrement = 100;  // post-count cost added per level

    // ---- references: the labels ----
    // "Lv.<level>" labels and cost labels.
    host::Ref<host::UIText> _IncomeLevelText, _ShootCountLevelText, _PostCountLevelText;
    host::Ref<host::UIText> _IncomeCoinRequiredText, _ShootCountCoinRequiredText,
        _PostCountCoinRequiredText;

    int IncomeLevel() const { return incomeLevel; }
    int ShootCountLevel() const { return shootCountLevel; }
    int PostCountLevel() const { return postCountLevel; }
    float CurrentIncome() const { return currentIncomeIncrease; }  // money per like on a post
    float CurrentShootCount() const { return currentShootCount; }  // thrown value, untruncated
    int CurrentPostCount() const { return currentPostCount; }      // the runner's start count
    float CurrentIncomeReqCoin() const { return currentIncomeReqCoin; }
    float CurrentShootCountReqCoin() const { return currentShootCountReqCoin; }
    int CurrentPostCountReqCoin() const { return currentPostCountReqCoin; }

    void Awake() override;

    // Derives every value, cost and label from the saved levels, sets the runner's thrown
    // value (the shoot count truncated) and refreshes the advert buttons.
    void InitializeValues();
    // Each advert button is active exactly when the saved money is below its upgrade's cost.
    void SetButtonStatus();

    // Purchases. Without enough money a rewarded advert is asked for, whose reward runs the
    // upgrade step (an advert that is not ready, fails or is closed early changes nothing);
    // otherwise the cost is paid through the HUD and the step runs.
    void IncrementIncome();
    void IncrementShootCount();
    void IncrementPostCount();
    // At the top level (SavedData::kMaxUpgradeLevel) a purchase does nothing.
    // The upgrade steps: the saved level rises by one (never past the top level) and the record
    // is saved (whose
    // notification re-derives the values); the runner plays its upgrade particles, and the post
    // count also refreshes the runner's count.
    void IncrementIncomeFunction();
    void IncrementShootCountFunction();
    void IncrementPostCountFunction();

    static void Describe(host::TypeBuilder<IncrementalSystem>& t);

  private:
    void Purchase(const host::Ref<host::SceneObject>& adButton, float cost, int level,
                  void (*step)(IncrementalSystem&));
    void Save();

    // ---- state: the derived levels, values and costs ----
    int incomeLevel = 1;
    int shootCountLevel = 1;
    int postCountLevel = 1;
    float currentIncomeIncrease = 1;
    float currentShootCount = 1;
    int currentPostCount = 1;
    float currentIncomeReqCoin = 0;
    float currentShootCountReqCoin = 0;
    int currentPostCountReqCoin = 0;
};
