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

const std::string kNoState;

}  // namespace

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

void Animator::SetTrigger(std::string_view name) {
    triggerHistory_.emplace_back(name);
    if (auto it = triggers_.find(name); it != triggers_.end()) {
        it->second = true;
        return;
    }
    triggers_.emplace(std::string(name), true);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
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

void Animator::SetAlphaFinder(AlphaFinder finder) {
    gAlphaFinder = finder;
}

void Animator::OnEnable() {
    triggers_.clear();
    ++restartCount_;
    controller_ = nullptr;
    if (controller.empty()) return;
    Animators& service = Engine::Current().Service<Animators>();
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
    Animators& service = Engine::Current().Service<Animators>();
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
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
    for (Target& t : targets_)
        t.euler = t.baseEuler;
}

float Animator::Speed() const {
    const AnimationState& s = controller_->states()[state_];
    return s.speedParameter.empty() ? s.speed : s.speed * GetFloat(s.speedParameter);
}

void Animator::Step(float deltaTime) {
    if (controller_ == nullptr) return;
    stateTime_ += static_cast<double>(deltaTime) * Speed();
    TakeTransition();
    WritePose();
}

bool Animator::TakeTransition() {
    const auto& all = controller_->transitions();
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
            if (!(t.dirty & kPosition)) t.position = node->localPosition();
            Axis(t.position, p) = v;
            t.dirty |= kPosition;
        } else if (p < 6) {
            Axis(t.euler, p - 3) = v;
            t.dirty |= kRotation;
        } else {
            if (!(t.dirty & kScale)) t.scale = node->localScale();
            Axis(t.scale, p - 6) = v;
            t.dirty |= kScale;
        }
    }
    for (Target& t : targets_) {
        if (t.dirty == 0) continue;
        if (Node* node = t.node.get()) {
            if (t.dirty & kPosition) node->SetLocalPosition(t.position);
            if (t.dirty & kRotation) node->SetLocalEulerAngles(t.euler);
            if (t.dirty & kScale) node->SetLocalScale(t.scale);
        }
        t.dirty = 0;
    }
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller);
}

}  // namespace host
