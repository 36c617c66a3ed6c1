/*
 * Keeps the state of each tween in pooled slots and drives it from start to end. A shortcut fills
 * a Start, Make moves it into a slot and lists it in active_, and Advance walks that list once per
 * Tweens phase, sending each root through Step, Begin, Render and Finish. Sequences are slots too:
 * Render hands them to RenderSteps, which plays the nested slots by timeline position. Killing
 * only marks a slot dead and raises its generation; Compact recycles it once busy_ is back to 0,
 * so the callables of a tween killed by its own callback outlive that call.
 */
#include "host/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/core/time.h"
#include "host/tween/tween_slot.h"
#include "util/quat_arc.h"

namespace host {
namespace {

constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr float kPi = 3.14159265358979f;

using Kind = Tweens::Start::Kind;

void WriteVec3(float* out, util::Vec3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

void WriteQuat(float* out, util::Quat q) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

util::Quat ReadQuat(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}

// The punch offset as a fraction of the punch: `vibrato` half swings under a linearly shrinking
// envelope, so it is 0 at both ends; the swings to the far side are scaled by the elasticity.
float PunchShape(float t, float vibrato, float elasticity) {
    // With vibrato 10, t = 0.05 is the first peak, sin(pi/2) * 0.95 = 0.95; t = 0.15 gives -0.85,
    // which an elasticity of 0.5 turns into -0.425.
    const float swing = std::sin(kPi * vibrato * t) * (1 - t);
    return swing < 0 ? swing * elasticity : swing;
}

// Leaves getter and setter empty; the caller must fill both before Make, because Render calls the
// setter without a check.
Tweens::Start NodeVec3(Node& node, util::Vec3 end, float seconds) {
    Tweens::Start s;
    s.target = &node;
    s.components = 3;
    WriteVec3(s.end, end);
    s.duration = seconds;
    return s;
}

Tweens::Start NodeRotation(Node& node, util::Quat end, float seconds, bool local) {
    Tweens::Start s;
    s.kind = Kind::Rotation;
    s.target = &node;
    s.components = 4;
    WriteQuat(s.end, end);
    s.duration = seconds;
    Node* n = &node;
    if (local) {
        s.getter = [n](float* out) { WriteQuat(out, n->localRotation()); };
        s.setter = [n](const float* v) { n->SetLocalRotation(ReadQuat(v)); };
    } else {
        s.getter = [n](float* out) { WriteQuat(out, n->rotation()); };
        s.setter = [n](const float* v) { n->SetRotation(ReadQuat(v)); };
    }
    return s;
}

}  // namespace

void RegisterTweenTypes() {
    std::vector<std::string> names;
    // Names are listed by enum value from 0, so InOutBounce must stay the last ease for this bound
    // to cover them all.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        names.emplace_back(EaseName(static_cast<Ease>(i)));
    }
    Registry::Global().RegisterEnum<Ease>(std::move(names));
}

Tweens::Tweens(Engine& engine) : engine_(engine) {}
Tweens::~Tweens() = default;

// ---- Shortcuts ------------------------------------------------------------------------------

Tween Tweens::Move(Node& node, util::Vec3 end, float seconds) {
    Start s = NodeVec3(node, end, seconds);
    Node* n = &node;
    s.getter = [n](float* out) { WriteVec3(out, n->position()); };
    s.setter = [n](const float* v) { n->SetPosition({v[0], v[1], v[2]}); };
    return Make(s);
}

Tween Tweens::MoveLocal(Node& node, util::Vec3 end, float seconds) {
    Start s = NodeVec3(node, end, seconds);
    Node* n = &node;
    s.getter = [n](float* out) { WriteVec3(out, n->localPosition()); };
    s.setter = [n](const float* v) { n->SetLocalPosition({v[0], v[1], v[2]}); };
    return Make(s);
}

Tween Tweens::MoveAxis(Node& node, Axis axis, float end, float seconds) {
    Start s;
    s.target = &node;
    s.components = 1;
    s.end[0] = end;
    s.duration = seconds;
    Node* n = &node;
    const int i = static_cast<int>(axis);
    s.getter = [n, i](float* out) {
        float p[3];
        WriteVec3(p, n->position());
        out[0] = p[i];
    };
    // Reads the other coordinates anew each time, so movement along them by others is kept.
    s.setter = [n, i](const float* v) {
        float p[3];
        WriteVec3(p, n->position());
        p[i] = v[0];
        n->SetPosition({p[0], p[1], p[2]});
    };
    return Make(s);
}

Tween Tweens::Rotate(Node& node, util::Vec3 endEulerDegrees, float seconds) {
    Start s = NodeRotation(node, util::Quat::Euler(endEulerDegrees), seconds, false);
    return Make(s);
}

Tween Tweens::RotateLocal(Node& node, util::Vec3 endEulerDegrees, float seconds) {
    Start s = NodeRotation(node, util::Quat::Euler(endEulerDegrees), seconds, true);
    return Make(s);
}

Tween Tweens::RotateBy(Node& node, float degrees, util::Vec3 localAxis, float seconds) {
    Start s = NodeRotation(node, util::Quat::Identity(), seconds, true);
    s.kind = Kind::RotateBy;
    // RotateBy reuses end: the axis in 0 to 2 and the angle in 3, which Render reads back from the
    // slot's to.
    WriteVec3(s.end, localAxis);
    s.end[3] = degrees;
    return Make(s);
}

Tween Tweens::Scale(Node& node, util::Vec3 end, float seconds) {
    Start s = NodeVec3(node, end, seconds);
    Node* n = &node;
    s.getter = [n](float* out) { WriteVec3(out, n->localScale()); };
    s.setter = [n](const float* v) { n->SetLocalScale({v[0], v[1], v[2]}); };
    return Make(s);
}

Tween Tweens::PunchScale(Node& node, util::Vec3 punch, float seconds, int vibrato,
                         float elasticity) {
    Start s = NodeVec3(node, punch, seconds);
    s.kind = Kind::Punch;
    s.vibrato = static_cast<float>(std::max(1, vibrato));
    s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    Node* n = &node;
    s.getter = [n](float* out) { WriteVec3(out, n->localScale()); };
    s.setter = [n](const float* v) { n->SetLocalScale({v[0], v[1], v[2]}); };
    return Make(s);
}

// The sequence starts with duration 0 and grows as steps are added; left empty, it finishes at its
// next advance, so its steps must be in before then.
Sequence Tweens::MakeSequence() {
    Start s;
    s.kind = Kind::Sequence;
    const Tween t = Make(s);
    return Sequence(this, t.index_, t.generation_);
}

// ---- Pool -----------------------------------------------------------------------------------

Tweens::Slot& Tweens::At(uint32_t index) const {
    // Index 2500 lands in chunk 2, slot 452 (2500 - 2 * 1024).
    return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
}

// The generation guards against reuse: KillSlot raises it, so a handle to the former tween in a
// reused slot no longer matches.
Tweens::Slot* Tweens::Live(uint32_t index, uint32_t generation) const {
    if (index >= slotCount_) return nullptr;
    Slot& s = At(index);
    return s.alive && s.generation == generation ? &s : nullptr;
}

uint32_t Tweens::Acquire() {
    // Recycles killed slots before growing the pool; inside tween code that must wait, so tweens
    // made by callbacks may take unused slots instead.
    if (free_.empty() && busy_ == 0) Compact();
    if (!free_.empty()) {
        const uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }
    if (slotCount_ == chunks_.size() * kChunkSize) {
        chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
    }
    return slotCount_++;
}

Tween Tweens::Make(Start& start) {
    const uint32_t index = Acquire();
    Slot& s = At(index);
    s.kind = start.kind;
    s.ease = defaultEase_;
    s.alive = true;
    s.started = false;
    s.nested = false;
    s.alphaOnly = start.alphaOnly;
    s.components = static_cast<uint8_t>(start.components);
    s.target = start.target ? start.target->handle() : Handle{};
    s.duration = std::max(0.0f, start.duration);
    s.delay = 0;
    s.delayLeft = 0;
    s.position = 0;
    s.loops = 1;
    s.loopsDone = 0;
    std::copy(std::begin(start.end), std::end(start.end), s.to);
    std::fill(std::begin(s.from), std::end(s.from), 0.0f);
    s.setter = std::move(start.setter);
    s.getter = std::move(start.getter);
    s.onUpdate = nullptr;
    s.hasOnUpdate = false;
    // Outside a frame, or once this frame's Tweens phase has begun, the tween takes the full delta
    // of its next advance; otherwise that first advance passes 0.
    s.fresh = engine_.inFrame() && engine_.clock().frameCount() != advancedFrame_;
    s.onComplete = nullptr;
    s.vibrato = start.vibrato;
    s.elasticity = start.elasticity;
    s.arcHalfAngle = 0;
    s.arcInverseSine = 0;
    s.steps.clear();
    s.lastAt = 0;
    s.parent = kNoSlot;
    active_.push_back(index);
    return Tween(this, index, s.generation);
}

void Tweens::Compact() {
    if (busy_ > 0) return;
    // Dead entries leave active_ before their slots reach free_: an index reused while still
    // listed would appear twice and be stepped twice per advance.
    if (activeDirty_) {
        std::erase_if(active_, [this](uint32_t i) {
            const Slot& s = At(i);
            return !s.alive || s.nested;
        });
        activeDirty_ = false;
    }
    for (const uint32_t index : pendingFree_) {
        Slot& s = At(index);
        // Release the captures now rather than at reuse.
        s.getter = nullptr;
        s.setter = nullptr;
        s.onUpdate = nullptr;
        s.onComplete = nullptr;
        s.steps.clear();
        free_.push_back(index);
    }
    pendingFree_.clear();
}

// ---- Sequences ------------------------------------------------------------------------------

void Tweens::AddStep(uint32_t sequence, float at, Tween step) {
    Slot& q = At(sequence);
    Slot* c = step.owner_ == this ? Live(step.index_, step.generation_) : nullptr;
    if (q.started || !c || c->nested || c->started || step.index_ == sequence) {
        Log::Warning(
            "Tweens: a sequence step must be a new tween that is in no sequence yet, "
            "added before the sequence starts");
        return;
    }
    at = std::max(0.0f, at);
    // nested makes Advance skip the tween at once, even before Compact drops it from active_.
    c->nested = true;
    c->parent = sequence;
    activeDirty_ = true;
    // Delay and loops are read here, so they must be set before the step is added. A delay of 0.5,
    // duration 2 and 3 loops span 6.5 seconds; with -1 loops the span is 2.5.
    const float span = c->delay + c->duration * static_cast<float>(std::max(1, c->loops));
    // Steps stay ordered by start time (stable), so a long advance runs them in timeline order.
    auto pos = std::upper_bound(q.steps.begin(), q.steps.end(), at,
                                [](float t, const Slot::SequenceStep& s) { return t < s.at; });
    q.steps.insert(pos, Slot::SequenceStep{at, step.index_, step.generation_, false});
    q.duration = std::max(q.duration, at + span);
    q.lastAt = at;
}

void Tweens::AddCallback(uint32_t sequence, float at, TweenCallback callback) {
    Start s;
    s.kind = Kind::Callback;
    const Tween t = Make(s);
    At(t.index_).onComplete = std::move(callback);
    AddStep(sequence, at, t);
}

// Computes each step's local time from the sequence position, so a nested tween's own position and
// delayLeft play no part. The sequence's generation is taken first because callbacks may kill the
// sequence midway; Fire then reports it and the walk stops.
void Tweens::RenderSteps(uint32_t index, float /*previous*/, float position) {
    Slot& q = At(index);
    const uint32_t generation = q.generation;
    for (size_t i = 0; i < q.steps.size(); ++i) {
        const Slot::SequenceStep step = q.steps[i];
        if (step.done || !IsDue(position, step.at)) continue;
        Slot* c = Live(step.slot, step.generation);
        if (!c) {
            q.steps[i].done = true;
            continue;
        }
        if (c->kind == Kind::Callback) {
            q.steps[i].done = true;
            if (!Fire(c->onComplete, index, generation)) return;
            continue;
        }
        // A destroyed target ends just this step; the sequence plays on.
        if (!TargetAlive(*c)) {
            KillSlot(step.slot);
            q.steps[i].done = true;
            continue;
        }
        if (!IsDue(position, step.at + c->delay)) continue;
        const float local = std::max(0.0f, position - step.at - c->delay);
        if (!c->started) Begin(*c);
        const float span = c->duration * static_cast<float>(std::max(1, c->loops));
        const bool ends = IsDue(local, span);
        // At the end of the last loop fmod would fall back to 0: duration 2, 3 loops and local 6
        // must render 2, while local 5 renders 1. A duration of 0 bypasses fmod, which would yield
        // NaN.
        const float inLoop = ends || c->duration <= 0 ? c->duration : std::fmod(local, c->duration);
        Render(step.slot, 0, inLoop);
        // A finished step stays alive so a looping sequence can replay it from its first start
        // values; its slot goes when the sequence is killed.
        if (ends) q.steps[i].done = true;
        if (!Fire(c->onUpdate, index, generation)) return;
        if (ends && !Fire(c->onComplete, index, generation)) return;
    }
}

// ---- Advancing ------------------------------------------------------------------------------

bool Tweens::TargetAlive(const Slot& slot) const {
    return slot.target.index == 0 || Object::Resolve(slot.target) != nullptr;
}

// The callback may kill the tween it belongs to or its sequence, so the result tells the caller
// whether index is still live.
bool Tweens::Fire(TweenCallback& callback, uint32_t index, uint32_t generation) {
    if (callback) callback();
    return Live(index, generation) != nullptr;
}

void Tweens::Begin(Slot& s) {
    s.started = true;
    if (!s.getter) return;
    if (s.kind == Kind::RotateBy) {
        s.from[0] = 0;  // the angle turned so far; the rotation is read anew at each advance
        return;
    }
    s.getter(s.from);
    // Red, green and blue get equal from and to, so the four-component blend leaves them constant.
    if (s.alphaOnly) std::copy(s.from, s.from + 3, s.to);
    if (s.kind == Kind::Rotation) {
        const util::QuatArc arc = util::QuatArc::Between(ReadQuat(s.from), ReadQuat(s.to));
        WriteQuat(s.to, arc.to);
        s.arcHalfAngle = arc.halfAngle;
        s.arcInverseSine = arc.inverseSine;
    }
}

void Tweens::Render(uint32_t index, float previous, float position) {
    Slot& s = At(index);
    // A zero-length tween goes straight to its end, which also avoids dividing by 0.
    const float t = s.duration > 0 ? position / s.duration : 1;
    const float e = Evaluate(s.ease, t);
    switch (s.kind) {
        case Kind::Values: {
            float v[4];
            for (int i = 0; i < s.components; ++i)
                v[i] = s.from[i] + (s.to[i] - s.from[i]) * e;
            s.setter(v);
            return;
        }
        case Kind::Rotation: {
            float v[4];
            const util::QuatArc arc{ReadQuat(s.from), ReadQuat(s.to), s.arcHalfAngle,
                                    s.arcInverseSine};
            WriteQuat(v, arc.At(e));
            s.setter(v);
            return;
        }
        case Kind::RotateBy: {
            // Adds only the part of the turn not yet made to the rotation of the moment, so
            // turns that overlap on one node each make their whole angle (a restarting loop
            // turns back by the angle made).
            const float angle = s.to[3] * e;
            // from[0] is the angle already made: with to[3] = 90, from[0] = 30 and e = 0.5, angle
            // is 45 and part is 15.
            const float part = angle - s.from[0];
            if (part == 0) return;
            float v[4];
            s.getter(v);
            const util::Vec3 axis{s.to[0], s.to[1], s.to[2]};
            // Multiplying on the right turns about the node's own axis; normalizing keeps rounding
            // errors from building up over many advances.
            WriteQuat(v, (ReadQuat(v) * util::Quat::AngleAxis(part, axis)).Normalized());
            s.setter(v);
            s.from[0] = angle;
            return;
        }
        case Kind::Punch: {
            // The end is forced to 0 so the scale lands exactly on from.
            const float k = t >= 1 ? 0 : PunchShape(e, s.vibrato, s.elasticity);
            float v[3];
            for (int i = 0; i < 3; ++i)
                v[i] = s.from[i] + s.to[i] * k;
            s.setter(v);
            return;
        }
        case Kind::Sequence:
            RenderSteps(index, previous, position);
            return;
        case Kind::Callback:
            return;
    }
}

bool Tweens::Finish(uint32_t index, uint32_t generation) {
    Slot& s = At(index);
    // An update callback that kills the tween here also prevents OnComplete.
    if (!Fire(s.onUpdate, index, generation)) return false;
    // Dead before OnComplete runs, so IsTweening and IsActive already read false inside it.
    KillSlot(index);
    // The callable is still intact: KillSlot leaves it, and Compact waits for busy_, which the
    // callers hold above 0.
    if (s.onComplete) s.onComplete();
    return true;
}

void Tweens::Step(uint32_t index, float dt) {
    Slot& s = At(index);
    if (!TargetAlive(s)) {
        KillSlot(index);
        return;
    }
    if (s.delayLeft > 0) {
        s.delayLeft -= dt;
        if (!IsDue(0.0f, s.delayLeft)) return;
        // Time past the delay carries into the tween: delayLeft 0.1 and dt 0.25 leave 0.15 to
        // play.
        dt = std::max(0.0f, -s.delayLeft);
        s.delayLeft = 0;
    }
    const uint32_t generation = s.generation;
    if (!s.started) Begin(s);
    float previous = s.position;
    s.position += dt;
    // Each pass ends one loop, so a long delta can cover several: duration 1, position 0.8 and dt
    // 0.5 give 1.3, which renders the end at 1 and goes on from 0.3.
    while (IsDue(s.position, s.duration)) {
        Render(index, previous, s.duration);
        if (!Live(index, generation)) return;
        ++s.loopsDone;
        if (s.loops >= 0 && s.loopsDone >= s.loops) {
            Finish(index, generation);
            return;
        }
        // Restart: the next loop replays from the start values read at the first start.
        for (auto& step : s.steps)
            step.done = false;
        previous = 0;
        if (IsDue(0.0f, s.duration)) {
            // A loop of no length (or one within the due tolerance) plays once per advance,
            // never endlessly within one.
            s.position = 0;
            Fire(s.onUpdate, index, generation);
            return;
        }
        s.position = std::max(0.0f, s.position - s.duration);
    }
    if (s.kind == Kind::Values) {
        // The common case, kept free of the general dispatch.
        const float e = Evaluate(s.ease, s.position / s.duration);
        float v[4];
        for (int i = 0; i < s.components; ++i)
            v[i] = s.from[i] + (s.to[i] - s.from[i]) * e;
        s.setter(v);
    } else {
        Render(index, previous, s.position);
    }
    // The setter may run code that kills the tween, hence the second check.
    if (s.hasOnUpdate && Live(index, generation)) s.onUpdate();
}

void Tweens::Advance(float seconds) {
    // Holds off Compact, which would erase from active_ during the walk and clear callables that
    // are running.
    ++busy_;
    // Tweens started by callbacks during this advance wait for the next one.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = active_[i];
        Slot& s = At(index);
        if (!s.alive || s.nested) continue;
        if (s.fresh) {
            s.fresh = false;
            // With dt 0 the tween reads its start values and writes its value at time 0, unless a
            // delay is pending.
            Step(index, 0);
            continue;
        }
        Step(index, seconds);
    }
    --busy_;
    Compact();
}

