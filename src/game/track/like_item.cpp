/*
 * Shows a count as a row of digit models beside a like button and lets thrown likes raise it.
 * Start measures the button and builds the row; each hit changes _Count and rebuilds it through
 * SetNumberModels, which swaps digits, lays them out and colours them in that order. _DigitsInUse
 * and _NumbersInUse describe the same row as values and as models, so they have to change
 * together. The player supplies the templates, pool and spacing, and the game controller the digit
 * materials.
 */
#include "game/track/like_item.h"

#include <cstdlib>
#include <limits>

#include "game/flow/game_controller.h"
#include "game/player/digit_models.h"
#include "game/player/player_controller.h"
#include "game/player/throw_item.h"
#include "game/track/mesh_size_measure.h"
#include "host/core/engine.h"
#include "host/core/pools.h"
#include "host/core/scene_object.h"
#include "host/core/trace.h"
#include "host/render/skinned_mesh_renderer.h"
#include "util/math.h"

namespace {

// |count|. The magnitude of the lowest int does not fit an int; one less shows as many digits.
int Magnitude(int count) {
    if (count == std::numeric_limits<int>::min()) return std::numeric_limits<int>::max();
    return std::abs(count);
}

}  // namespace

void LikeItem::Start() {
    if (!_LikeBtnMesh)
        _LikeBtnMesh = gameObject().GetComponentInChildren<host::SkinnedMeshRenderer>();
    const host::Node* button = _LikeBtn.get();
    const host::SkinnedMeshRenderer* mesh = _LikeBtnMesh.get();
    if (button != nullptr && mesh != nullptr && mesh->mesh != nullptr) {
        // Measured before SetNumberModels because the layout reads this width. The product goes
        // axis by axis: a scale of 2 on a mesh 0.5 wide gives 1.
        likeBtnSize = util::Vec3::Scale(button->localScale(), mesh->mesh->bounds.size);
    }
    defScale = transform().localScale();
    // Hidden up front because SetNumberModels returns early without a player, and the layout that
    // would otherwise decide its visibility then does not run.
    if (MeshSizeMeasure* minus = _NegativeModel.get()) minus->gameObject().SetActive(false);
    SetNumberModels();
}

void LikeItem::OnTriggerEnter(host::Collider& other) {
    ThrowItem* like = ThrownLike(other);
    if (like == nullptr) return;
    const int before = _Count;
    // Held within the int range: a long run of hits must not wrap a count around its sign.
    _Count = util::SaturatingAdd(_Count, like->_Value);
    ReturnToPool(*like);
    StartHitPulse();
    SetNumberModels();
    // A like worth 0, or a count already at the limit, still pulses and redraws but leaves no
    // trace entry.
    if (_Count == before) return;
    host::Trace::Current().Emit("likeitem", {{"object", gameObject().name()}, {"count", _Count}});
}

std::vector<int> LikeItem::GetNewDigits() const {
    return DigitModels::Digits(Magnitude(_Count));
}

void LikeItem::SetNumberModels() {
    const PlayerController* player = PlayerController::Instance.get();
    // Returning before any state changes keeps _DigitsInUse true to the models on show, so a later
    // call can still update from the right old row.
    if (player == nullptr) return;
    digitCount = DigitModels::DigitCount(Magnitude(_Count));
    // Copied before being overwritten, because UpdateModels needs the old digits as well as the
    // new ones.
    const std::vector<int> oldDigits = _DigitsInUse;
    _DigitsInUse = GetNewDigits();

    DigitRowSetup setup;
    // Points into the player's own templates; the setup is local and is used only within this
    // call.
    setup.templates = &player->_NumberTemplates;
    setup.pool = player->_3DPool;
    setup.digitParent = _DigitParent.get();
    setup.keepOldScale = true;
    setup.wobble = false;
    if (!_Animator.empty()) setup.animatorController = _Animator;
    DigitModels::UpdateModels(setup, oldDigits, _DigitsInUse, _NumbersInUse);

    DigitModels::Restart(_NumbersInUse);
    // Has to follow UpdateModels, since the widths are taken from the models now in _NumbersInUse.
    AdjustDigitPositions();
    // After the layout, so that a minus sign it has just shown takes the colour too.
    Colour();
}

