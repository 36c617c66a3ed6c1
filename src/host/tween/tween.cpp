/*
 * Applies the chained settings straight to the pooled slot behind a handle, after Live has matched
 * its generation, and passes kills on to the owner.
 */
#include "host/tween/tween.h"

#include <algorithm>

#include "host/tween/tween_slot.h"

namespace host {

bool Tween::IsActive() const {
    return owner_ && owner_->Live(index_, generation_);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = owner_ ? owner_->Live(index_, generation_) : nullptr) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    auto* s = owner_ ? owner_->Live(index_, generation_) : nullptr;
    if (!s || s->started) return *this;
    s->delay = std::max(0.0f, seconds);
    // delayLeft is the countdown of a free-running tween, while a sequence reads delay, so both
    // are set.
    s->delayLeft = s->delay;
    return *this;
}

Tween& Tween::SetLoops(int count) {
    if (auto* s = owner_ ? owner_->Live(index_, generation_) : nullptr) {
        // A count of 0 becomes 1 and -5 becomes -1.
        s->loops = count < 0 ? -1 : std::max(1, count);
    }
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (auto* s = owner_ ? owner_->Live(index_, generation_) : nullptr) {
        s->onUpdate = std::move(callback);
        // Step tests this flag to skip the callback's colder cache line.
        s->hasOnUpdate = static_cast<bool>(s->onUpdate);
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (auto* s = owner_ ? owner_->Live(index_, generation_) : nullptr) {
        s->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (owner_) owner_->KillOne(index_, generation_, complete);
}

}  // namespace host
