/*
 * Turns each thrown like into a change of the gate's value and redraws the gate to match. The sign
 * lives in type and the magnitude in value, so OnTriggerEnter updates both before Setup writes the
 * labels and restarts the glow. ShowScoreAnim runs beside this with a pooled label whose tweens
 * and lifetime are set anew at each showing. It depends on the controller for the template and on
 * the player for the pool name.
 */
#include "game/track/gate.h"

#include <cmath>
#include <memory>
#include <string>

#include "audio/sound_manager.h"
#include "game/flow/game_controller.h"
#include "game/player/player_controller.h"
#include "game/player/throw_item.h"
#include "host/core/engine.h"
#include "host/core/field_traits.h"
#include "host/core/node.h"
#include "host/core/pools.h"
#include "host/core/scene_object.h"
#include "host/core/trace.h"
#include "host/tween/model_tweens.h"
#include "host/tween/tweens.h"
#include "scene/despawn_to_pool.h"
#include "util/abbrevation_utility.h"
#include "util/random.h"

namespace {

// The object's own label wins over one on a descendant; the result is null when neither exists.
host::Text3D* LabelOf(host::SceneObject& object) {
    if (auto* text = object.GetComponent<host::Text3D>()) return text;
    return object.GetComponentInChildren<host::Text3D>(true);
}

}  // namespace

Gate::Gate(MultiplierType type_, float value_) : type(type_), value(value_) {}

Gate* Gate::AddTo(host::SceneObject& object, MultiplierType type, float value) {
    // Type and value go in through the constructor because attaching to an active object sets the
    // gate up at once, and Setup reads both. The object takes ownership, so the returned pointer
    // is only a view.
    auto gate = std::make_unique<Gate>(type, value);
    gate->SetDispatchMask(host::DispatchMaskOf<Gate>());
    return static_cast<Gate*>(object.AttachComponent(std::move(gate), &typeid(Gate)));
}

void Gate::Awake() {
    scoresAdded = 0;
    defScale = transform().localScale();
    Setup();
}

void Gate::Setup() {
    host::Text3D* valText = _ValText.get();
    host::Text3D* text = _Text.get();
    if (valText != nullptr) valText->text.clear();
    // Formatted from the bare magnitude; the sign in front comes from the type alone, so a
    // decrease gate of value 2 reads "-2".
    const std::string number = util::AbbrevationUtility::AbbreviateNumber(value);
    const char* quantity = nullptr;
    const char* sign = nullptr;
    switch (type) {
        case MultiplierType::IncreaseRange:
            quantity = "RANGE";
            sign = "+";
            break;
        case MultiplierType::DecreaseRange:
            quantity = "RANGE";
            sign = "-";
            break;
        case MultiplierType::IncreaseFireRate:
            quantity = "FIRERATE";
            sign = "+";
            break;
        case MultiplierType::DecreaseFireRate:
            quantity = "FIRERATE";
            sign = "-";
            break;
    }
    if (quantity != nullptr) {
        if (text != nullptr) text->text = quantity;
        if (valText != nullptr) valText->text = sign + number;
    }
    SetCorrectParticles();
}

void Gate::SetCorrectParticles() {
    host::ParticleEffect* glow = _GlowParticle.get();
    if (glow == nullptr) return;
    // Without a controller the glow keeps its colour but is still restarted below.
    if (const GameController* controller = GameController::Instance.get()) {
        glow->startColor =
            IsNegative() ? controller->_NegativeGateColor : controller->_PositiveGateColor;
    }
    host::SceneObject& object = glow->gameObject();
    // Deactivating the gate's own object would stop its pulse and its other work; a glow placed
    // there is restarted in place.
    if (&object == &gameObject()) {
        glow->Play();
        return;
    }
    object.SetActive(false);
    object.SetActive(true);
}

bool Gate::IsNegative() const {
    return type == MultiplierType::DecreaseRange || type == MultiplierType::DecreaseFireRate;
}

void Gate::ChangeSign() {
    // The tests do not feed each other, so their order is free, and a positive type passes through
    // unchanged. The value is left to the caller, which must store the matching magnitude.
    if (type == MultiplierType::DecreaseFireRate) type = MultiplierType::IncreaseFireRate;
    if (type == MultiplierType::DecreaseRange) type = MultiplierType::IncreaseRange;
    SetCorrectParticles();
}

