// The tween service: tweens of node poses and of any property reached through a getter and a
// setter, value tweens and sequences, advanced once a frame at FramePhase::Tweens in game time
// (scaled by the time scale; a time scale of 0 freezes every tween). A tween's time begins at the
// clock's time when it is made: one made during a frame, before that frame's Tweens phase, starts
// in that phase without advancing (the frame's delta passed before it existed), so a tween and a
// routine wait made at the same moment end on the same frame.
//
// Targets. Every tween names a target object; it is held as a weak reference, and a tween whose
// target has been destroyed ends silently at its next advance (no value written, no callback).
// Getters and setters may therefore capture raw pointers into the target. Killing by target also
// kills each sequence holding a step on that target. Every tween is killed without completion when
// the scene unloads.
//
// Start values are read from the getter when a tween starts (after its delay, or when its sequence
// reaches it), not when it is made, so steps of a sequence continue from where the step before
// ended. Delays, step starts and ends follow host::IsDue: they come with the advance that reaches
// them. Values are never rounded (no snapping), except that an int value tween reports the
// nearest integer.
//
// Cost: tweens live in pooled slots and callables in fixed inline buffers (getters and setters
// capture up to 40 bytes, callbacks up to 48), so starting a tween allocates nothing once the pool
// is warm.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/engine.h"
#include "host/tween/ease.h"
#include "host/tween/sequence.h"
#include "host/tween/tween.h"
#include "util/inline_function.h"
#include "util/math.h"

namespace host {

class Node;
class Object;

// Registers the Ease names so scene data can name eases ("Linear", "InCirc", ...).
void RegisterTweenTypes();

class Tweens : public EngineService {
  public:
    using Getter = util::InlineFunction<void(float*), 40>;
    using Setter = util::InlineFunction<void(const float*), 40>;
    enum class Axis { X, Y, Z };

    // The data of a new tween, as the shortcuts below fill it (defined after the class).
    struct Start;

    explicit Tweens(Engine& engine);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The tweens of the running engine (made on first use).
    static Tweens& Current() { return Engine::Current().Service<Tweens>(); }

    // The ease of tweens that name none (OutQuad unless changed).
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

    // Node poses. Move and Rotate act in world space, the Local forms in the parent's space;
    // rotations take the shortest way (350 to 10 degrees passes through 0).
    Tween Move(Node& node, util::Vec3 end, float seconds);
    Tween MoveLocal(Node& node, util::Vec3 end, float seconds);
    // Moves one world coordinate only; the others stay free for other code to change meanwhile.
    Tween MoveAxis(Node& node, Axis axis, float end, float seconds);
    Tween Rotate(Node& node, util::Vec3 endEulerDegrees, float seconds);
    Tween RotateLocal(Node& node, util::Vec3 endEulerDegrees, float seconds);
    // Turns by a relative angle about an axis of the node's own (local) frame: each advance adds
    // the part of the angle not yet turned to the node's rotation of that moment, so turns that
    // overlap (or other code turning the node meanwhile) add up, and any number of overlapping
    // turns end on the sum of their angles. Rotate and RotateLocal, by contrast, go to an end.
    Tween RotateBy(Node& node, float degrees, util::Vec3 localAxis, float seconds);
    Tween Scale(Node& node, util::Vec3 end, float seconds);
    // A damped oscillation of the local scale around its start value: first towards start +
    // punch, `vibrato` swings in all, the swings past the start scaled by `elasticity` (0..1).
    // It ends exactly on the start value.
    Tween PunchScale(Node& node, util::Vec3 punch, float seconds, int vibrato = 10,
                     float elasticity = 1);

    // Any property of a target, through a getter and a setter.
    template <class G, class S>
    Tween ToFloat(Object& target, G getter, S setter, float end, float seconds);
    template <class G, class S>
    Tween ToVec2(Object& target, G getter, S setter, util::Vec2 end, float seconds);
    template <class G, class S>
    Tween ToVec3(Object& target, G getter, S setter, util::Vec3 end, float seconds);
    template <class G, class S>
    Tween ToColor(Object& target, G getter, S setter, util::Color end, float seconds);
    // Tweens the alpha of a colour property only; red, green and blue stay at their start values.
    template <class G, class S>
    Tween ToAlpha(Object& target, G getter, S setter, float endAlpha, float seconds);

    // Value tweens: onUpdate receives each new value; `owner` bounds their life like a target.
    template <class F>
    Tween Value(Object& owner, float from, float to, float seconds, F onUpdate);
    template <class F>
    Tween Value(Object& owner, int from, int to, float seconds, F onUpdate);

    // An empty sequence, playing from the next advance.
    Sequence MakeSequence();

    // Kills every tween on the target (and each sequence with a step on it); with complete, each
    // jumps to its end and completes first. Returns how many were killed.
    int Kill(const Object& target, bool complete = false);
    // Kills every tween without completing it.
    void KillAll();
    bool IsTweening(const Object& target) const;
    // Free-running tweens and sequences alive right now (steps inside sequences not counted).
    int ActiveCount() const;

    void OnPhase(FramePhase phase) override;
    // Advances every tween by seconds of game time (the Tweens phase calls it with deltaTime).
    void Advance(float seconds);

  private:
    friend class Tween;
    friend class Sequence;
    struct Slot;

    template <class G, class S>
    static void ColorStart(Start& s, Object& target, G& getter, S& setter, float seconds);