void Tweens::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Tweens) {
        // Set before Advance so that tweens made by its callbacks are not marked fresh and take
        // the whole next delta.
        advancedFrame_ = engine_.clock().frameCount();
        Advance(static_cast<float>(engine_.clock().deltaTime()));
    } else if (phase == FramePhase::SceneUnloading) {
        KillAll();
    }
}

// ---- Killing --------------------------------------------------------------------------------

void Tweens::KillSlot(uint32_t index) {
    Slot& s = At(index);
    // A second kill must not queue the slot twice, or two later tweens would share it.
    if (!s.alive) return;
    s.alive = false;
    ++s.generation;
    for (const auto& step : s.steps) {
        // Steps go with their sequence; those already killed through their own handle are skipped.
        if (Live(step.slot, step.generation)) KillSlot(step.slot);
    }
    if (!s.nested) activeDirty_ = true;
    pendingFree_.push_back(index);
}

// Ends the tween at its full duration regardless of delay or loops left. For a sequence this
// render plays the steps not yet done in timeline order, callbacks included, and one of them may
// kill it before Finish.
void Tweens::Complete(uint32_t index) {
    Slot& s = At(index);
    if (!TargetAlive(s)) {
        KillSlot(index);
        return;
    }
    const uint32_t generation = s.generation;
    s.delayLeft = 0;
    if (!s.started) Begin(s);
    Render(index, s.position, s.duration);
    if (!Live(index, generation)) return;
    Finish(index, generation);
}