void Gate::OnTriggerEnter(host::Collider& other) {
    ThrowItem* item = ThrownLike(other);
    if (item == nullptr) return;
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayVibration(HapticTypes::LightImpact);
    }
    // Read before the item goes back to its pool, since the score label still needs the number
    // afterwards.
    const int scoreAdd = item->_Value;
    const float t = static_cast<float>(scoreAdd);
    bool signChanged = false;
    if (IsNegative()) {
        // The signed value is -value, so adding t gives t - value. At value 4, a hit of 1 gives -3
        // and the gate stays negative; a hit of 6 gives 2 and turns it positive. Exactly 0 turns
        // it as well.
        const float n = t - value;
        value = n;
        if (n >= 0) {
            ChangeSign();
            signChanged = true;
        }
    } else {
        value = value + t;
    }
    // Drops the sign that a still negative gate carries here: -3 is stored as 3, and type keeps
    // the direction.
    value = std::fabs(value);
    ReturnToPool(*item);
    ShowScoreAnim(scoreAdd);
    StartHitPulse();
    // Needed even after ChangeSign, which recolours the glow but leaves the labels showing the old
    // sign and number.
    Setup();
    host::Trace::Current().Emit(
        "gate", {{"object", name()},
                 {"type", host::WriteEnumValue(static_cast<int>(type), typeid(MultiplierType))},
                 {"value", value},
                 {"sign_changed", signChanged}});
}

void Gate::ShowScoreAnim(int scoreAdd) {
    const GameController* controller = GameController::Instance.get();
    const PlayerController* player = PlayerController::Instance.get();
    // Everything needed is checked before spawning, so a label is not taken from the pool and then
    // left without a lifetime.
    if (controller == nullptr || player == nullptr) return;
    const host::Node* templ = controller->_3DScoreAnim.get();
    if (templ == nullptr) return;
    const std::string& pool = player->_3DPool;
    host::SceneObject* label = host::Pools::Current().Spawn(pool, templ->object());
    if (label == nullptr) return;

    host::Node& node = label->node();
    host::Text3D* text = LabelOf(*label);
    host::Tweens& tweens = host::Tweens::Current();
    // A reused label may still carry the fade and the rise of its last showing (the fade may
    // outlast the label's lifetime); they must not act on this one.
    tweens.Kill(node);
    if (text != nullptr) {
        tweens.Kill(*text);
        text->text = "+" + std::to_string(scoreAdd);
        text->SetAlpha(1);
    }

    const host::Text3D* valText = _ValText.get();
    const util::Vec3 p =
        valText != nullptr ? valText->transform().position() : transform().position();
    util::Random& rng = util::Random::Global();
    // The random offset keeps labels of quick hits from lying exactly on top of each other. The
    // move below uses the same offset, so the label rises straight up.
    const float dx = rng.Range(-0.5f, 0.5f);
    const float dy = rng.Range(0.25f, 0.5f);
    label->SetActive(true);
    node.SetPosition({p.x + dx, p.y + dy, p.z});

    // k is 1 or 2. With no labels shown yet, 0 < k holds; for the second, 1 < k holds only when k
    // is 2; from the third on it fails.
    const int k = rng.Range(1, 3);
    showfull = scoresAdded < k;
    const float lifetime = showfull ? rng.Range(0.5f, 0.8f) : rng.Range(0.2f, 0.7f);
    if (auto* despawn = label->GetComponent<DespawnToPool>()) {
        // A pool name already set on the label's despawner is kept; only an empty one is filled
        // in.
        if (despawn->_PoolName.empty()) despawn->_PoolName = pool;
        despawn->Initialize(lifetime);
    }
    // The fade takes between one and four thirds of the lifetime: for 0.6 s, from 0.6 to 0.8 s.
    // The label may therefore leave while still faintly visible, with its fade running.
    const float fade = showfull ? 0 : lifetime + rng.Range(0.0f, lifetime / 3);
    if (!showfull && text != nullptr) host::TweenAlpha(*text, 0, fade);
    // The height grows with the lifetime so the average speed stays the same: 0.5 s rises 1 unit,
    // 0.8 s rises 1.6.
    tweens.Move(node, {p.x + dx, p.y + dy + 2 * lifetime, p.z}, lifetime);
    // Counted only once a label is really shown, so early returns do not use up the opaque first
    // one.
    ++scoresAdded;
}

void Gate::Describe(host::TypeBuilder<Gate>& t) {
    t.Field("type", &Gate::type);
    t.Field("value", &Gate::value);
    t.Field("_ValText", &Gate::_ValText);
    t.Field("_Text", &Gate::_Text);
    t.Field("_GlowParticle", &Gate::_GlowParticle);
    DescribePulse(t);
    t.Field("scoresAdded", &Gate::scoresAdded);
    t.Field("showfull", &Gate::showfull);
}