void LikeItem::AdjustDigitPositions() {
    host::Node* parent = _DigitParent.get();
    if (parent == nullptr) return;
    const PlayerController* player = PlayerController::Instance.get();
    const float gap = player != nullptr ? player->_DistanceBWDigits : 0;
    const bool negative = IsNegative();
    MeshSizeMeasure* minus = _NegativeModel.get();
    // Without a minus model the width is 0 and the rest of the layout still works.
    const float m = minus != nullptr ? minus->transform().localScale().x * minus->size.x : 0;
    const float buttonWidth = likeBtnSize.x;
    const float n = static_cast<float>(_NumbersInUse.size());
    // s is the distance from the origin to the left start of the row. A button 1 wide, two digits
    // totalling 1.2 and a gap of 0.05 give 0.5 + 0.6 + 0.2 = 1.3; a minus 0.4 wide adds 0.2,
    // making 1.5.
    float s = buttonWidth / 2 + DigitModels::TotalWidth(_NumbersInUse) / 2 + 2 * gap * n;
    if (negative) s += m / 2;

    float a = -s;
    if (minus != nullptr) {
        minus->gameObject().SetActive(negative);
        if (negative) {
            host::Node& node = minus->transform();
            node.SetLocalPosition({a, node.localPosition().y, 0});
        }
    }
    // The digits start one minus width to the right of the minus: in the example above it sits at
    // -1.5 and they start at -1.1. A positive count starts them at -s itself.
    if (negative) a = m - s;
    a = DigitModels::Place(*parent, _NumbersInUse, a, gap, false);
    if (host::Node* button = _LikeBtn.get()) {
        // Continues from the position Place returned: half a width for the button's own extent
        // plus a sixth as spacing. A button 1.2 wide lands 0.8 beyond it.
        button->SetLocalPosition({buttonWidth / 6 + a + buttonWidth / 2, 0, 0});
    }
}

void LikeItem::Colour() {
    const bool negative = IsNegative();
    host::SkinnedMeshRenderer* button = _LikeBtnMesh.get();
    const auto& handMats = negative ? redHandMats : greenHandMats;
    // An empty list is a hand left unset in the scene data: the button keeps what it has.
    if (button != nullptr && !handMats.empty()) button->sharedMaterials = handMats;

    const GameController* controller = GameController::Instance.get();
    if (controller == nullptr) return;
    const std::shared_ptr<host::Material> digits =
        negative ? controller->_RedNumberMat : controller->_BlueNumberMat;
    // A missing material leaves the digits as they are instead of clearing them.
    if (digits == nullptr) return;
    for (host::SkinnedMeshRenderer* renderer :
         gameObject().GetComponentsInChildren<host::SkinnedMeshRenderer>()) {
        // The button is recognised by object name, not by pointer, so a digit or minus model
        // sharing its name would be left uncoloured too.
        if (button != nullptr && renderer->gameObject().name() == button->gameObject().name()) {
            continue;
        }
        renderer->SetSharedMaterial(digits);
    }
}

void LikeItem::DespawnAllNumbers() {
    host::Pools& pools = host::Pools::Current();
    for (const host::Ref<Number>& ref : _NumbersInUse) {
        // A reference that no longer resolves is skipped, but its entry is still dropped below.
        if (Number* number = ref.get()) pools.Despawn(number->gameObject());
    }
    // Both lists are emptied together, so the next SetNumberModels starts from an empty old row
    // and does not count on models already given back.
    _NumbersInUse.clear();
    _DigitsInUse.clear();
}

void LikeItem::Describe(host::TypeBuilder<LikeItem>& t) {
    t.Field("_DigitParent", &LikeItem::_DigitParent);
    t.Field("redHandMats", &LikeItem::redHandMats);
    t.Field("greenHandMats", &LikeItem::greenHandMats);
    t.Field("_NegativeModel", &LikeItem::_NegativeModel);
    t.Field("_Count", &LikeItem::_Count);
    t.Field("digitCount", &LikeItem::digitCount);
    t.Field("_LikeBtn", &LikeItem::_LikeBtn);
    t.Field("_LikeBtnMesh", &LikeItem::_LikeBtnMesh);
    t.Field("likeBtnSize", &LikeItem::likeBtnSize);
    t.Field("_Animator", &LikeItem::_Animator);
    // The row lists are not registered here; SetNumberModels derives them again from _Count.
    DescribePulse(t);
    t.Operation("SetNumberModels", &LikeItem::SetNumberModels);
    t.Operation("AdjustDigitPositions", &LikeItem::AdjustDigitPositions);
    t.Operation("DespawnAllNumbers", &LikeItem::DespawnAllNumbers);
}