    Tween Make(Start& start);
    Slot* Live(uint32_t index, uint32_t generation) const;
    Slot& At(uint32_t index) const;
    uint32_t Acquire();
    void Step(uint32_t index, float dt);
    void Render(uint32_t index, float previous, float position);
    void RenderSteps(uint32_t index, float previous, float position);
    void Begin(Slot& slot);
    bool Finish(uint32_t index, uint32_t generation);
    void Complete(uint32_t index);
    void KillOne(uint32_t index, uint32_t generation, bool complete);
    void KillSlot(uint32_t index);
    void Compact();
    void AddStep(uint32_t sequence, float at, Tween step);
    void AddCallback(uint32_t sequence, float at, TweenCallback callback);
    bool TargetAlive(const Slot& slot) const;
    bool Touches(const Slot& slot, const Object& target) const;
    bool Fire(TweenCallback& callback, uint32_t index, uint32_t generation);

    Engine& engine_;
    Ease defaultEase_ = Ease::OutQuad;
    std::vector<std::unique_ptr<Slot[]>> chunks_;  // fixed-size blocks: slots never move
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> active_;       // free-running tweens, in start order
    std::vector<uint32_t> free_;         // slots ready for reuse
    std::vector<uint32_t> pendingFree_;  // killed slots, freed once no callback is running
    int busy_ = 0;                       // > 0 while tween code or a tween callback runs
    bool activeDirty_ = false;
    long long advancedFrame_ = -1;  // the frame whose Tweens phase ran last
};

// The data of a new tween, filled by the shortcuts above.
struct Tweens::Start {
    enum class Kind : uint8_t { Values, Rotation, RotateBy, Punch, Sequence, Callback };
    Kind kind = Kind::Values;
    Object* target = nullptr;
    int components = 1;
    float end[4] = {};
    float duration = 0;
    bool alphaOnly = false;
    float vibrato = 0;
    float elasticity = 0;
    Getter getter;
    Setter setter;
};

template <class G, class S>
Tween Tweens::ToFloat(Object& target, G getter, S setter, float end, float seconds) {
    Start s;
    s.target = &target;
    s.components = 1;
    s.end[0] = end;
    s.duration = seconds;
    s.getter = [getter](float* out) mutable { out[0] = getter(); };
    s.setter = [setter](const float* v) mutable { setter(v[0]); };
    return Make(s);
}

template <class G, class S>
Tween Tweens::ToVec2(Object& target, G getter, S setter, util::Vec2 end, float seconds) {
    Start s;
    s.target = &target;
    s.components = 2;
    s.end[0] = end.x;
    s.end[1] = end.y;
    s.duration = seconds;
    s.getter = [getter](float* out) mutable {
        const util::Vec2 v = getter();
        out[0] = v.x;
        out[1] = v.y;
    };
    s.setter = [setter](const float* v) mutable { setter(util::Vec2{v[0], v[1]}); };
    return Make(s);
}

template <class G, class S>
Tween Tweens::ToVec3(Object& target, G getter, S setter, util::Vec3 end, float seconds) {
    Start s;
    s.target = &target;
    s.components = 3;
    s.end[0] = end.x;
    s.end[1] = end.y;
    s.end[2] = end.z;
    s.duration = seconds;
    s.getter = [getter](float* out) mutable {
        const util::Vec3 v = getter();
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    };
    s.setter = [setter](const float* v) mutable { setter(util::Vec3{v[0], v[1], v[2]}); };
    return Make(s);
}

template <class G, class S>
void Tweens::ColorStart(Start& s, Object& target, G& getter, S& setter, float seconds) {
    s.target = &target;
    s.components = 4;
    s.duration = seconds;
    s.getter = [getter](float* out) mutable {
        const util::Color c = getter();
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    };
    s.setter = [setter](const float* v) mutable { setter(util::Color{v[0], v[1], v[2], v[3]}); };
}

template <class G, class S>
Tween Tweens::ToColor(Object& target, G getter, S setter, util::Color end, float seconds) {
    Start s;
    ColorStart(s, target, getter, setter, seconds);
    s.end[0] = end.r;
    s.end[1] = end.g;
    s.end[2] = end.b;
    s.end[3] = end.a;
    return Make(s);
}

template <class G, class S>
Tween Tweens::ToAlpha(Object& target, G getter, S setter, float endAlpha, float seconds) {
    Start s;
    ColorStart(s, target, getter, setter, seconds);
    s.end[3] = endAlpha;
    s.alphaOnly = true;
    return Make(s);
}

template <class F>
Tween Tweens::Value(Object& owner, float from, float to, float seconds, F onUpdate) {
    Start s;
    s.target = &owner;
    s.components = 1;
    s.end[0] = to;
    s.duration = seconds;
    s.getter = [from](float* out) { out[0] = from; };
    s.setter = [onUpdate](const float* v) mutable { onUpdate(v[0]); };
    return Make(s);
}

template <class F>
Tween Tweens::Value(Object& owner, int from, int to, float seconds, F onUpdate) {
    Start s;
    s.target = &owner;
    s.components = 1;
    s.end[0] = static_cast<float>(to);
    s.duration = seconds;
    s.getter = [from](float* out) { out[0] = static_cast<float>(from); };
    s.setter = [onUpdate](const float* v) mutable {
        onUpdate(static_cast<int>(std::lround(v[0])));
    };
    return Make(s);
}

}  // namespace host
