/*
 * Takes in thrown likes, keeps the two labels current and pays the player once when the
 * requirement is reached. A hit flows from OnTriggerEnter into IncreaseCurrentLike, which
 * refreshes the labels through UpdateInfo before testing for completion. The complete flag links
 * these steps: it blocks both further hits and a second payment.
 */
#include "game/track/end_system_post.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "audio/sound_manager.h"
#include "game/common/haptic_types.h"
#include "game/player/player_controller.h"
#include "game/player/throw_item.h"
#include "host/core/engine.h"
#include "host/core/scene_object.h"
#include "host/core/trace.h"
#include "util/abbrevation_utility.h"

namespace {

// Truncation toward zero into the 32-bit range; amounts beyond it saturate and NaN reads as 0,
// where a plain conversion would be undefined.
std::int32_t TruncateSaturated(float value) {
    if (std::isnan(value)) return 0;
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // 2^31 is exact as a float; every float below it truncates into range.
    if (value >= 2147483648.0f) return kMax;
    // The lowest int is a power of two and exact as a float, so it can be compared directly; the
    // highest int would round up to 2^31.
    if (value <= static_cast<float>(kMin)) return kMin;
    return static_cast<std::int32_t>(value);
}

}  // namespace

void EndSystemPost::Awake() {
    defScale = transform().localScale();
    UpdateInfo();
}

void EndSystemPost::OnTriggerEnter(host::Collider& other) {
    ThrowItem* item = ThrownLike(other);
    // A like that arrives after completion is left alone: this method does not return it to the
    // pool.
    if (item == nullptr || complete) return;
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayVibration(HapticTypes::LightImpact);
    }
    // The completing hit comes back here too; the object lives until the end of the frame, so the
    // pulse and the return to the pool still run.
    IncreaseCurrentLike(item->_Value);
    StartHitPulse();
    ReturnToPool(*item);
}

void EndSystemPost::UpdateInfo() {
    if (host::Text3D* amount = _WinningAmountTxt.get()) {
        const float shown = static_cast<float>(TruncateSaturated(_WinningAmount));
        amount->text = "$" + util::AbbrevationUtility::AbbreviateNumber(shown);
    }
    if (host::Text3D* likes = _LikesTxt.get()) {
        // Both sides are truncated before a 64-bit subtraction, which cannot overflow. With 10.6
        // required and 10 received the label gets 0 although the post is still open, because
        // completion compares the untruncated numbers.
        const std::int64_t missing = static_cast<std::int64_t>(TruncateSaturated(_ReqLikes)) -
                                     TruncateSaturated(_CurrentLikes);
        const float shown = static_cast<float>(std::max<std::int64_t>(0, missing));
        likes->text = util::AbbrevationUtility::AbbreviateNumber(shown);
    }
}

void EndSystemPost::IncreaseCurrentLike(int value) {
    _CurrentLikes += static_cast<float>(value);
    UpdateInfo();
    // Equality completes: 10 required, 8 received and a hit of 2 pays. A requirement of 0 is met
    // at the first call, not at creation.
    if (complete || _ReqLikes > _CurrentLikes) return;
    // Set before the payment, so a call arriving during it cannot pay again.
    complete = true;
    host::Trace::Current().Emit("endpost",
                                {{"object", gameObject().name()}, {"amount", _WinningAmount}});
    if (PlayerController* player = PlayerController::Instance.get()) {
        player->ShowMoneyParticle(transform());
        player->SetMoneyCollected(player->MoneyCollected() + _WinningAmount);
    }
    // Scheduled outside the player check, so a post completed without a player pays nothing but is
    // still removed.
    Invoke("DestroyGO", 0.2f);
}

void EndSystemPost::DestroyGO() {
    host::Destroy(gameObject());
}

void EndSystemPost::Describe(host::TypeBuilder<EndSystemPost>& t) {
    t.Field("_WinningAmountTxt", &EndSystemPost::_WinningAmountTxt);
    t.Field("_WinningAmount", &EndSystemPost::_WinningAmount);
    t.Field("_LikesTxt", &EndSystemPost::_LikesTxt);
    t.Field("_ReqLikes", &EndSystemPost::_ReqLikes);
    t.Field("_CurrentLikes", &EndSystemPost::_CurrentLikes);
    DescribePulse(t);
    t.Field("complete", &EndSystemPost::complete);
    t.Operation("UpdateInfo", &EndSystemPost::UpdateInfo);
    t.Operation("IncreaseCurrentLike", &EndSystemPost::IncreaseCurrentLike);
    t.Operation("DestroyGO", &EndSystemPost::DestroyGO);
}
