// The player's like count as digit models.
#include "game/flow/game_controller.h"
#include "game/player/digit_models.h"
#include "game/player/number.h"
#include "game/player/player_controller.h"
#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/render/skinned_mesh_renderer.h"
#include "host/tween/tweens.h"

// Works the digits out from _CurrentCount alone and stores nothing, so _DigitsInUse still holds
// the previous digits until SetNumberModels replaces them.
std::vector<int> PlayerController::GetNewDigits() const {
    return DigitModels::Digits(_CurrentCount);
}

void PlayerController::SetNumberModels() {
    // A negative count is written back as 0, so the digit count and the digit list below are taken
    // from the same non-negative value.
    if (_CurrentCount < 0) _CurrentCount = 0;
    digitCount = DigitModels::DigitCount(_CurrentCount);
    // Must be copied before the next statement overwrites _DigitsInUse, because UpdateModels is
    // given both the previous digits and the new ones.
    const std::vector<int> oldDigits = _DigitsInUse;
    _DigitsInUse = GetNewDigits();

    DigitRowSetup setup;
    setup.templates = &_NumberTemplates;
    setup.pool = _3DPool;
    setup.digitParent = _DigitParent.get();
    setup.wobbleAngle = _DigitRotateAngle;
    setup.wobbleHalfTime = _DigitLerpTime;
    DigitModels::UpdateModels(setup, oldDigits, _DigitsInUse, _NumbersInUse);

    DigitModels::Restart(_NumbersInUse);
    if (host::SceneObject* model = _LikeModel.get()) {
        // Switching off first makes a model that is already active go through a new activation.
        model->SetActive(false);
        model->SetActive(true);
    }
    // Colouring and layout come after UpdateModels, since they have to work on the models that are
    // in place for the new count.
    ColourDigits();
    AdjustDigitLikePositions();
    EmitCount();
}

void PlayerController::ColourDigits() {
    const GameController* controller = GameController::Instance.get();
    if (controller == nullptr || controller->_BlueNumberMat == nullptr) return;
    const host::SkinnedMeshRenderer* button = _LikeBtnMesh.get();
    for (host::SkinnedMeshRenderer* renderer :
         gameObject().GetComponentsInChildren<host::SkinnedMeshRenderer>()) {
        // The button is recognised by its object's name, so a digit model of the same name would
        // also keep its material. With no button set, no renderer is skipped.
        if (button != nullptr && renderer->gameObject().name() == button->gameObject().name()) {
            continue;
        }
        renderer->SetSharedMaterial(controller->_BlueNumberMat);
    }
}

void PlayerController::AdjustDigitLikePositions() {
    host::Node* parent = _DigitParent.get();
    if (parent == nullptr) return;
    const float buttonWidth = likeBtnSize.x;
    const float a = DigitModels::Layout(*parent, _NumbersInUse, buttonWidth, _DistanceBWDigits);
    host::Node* button = _LikeBtn.get();
    if (button == nullptr) return;
    const float y = button->localPosition().y;
    // The offset past the value returned by Layout is two thirds of the button's width: with a
    // width of 0.6 and a = 1, x = 0.1 + 1 + 0.3 = 1.4. The height is kept and z is reset to 0.
    button->SetLocalPosition({buttonWidth / 6 + a + buttonWidth / 2, y, 0});
}

void PlayerController::FlipDigits180() {
    host::Log::Info("Flipped");
    host::Node* node = _ScriptRotateParent.get();
    if (node == nullptr) return;
    // The running spin is stopped before the angles are reset; otherwise it could go on turning
    // the node away from zero while the new spin starts.
    host::Tweens::Current().Kill(*node);
    node->SetLocalEulerAngles({0, 0, 0});
    PlaySpin();
}

void PlayerController::PlaySpin() {
    host::Node* node = _ScriptRotateParent.get();
    if (node == nullptr) return;
    host::Tweens& tweens = host::Tweens::Current();
    const float half = _RotateTime / 2;
    host::Sequence spin = tweens.MakeSequence();
    // Two half turns of -180 degrees add up to one full turn, so the node ends facing as it began.
    // With _RotateTime = 1 each half takes 0.5 s, and linear easing keeps the speed even where
    // they join.
    spin.Append(tweens.RotateBy(*node, -180, util::Vec3::Up(), half).SetEase(host::Ease::Linear));
    spin.Append(tweens.RotateBy(*node, -180, util::Vec3::Up(), half).SetEase(host::Ease::Linear));
    // Ties the sequence to the node, the same key that FlipDigits180 passes to Kill.
    spin.SetTarget(*node);
}

void PlayerController::DescribeDigits(host::TypeBuilder<PlayerController>& t) {
    t.Field("digitCount", &PlayerController::digitCount);
    t.Field("_NumberTemplates", &PlayerController::_NumberTemplates);
    t.Field("_DigitParent", &PlayerController::_DigitParent);
    t.Field("_LikeBtn", &PlayerController::_LikeBtn);
    t.Field("_LikeBtnMesh", &PlayerController::_LikeBtnMesh);
    t.Field("_LikeModel", &PlayerController::_LikeModel);
    t.Field("_DistanceBWDigits", &PlayerController::_DistanceBWDigits);
    t.Field("_DigitRotateAngle", &PlayerController::_DigitRotateAngle);
    t.Field("_DigitLerpTime", &PlayerController::_DigitLerpTime);
    t.Field("_ScriptRotateParent", &PlayerController::_ScriptRotateParent);
    t.Field("_RotateTime", &PlayerController::_RotateTime);
    t.Operation("SetNumberModels", &PlayerController::SetNumberModels);
    t.Operation("AdjustDigitLikePositions", &PlayerController::AdjustDigitLikePositions);
    t.Operation("FlipDigits180", &PlayerController::FlipDigits180);
}
