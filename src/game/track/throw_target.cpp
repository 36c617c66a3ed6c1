/*
 * Filters colliders down to thrown likes, returns those likes to their pool and runs the scale
 * pulse as a routine. StartHitPulse goes through the virtual AnimateGettingHit, so a derived
 * target can change the motion but keeps the same spacing and replacement.
 */
#include "game/track/throw_target.h"

#include "game/player/throw_item.h"
#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/core/time.h"
#include "host/physics/collider.h"
#include "host/tween/tweens.h"
#include "scene/despawn_to_pool.h"

ThrowItem* ThrowTarget::ThrownLike(host::Collider& other) {
    host::SceneObject& object = other.gameObject();
    if (!object.CompareTag("ThrowItem")) return nullptr;
    return object.GetComponent<ThrowItem>();
}

void ThrowTarget::ReturnToPool(ThrowItem& item) {
    if (auto* despawn = item.gameObject().GetComponent<DespawnToPool>()) despawn->BackToPool();
}

void ThrowTarget::StartHitPulse() {
    const float now = host::Time::time();
    // With an interval of 0.1 s, hits at 1.00, 1.05 and 1.12 s start pulses at the first and
    // third. The skipped hit leaves lastHitTime alone, so rapid hits cannot postpone the next
    // pulse.
    if (now - lastHitTime < _MinHitInterval) return;
    lastHitTime = now;
    StopHitPulse();
    animIE = StartRoutine(AnimateGettingHit());
}

void ThrowTarget::StopHitPulse() {
    if (!animIE) return;
    StopRoutine(animIE);
    animIE = {};
}

host::Routine ThrowTarget::AnimateGettingHit() {
    const float half = gettingHitTime * 0.5f;
    host::Node& node = transform();
    host::Tweens& tweens = host::Tweens::Current();
    tweens.Kill(node);
    node.SetLocalScale(defScale);
    tweens.Scale(node, defScale * _GettingHitScale, half).SetEase(host::Ease::Linear);
    co_await host::Seconds(half);
    tweens.Scale(node, defScale, half).SetEase(host::Ease::Linear);
}
