/*
 * Builds a sequence through chained calls that each resolve the handle with Live, leave an ended
 * sequence untouched, and otherwise hand a start time and a step to AddStep or AddCallback, or
 * change the slot directly.
 */
#include "host/tween/sequence.h"

#include "host/tween/tween_slot.h"

namespace host {

Sequence& Sequence::Append(Tween step) {
    if (auto* s = owner_ ? owner_->Live(index_, generation_) : nullptr) {
        owner_->AddStep(index_, s->duration, step);
    }
    return *this;
}

Sequence& Sequence::Join(Tween step) {
    if (auto* s = owner_ ? owner_->Live(index_, generation_) : nullptr) {
        // Callbacks set lastAt too, so a Join after AppendCallback starts at the callback's time.
        owner_->AddStep(index_, s->lastAt, step);
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween step) {
    if (owner_ && owner_->Live(index_, generation_)) owner_->AddStep(index_, atSeconds, step);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* s = owner_ ? owner_->Live(index_, generation_) : nullptr;
    // Only duration grows: with a duration of 2, an interval of 0.5 makes the next appended step
    // start at 2.5.
    if (s && !s->started && seconds > 0) s->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (auto* s = owner_ ? owner_->Live(index_, generation_) : nullptr) {
        owner_->AddCallback(index_, s->duration, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    if (owner_ && owner_->Live(index_, generation_)) {
        owner_->AddCallback(index_, atSeconds, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::SetTarget(Object& target) {
    if (auto* s = owner_ ? owner_->Live(index_, generation_) : nullptr) s->target = target.handle();
    return *this;
}

}  // namespace host
