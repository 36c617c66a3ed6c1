// The reward meter of the level-complete panel: an arrow swings (an animation of the scene) over
// zones of multipliers, and the reward text follows the zone under the arrow with the level's
// money times that zone's multiplier. Its two buttons stop the arrow and hand the plain or the
// advert claim to the HUD.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/render/animator.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_text.h"
#include "util/value_range.h"

class RandomRewardMeter : public host::Component {
  public:
    // One zone of the scale: folded arrow angles in (min, max] degrees give _Multi.
    struct AngleAndMulti {
        util::MinMaxFloat _AngleRange;
        float _Multi = 0;
    };

    // ---- tuning ----
    float _TimeToMoveToNextMulti = 0.2f;        // the text's count toward a new value, seconds
    std::vector<AngleAndMulti> _AngleAndMulti;  // the zones, in order; the last match wins

    // ---- references ----
    host::Ref<host::UIText> _RewardText;        // "$" and the shown value, no decimals
    host::Ref<host::Node> _Arrow;               // its local rotation about z is read each frame
    host::Ref<host::Animator> _ArrowAnim;       // the swing; disabled by either button
    host::Ref<host::UIButton> _SimpleClaimBtn;  // claim without advert
    host::Ref<host::UIButton> _AdBtn;           // claim with advert

    // Takes the level's money as the base (raised to the game's minimum when there is none, and
    // the player's money with it, so that the claim pays it) and shows it.
    void Awake() override;
    // Follows the arrow and counts the text toward base x multiplier.
    void Update() override;

    // "$" and rewardTempVal rounded to a whole number.
    void UpdateRewardValue();
    // Sets currentMulti from an angle in [0, 360): 180..360 folds onto 180..0, and an angle in
    // no zone keeps the multiplier it had.
    void GetMultiForAngle(float angle);
    // Stop the arrow and ask the HUD for the advert or the plain claim.
    void OnAdBtnClicked();
    void OnClaimBtnClicked();

    // The level's money (the base), base x the current multiplier, and the multiplier of the
    // zone last under the arrow.
    float BaseReward() const { return rewardVal; }
    float TargetReward() const { return newRewardVal; }
    float CurrentMultiplier() const { return currentMulti; }

    static void Describe(host::TypeBuilder<RandomRewardMeter>& t);

  private:
    void StopArrow();

    // ---- state (registered but countingTo) ----
    float rewardVal = 0;      // the level's money (the base)
    float newRewardVal = 0;   // base x current multiplier
    float rewardTempVal = 0;  // the value shown, moving toward newRewardVal
    float currentMulti = 0;   // multiplier of the zone last under the arrow
    float countingTo = 0;     // where the running count of the text is heading
};

template <>
struct host::FieldTraits<RandomRewardMeter::AngleAndMulti> {
    static const char* Name() { return "AngleAndMulti"; }
    static bool Read(RandomRewardMeter::AngleAndMulti& v, const nlohmann::json& j, LoadContext& ctx,
                     std::string& err);
    static void Copy(RandomRewardMeter::AngleAndMulti& dst,
                     const RandomRewardMeter::AngleAndMulti& src, const RefRemap& remap);
};
