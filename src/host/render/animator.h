// Drives a model's animations from an animation controller (named by scene data) through float
// parameters and triggers. The model keeps what game code sets so that a backend can play it and
// tests can observe it; a trigger stays set until the controller consumes it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"

namespace host {

class Animator : public Component {
  public:
    // The name of the animation controller; empty means none.
    std::string controller;

    void SetFloat(std::string_view name, float value);
    // 0 for a parameter never set.
    float GetFloat(std::string_view name) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Reads and clears a trigger, as the controller does when it acts on it.
    bool ConsumeTrigger(std::string_view name);

    // Every trigger ever set, in order; and how often the animator started from the beginning
    // (each time it became active and enabled).
    const std::vector<std::string>& triggerHistory() const { return triggerHistory_; }
    int restartCount() const { return restartCount_; }

    // Activation starts the controller from its first state, with no pending triggers.
    void OnEnable() override;

    static void Describe(TypeBuilder<Animator>& t);

  private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::vector<std::string> triggerHistory_;
    int restartCount_ = 0;
};

}  // namespace host
