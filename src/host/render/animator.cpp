#include "host/render/animator.h"

namespace host {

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

void Animator::OnEnable() {
    triggers_.clear();
    ++restartCount_;
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller);
}

}  // namespace host
