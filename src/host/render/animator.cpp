/*
 * Plays a controller's states on a tree of nodes. OnEnable fetches the shared controller, binds
 * its curve paths to nodes, enters state 0 and registers with the Animators service. Each Step
 * then moves the state's time on, takes at most one transition and writes the pose. Floats and
 * triggers set from outside steer this through conditions, trigger checks and the speed parameter.
 * Bind must run before Enter and WritePose, since both work on the targets it lays out, one for
 * each distinct path.
 */
#include "host/render/animator.h"

#include "host/core/engine.h"
#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/core/time.h"
#include "host/render/animation_controller.h"
#include "host/render/animators.h"

namespace host {
namespace {

Animator::AlphaFinder gAlphaFinder = nullptr;

float& Axis(util::Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// stateName returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoState;

// Quat::Euler, with one turn instead of three for a rotation about a single axis (a swing, a
// stride, a sway: most clips), which gives the same quaternion.
util::Quat RotationOf(util::Vec3 e) {
    if (e.x == 0 && e.y == 0) return util::Quat::AngleAxis(e.z, util::Vec3::Forward()).Normalized();
    if (e.y == 0 && e.z == 0) return util::Quat::AngleAxis(e.x, util::Vec3::Right()).Normalized();
    if (e.x == 0 && e.z == 0) return util::Quat::AngleAxis(e.y, util::Vec3::Up()).Normalized();
    return util::Quat::Euler(e);
}

}  // namespace

// Goes down one name at a time: "Arm/Hand" finds child Arm, then its child Hand. The first child
// of a matching name wins, an empty path gives `from` itself, and a name not found gives nullptr.
Node* Animator::NodeAtPath(Node& from, std::string_view path) {
    Node* node = &from;
    while (!path.empty() && node != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        Node* next = nullptr;
        for (Node* child : node->children()) {
            if (child->object().name() == name) {
                next = child;
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

Animator::AlphaTarget Animator::AlphaTargetOf(SceneObject& object) {
    return gAlphaFinder == nullptr ? AlphaTarget{} : gAlphaFinder(object);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto it = floats_.find(name); it != floats_.end()) {
        it->second = value;
        return;
    }
    floats_.emplace(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// setTriggers_ counts the entries that are true, so setting a trigger already set must not add to
// it. IsTriggerSet and TakeTransition skip their work when it is 0.
void Animator::SetTrigger(std::string_view name) {
    triggerHistory_.emplace_back(name);
    if (auto it = triggers_.find(name); it != triggers_.end()) {
        if (!it->second) ++setTriggers_;
        it->second = true;
        return;
    }
    triggers_.emplace(std::string(name), true);
    ++setTriggers_;
}

// Acts only on a trigger that is set, so the count drops once for each time it rose.
void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end() && it->second) {
        it->second = false;
        --setTriggers_;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    if (setTriggers_ == 0) return false;
    const auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    const bool set = IsTriggerSet(name);
    ResetTrigger(name);
    return set;
}

const std::string& Animator::stateName() const {
    if (controller_ == nullptr) return kNoState;
    return controller_->states()[state_].name;
}

// Bind asks the finder when it finds a node, so a finder installed later does not reach nodes
// already bound.
void Animator::SetAlphaFinder(AlphaFinder finder) {
    gAlphaFinder = finder;
}

// Triggers start afresh on each enable, while floats keep their values. With no controller name,
// or one that fails to load, controller_ stays null and Step does nothing.
void Animator::OnEnable() {
    triggers_.clear();
    setTriggers_ = 0;
    ++restartCount_;
    controller_ = nullptr;
    if (controller.empty()) return;
    Animators& service = Animators::Current();
    std::string error;
    controller_ = service.Controller(controller, error);
    if (controller_ == nullptr) {
        service.ErrorOnce("Animator on \"" + gameObject().name() + "\" holds still: " + error);
        return;
    }
    Bind();
    Enter(0);
    service.Add(*this);
}

// A negative playIndex_ makes this a no-op, so a second call is harmless. The engine or the
// service may already be gone, and the index is reset all the same.
void Animator::OnDisable() {
    if (playIndex_ < 0) return;
    if (Engine::HasCurrent()) {
        if (Animators* service = Engine::Current().FindService<Animators>()) service->Remove(*this);
    }
    playIndex_ = -1;
}

// Finds the node of every curve path. A controller bound before keeps its nodes and their first
// angles; only paths that found no node then are looked for again.
void Animator::Bind() {
    const bool fresh = bound_ != controller_;
    if (fresh) {
        bound_ = controller_;
        targets_.assign(controller_->targetPaths().size(), Target{});
    }
    Animators& service = Animators::Current();
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        // A bound target keeps its baseEuler; reading it again here would take the angles the
        // animation last wrote as the starting ones.
        if (t.node.get() != nullptr) continue;
        const std::string& path = controller_->targetPaths()[i];
        Node* node = NodeAtPath(transform(), path);
        if (node == nullptr) {
            service.ErrorOnce("Animator on \"" + gameObject().name() + "\" (controller \"" +
                              controller + "\"): no node at path \"" + path +
                              "\"; its curves are skipped");
            continue;
        }
        t.node = node;
        t.baseEuler = node->localEulerAngles();
        t.euler = t.baseEuler;
        const AlphaTarget alpha = AlphaTargetOf(node->object());
        t.alphaComponent = alpha.component;
        t.setAlpha = alpha.set;
    }
    // Done after binding, over the curves of all states, so a bad alpha curve is reported even if
    // its state never plays. Paths without a node were reported above.
    for (const AnimationState& s : controller_->states()) {
        for (const AnimationCurve& c : s.clip.curves) {
            if (c.property != AnimatedProperty::Alpha) continue;
            const Target& t = targets_[c.target];
            if (t.node.get() == nullptr || t.setAlpha != nullptr) continue;
            service.ErrorOnce("Animator on \"" + gameObject().name() + "\" (controller \"" +
                              controller + "\"): an alpha curve at path \"" + c.path +
                              "\" finds no UI image, text or canvas group there");
        }
    }
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    // A parameter never set reads 0 and is kept as 0 from here on, so SetFloat writes the value
    // this points at (the nodes of a map stay where they are).
    const std::string& parameter = controller_->states()[state].speedParameter;
    speedParameter_ = nullptr;
    if (!parameter.empty()) speedParameter_ = &floats_.try_emplace(parameter, 0.0f).first->second;
    // Rotation axes that the new state does not drive fall back to the bound angles instead of
    // keeping the last state's.
    for (Target& t : targets_)
        t.euler = t.baseEuler;
}

// A speed of 2 with the parameter at 0.5 plays at 1; a parameter at 0 holds the clip where it is.
float Animator::Speed() const {
    const float speed = controller_->states()[state_].speed;
    return speedParameter_ == nullptr ? speed : speed * *speedParameter_;
}

// Time moves first, so exit times count this frame, and the pose comes last, so a state entered
// now shows its start in the same step.
void Animator::Step(float deltaTime) {
    if (controller_ == nullptr) return;
    stateTime_ += static_cast<double>(deltaTime) * Speed();
    TakeTransition();
    WritePose();
}

bool Animator::TakeTransition() {
    if (setTriggers_ == 0 && controller_->triggersOnly()) return false;
    const auto& all = controller_->transitions();
    // Two passes over one list: any-state transitions first, then those of the playing state, each
    // in file order.
    for (const bool anyState : {true, false}) {
        for (const AnimationTransition& t : all) {
            if (anyState != (t.from == AnimationTransition::kAnyState)) continue;
            if (!anyState && t.from != state_) continue;
            if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) continue;
            bool hold = true;
            for (const AnimationCondition& c : t.conditions)
                hold = hold && c.Holds(GetFloat(c.parameter));
            if (!hold) continue;
            if (t.exitTime) {
                // stateTime_ is not wrapped, so an exit time of 1.5 on a clip of length 2 means 3
                // seconds of state time, even when the clip loops.
                const double end = *t.exitTime * controller_->states()[state_].clip.length;
                if (!IsDue(stateTime_, end)) continue;
            }
            if (!t.trigger.empty()) ResetTrigger(t.trigger);
            if (anyState && t.to == state_) continue;
            Enter(t.to);
            return true;
        }
    }
    return false;
}

// Collects the axes of each target first and then sets each property once, so three position
// curves cost one SetLocalPosition. Alpha goes straight to its component.
void Animator::WritePose() {
    enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
    const AnimationClip& clip = controller_->states()[state_].clip;
    const float time = clip.LocalTime(stateTime_);
    for (const AnimationCurve& c : clip.curves) {
        Target& t = targets_[c.target];
        Node* node = t.node.get();
        if (node == nullptr) continue;
        const float v = c.Evaluate(time);
        const int p = static_cast<int>(c.property);
        if (c.property == AnimatedProperty::Alpha) {
            if (Component* ui = t.alphaComponent.get()) t.setAlpha(*ui, v);
        } else if (p < 3) {
            t.live = node;
            // The first position curve of a step reads the node's current value, so axes without a
            // curve keep theirs.
            if (!(t.dirty & kPosition)) t.position = node->localPosition();
            Axis(t.position, p) = v;
            t.dirty |= kPosition;
        } else if (p < 6) {
            t.live = node;
            // Unlike position and scale, the angles are kept in the target and not read back: one
            // rotation has several Euler forms, and a read could return another. Rotation.y is
            // property 4, so axis 1.
            Axis(t.euler, p - 3) = v;
            t.dirty |= kRotation;
        } else {
            t.live = node;
            if (!(t.dirty & kScale)) t.scale = node->localScale();
            Axis(t.scale, p - 6) = v;
            t.dirty |= kScale;
        }
    }
    for (Target& t : targets_) {
        if (t.dirty == 0) continue;
        // Resolved by the curves above, in this same step.
        if (Node* node = t.live) {
            if (t.dirty & kPosition) node->SetLocalPosition(t.position);
            if (t.dirty & kRotation) {
                // The quaternion is rebuilt only when the angles changed, but it is set on the
                // node every time.
                if (!t.written || !(t.euler == t.writtenEuler)) {
                    t.written = true;
                    t.writtenEuler = t.euler;
                    t.writtenRotation = RotationOf(t.euler);
                }
                node->SetLocalRotation(t.writtenRotation);
            }
            if (t.dirty & kScale) node->SetLocalScale(t.scale);
        }
        // Cleared for the next step, which must read positions and scales anew; `live` is a plain
        // pointer, good only within this call.
        t.dirty = 0;
        t.live = nullptr;
    }
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller);
}

}  // namespace host
