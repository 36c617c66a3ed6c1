#include "game/track/like_item.h"

#include <cstdlib>
#include <limits>

#include "game/player/digit_models.h"
#include "game/player/player_controller.h"

void LikeItem::Start() {
    SetNumberModels();
}

void LikeItem::SetNumberModels() {
    const PlayerController* player = PlayerController::Instance.get();
    if (player == nullptr) return;
    // The magnitude of INT_MIN does not fit an int; one less shows the same number of digits.
    const int magnitude = _Count == std::numeric_limits<int>::min()
                              ? std::numeric_limits<int>::max()
                              : std::abs(_Count);
    digitCount = DigitModels::DigitCount(magnitude);
    const std::vector<int> oldDigits = _DigitsInUse;
    _DigitsInUse = DigitModels::Digits(magnitude);
    DigitRowSetup setup;
    setup.templates = &player->_NumberTemplates;
    setup.pool = player->_3DPool;
    setup.digitParent = _DigitParent.get();
    setup.wobbleAngle = player->_DigitRotateAngle;
    setup.wobbleHalfTime = player->_DigitLerpTime;
    DigitModels::UpdateModels(setup, oldDigits, _DigitsInUse, _NumbersInUse);
    DigitModels::Restart(_NumbersInUse);
    if (host::Node* parent = _DigitParent.get()) {
        DigitModels::Layout(*parent, _NumbersInUse, 0, player->_DistanceBWDigits);
    }
}

void LikeItem::Describe(host::TypeBuilder<LikeItem>& t) {
    t.Field("_Count", &LikeItem::_Count);
    t.Field("_DigitParent", &LikeItem::_DigitParent);
    t.Operation("SetNumberModels", &LikeItem::SetNumberModels);
}
