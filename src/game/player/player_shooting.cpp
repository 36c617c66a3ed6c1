// The player's fire rate and range, the gate effect and the shooting loop.
#include <limits>
#include <string>

#include "audio/sound_manager.h"
#include "game/common/util.h"
#include "game/player/player_controller.h"
#include "game/player/throw_item.h"
#include "game/track/gate.h"
#include "host/core/engine.h"
#include "host/core/field_traits.h"
#include "host/core/log.h"
#include "host/core/pools.h"
#include "host/core/scene_object.h"
#include "host/core/trace.h"

namespace {

// Demanding a minimum above 0 means that a rate clamped to the range can be divided into 1. Equal
// limits are accepted and fix the rate to one value.
bool Usable(const util::MinMaxFloat& range) {
    return range.min > 0 && range.max >= range.min;
}

}  // namespace

// Turns the fire rate into the waits used by Shoot, so it has to run after each change of
// _CurrentFireRate, as OnGateHit does. The clamped rate is stored back, so gate gains beyond the
// limit are not saved up: with a range of 1 to 5, a rate of 7 becomes 5 and the interval 0.2 s.
void PlayerController::SetThrowInterval() {
    if (Usable(_FireRateRange)) {
        _CurrentFireRate = util::Clamp(_CurrentFireRate, _FireRateRange.min, _FireRateRange.max);
    } else {
        host::Log::Warning("PlayerController: _FireRateRange (" + _FireRateRange.ToString() +
                           ") must lie above 0; the fire rate is not limited");
    }
    // A rate of 0 or less can get here only when the range was not usable; it gives an endless
    // interval instead of a division by zero or a negative wait.
    _ThrowInterval =
        _CurrentFireRate > 0 ? 1 / _CurrentFireRate : std::numeric_limits<float>::infinity();
    throwWait = _ThrowInterval;
    // The time a thrown item needs to cover the distance the player runs in one interval: at speed
    // 5, interval 0.25 and throw speed 20 it is 5 * 0.25 / 20 = 0.0625 s.
    throwExtraWait = _ForwardMaxSpeed * _ThrowInterval / _ThrowSpeed;
}

void PlayerController::OnGateHit(const Gate& gate) {
    const SoundManager* sound = SoundManager::Instance.get();
    if (sound != nullptr && sound->_Vibration) Util::Vibrate(HapticTypes::MediumImpact);
    const float v = gate.value;
    switch (gate.type) {
        case MultiplierType::IncreaseRange:
            // The gate's value is scaled before it is added: range 10, value 5 and factor 0.1 give
            // 10.5, then the limits apply. Throw reads the range at each launch, so items already
            // flying keep their lifetime.
            _CurrentRange = util::Clamp(_CurrentRange + v * _GateRangeEffectivness, _RangeRange.min,
                                        _RangeRange.max);
            break;
        case MultiplierType::DecreaseRange:
            _CurrentRange = util::Clamp(_CurrentRange - v * _GateRangeEffectivness, _RangeRange.min,
                                        _RangeRange.max);
            break;
        case MultiplierType::IncreaseFireRate:
            _CurrentFireRate += v * _GateFireRateEffectivness;
            // Limits the new rate and refreshes the waits; without it the gate would change the
            // number but not the shooting.
            SetThrowInterval();
            break;
        case MultiplierType::DecreaseFireRate:
            _CurrentFireRate -= v * _GateFireRateEffectivness;
            SetThrowInterval();
            break;
    }
    // Emitted after the switch, so range and fire_rate are the values after the gate's effect and
    // limits.
    host::Trace::Current().Emit(
        "gate_taken",
        {{"object", gate.gameObject().name()},
         {"type", host::WriteEnumValue(static_cast<int>(gate.type), typeid(MultiplierType))},
         {"value", v},
         {"range", _CurrentRange},
         {"fire_rate", _CurrentFireRate}});
}

host::Routine PlayerController::Shoot() {
    // Only the extra wait is refreshed from the current speeds here; throwWait is used as
    // SetThrowInterval left it.
    throwExtraWait = _ForwardMaxSpeed * _ThrowInterval / _ThrowSpeed;
    // The first throw comes without a wait. `move` is tested only between rounds, so clearing it
    // during a wait lets that wait finish but allows no further throw.
    while (move) {
        Throw();
        // On schedule: each wait counts from the end of the one before, so the part of a frame
        // by which a throw comes late is not lost and the rate holds at any frame rate.
        co_await host::SecondsOnSchedule(throwWait);
        // Dragging is checked after the normal wait and lengthens the round: 0.25 s becomes 0.3125
        // s with an extra wait of 0.0625 s.
        if (Dragging()) co_await host::SecondsOnSchedule(throwExtraWait);
    }
}

void PlayerController::Throw() {
    const host::Node* templ = _ThrowItemTemplate.get();
    if (templ == nullptr) return;
    host::SceneObject* copy = host::Pools::Current().Spawn(_3DPool, templ->object());
    if (copy == nullptr) return;
    ThrowItem* item = copy->GetComponent<ThrowItem>();
    if (item == nullptr) {
        host::Log::Warning("PlayerController: the throw item template '" + templ->object().name() +
                           "' has no ThrowItem");
        return;
    }
    // Lifetime grows in proportion to range: a base life of 0.5 s with range 12 over base range 10
    // gives 0.6 s.
    item->_Lifetime = _ThrowItemBaseLife * (_CurrentRange / _BaseRange);
    item->_Speed = _ThrowSpeed;
    const host::Node* point = _ThrowPoint.get();
    copy->node().SetPosition(point != nullptr ? point->position() : transform().position());
    item->_Value = _ThrowValue;
    // Has to follow the assignment of _Value, because it writes that value on the label; it also
    // starts the flight clock. The object is activated last, with its values and position set.
    item->Initialize();
    copy->SetActive(true);
    // Several a second: the fields are built only for a listening trace.
    if (host::Trace::Current().IsListening()) {
        const util::Vec3 at = copy->node().position();
        host::Trace::Current().Emit("throw", {{"value", _ThrowValue}, {"x", at.x}, {"z", at.z}});
    }
}

// throwWait and throwExtraWait are left out here; SetThrowInterval derives both.
void PlayerController::DescribeShooting(host::TypeBuilder<PlayerController>& t) {
    t.Field("_ThrowSpeed", &PlayerController::_ThrowSpeed);
    t.Field("_ThrowItemTemplate", &PlayerController::_ThrowItemTemplate);
    t.Field("_ThrowPoint", &PlayerController::_ThrowPoint);
    t.Field("_BaseRange", &PlayerController::_BaseRange);
    t.Field("_CurrentRange", &PlayerController::_CurrentRange);
    t.Field("_RangeRange", &PlayerController::_RangeRange);
    t.Field("_GateRangeEffectivness", &PlayerController::_GateRangeEffectivness);
    t.Field("_ThrowItemBaseLife", &PlayerController::_ThrowItemBaseLife);
    t.Field("_BaseFireRate", &PlayerController::_BaseFireRate);
    t.Field("_CurrentFireRate", &PlayerController::_CurrentFireRate);
    t.Field("_FireRateRange", &PlayerController::_FireRateRange);
    t.Field("_GateFireRateEffectivness", &PlayerController::_GateFireRateEffectivness);
    t.Field("_ThrowInterval", &PlayerController::_ThrowInterval);
    t.Operation("SetThrowInterval", &PlayerController::SetThrowInterval);
    t.Operation("OnThrowValueChanged", &PlayerController::OnThrowValueChanged);
}
