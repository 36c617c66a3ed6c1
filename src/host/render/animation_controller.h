// An animation controller: the states an Animator moves between, each playing a clip, and the
// transitions between them. Read from content/animations/<name>.json (format in docs/content.md)
// and shared, unchanged, by every Animator that names it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/result.h"
#include "host/render/animation_clip.h"

namespace host {

struct AnimationCondition {
    enum class Compare : uint8_t { Greater, Less };
    std::string parameter;  // a float parameter; one never set reads 0
    Compare compare = Compare::Greater;
    float value = 0;
    bool Holds(float parameterValue) const {
        return compare == Compare::Greater ? parameterValue > value : parameterValue < value;
    }
};

struct AnimationTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // a state index, or any state
    int to = 0;
    std::string trigger;  // empty: none needed; otherwise consumed when the transition is taken
    std::vector<AnimationCondition> conditions;  // all must hold
    // A fraction of the clip's length the state must have played (1 = the end of a clip played
    // once; 2 = two rounds of a looping one).
    std::optional<float> exitTime;
};

struct AnimationState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    std::string speedParameter;  // when set, the speed is multiplied by this float parameter
};

class AnimationController {
  public:
    // Reads a controller document; the error names `label` (the file) and the place in it.
    static Result<std::shared_ptr<const AnimationController>> Parse(const nlohmann::json& doc,
                                                                    const std::string& label);

    // The first state is where every Animator starts.
    const std::vector<AnimationState>& states() const { return states_; }
    // In file order; any-state transitions are tried before those from the playing state.
    const std::vector<AnimationTransition>& transitions() const { return transitions_; }
    // Every distinct curve path of every state; a curve's `target` indexes this list.
    const std::vector<std::string>& targetPaths() const { return targetPaths_; }
    // The index of the state with this name, or -1.
    int FindState(const std::string& name) const;
    // True when every transition needs a trigger: with none set, no transition can be taken.
    bool triggersOnly() const { return triggersOnly_; }

  private:
    std::vector<AnimationState> states_;
    std::vector<AnimationTransition> transitions_;
    std::vector<std::string> targetPaths_;
    bool triggersOnly_ = true;
    friend class ControllerReader;
};

}  // namespace host