// A kill from inside a callback only lowers busy_ back to the outer level, so its Compact returns
// without doing anything.
void Tweens::KillOne(uint32_t index, uint32_t generation, bool complete) {
    if (!Live(index, generation)) return;
    ++busy_;
    complete ? Complete(index) : KillSlot(index);
    --busy_;
    Compact();
}

bool Tweens::Touches(const Slot& slot, const Object& target) const {
    // The search goes into nested sequences too, so a target deep inside marks the root.
    if (slot.target == target.handle()) return true;
    for (const auto& step : slot.steps) {
        const Slot* c = Live(step.slot, step.generation);
        if (c && Touches(*c, target)) return true;
    }
    return false;
}

int Tweens::Kill(const Object& target, bool complete) {
    ++busy_;
    int killed = 0;
    // Roots only: a sequence goes as a whole. Tweens started by completion callbacks are left.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = active_[i];
        const Slot& s = At(index);
        if (!s.alive || s.nested || !Touches(s, target)) continue;
        ++killed;
        complete ? Complete(index) : KillSlot(index);
    }
    --busy_;
    Compact();
    return killed;
}

void Tweens::KillAll() {
    ++busy_;
    // KillSlot runs no callbacks, so active_ cannot grow during this loop.
    for (const uint32_t index : active_) {
        if (At(index).alive && !At(index).nested) KillSlot(index);
    }
    --busy_;
    Compact();
}

bool Tweens::IsTweening(const Object& target) const {
    for (const uint32_t index : active_) {
        const Slot& s = At(index);
        if (s.alive && !s.nested && Touches(s, target)) return true;
    }
    return false;
}

int Tweens::ActiveCount() const {
    // Counted by scan because active_ can hold dead or nested entries until the next Compact.
    int n = 0;
    for (const uint32_t index : active_) {
        if (At(index).alive && !At(index).nested) ++n;
    }
    return n;
}

}  // namespace host
