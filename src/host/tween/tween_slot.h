// Internal to the tween service (tweens.cpp, tween.cpp, sequence.cpp): the pooled state of one
// tween, sequence or sequence callback. Game code uses Tween, Sequence and Tweens instead.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/object.h"
#include "host/tween/tweens.h"

namespace host {

inline constexpr uint32_t kNoSlot = UINT32_MAX;

struct alignas(64) Tweens::Slot {
    using Kind = Start::Kind;

    // One step of a sequence: where it starts on the timeline and whether it ran this loop.
    struct SequenceStep {
        float at = 0;
        uint32_t slot = 0;
        uint32_t generation = 0;
        bool done = false;
    };

    // Read on every advance of a running tween: the first two cache lines of the slot.
    Kind kind = Kind::Values;
    Ease ease = Ease::OutQuad;
    bool alive = false;
    bool started = false;  // start values have been read
    bool nested = false;   // a step of a sequence, played by it
    bool alphaOnly = false;
    bool hasOnUpdate = false;
    bool fresh = false;  // made in a frame before its Tweens phase, whose advance only starts it
    uint8_t components = 1;
    uint32_t generation = 1;
    Handle target;  // index 0: no target
    float duration = 0;
    float delayLeft = 0;
    float position = 0;  // seconds into the current loop
    int loops = 1;       // -1: forever
    int loopsDone = 0;
    float from[4] = {};
    float to[4] = {};
    Setter setter;

    // Read at start, completion and by sequences.
    float delay = 0;
    Getter getter;
    TweenCallback onUpdate;
    TweenCallback onComplete;
    float vibrato = 0;
    float elasticity = 0;
    // Rotation only: the turn from `from` to `to` (util::QuatArc), fixed when the tween starts;
    // `to` then holds the end on the shorter way.
    float arcHalfAngle = 0;
    float arcInverseSine = 0;
    std::vector<SequenceStep> steps;
    float lastAt = 0;           // start of the step added last (for Join)
    uint32_t parent = kNoSlot;  // the sequence playing this step
};

}  // namespace host
