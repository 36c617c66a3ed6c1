// Plays a list of move steps as one tween sequence, looping by default: decoration that walks a
// path (a coin bobbing, a sign sliding in) with no game logic. The first step starts from wherever
// the node is; a looping sequence jumps back there after its last step.
#pragma once

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/tween/ease.h"
#include "host/tween/sequence.h"
#include "scene/step_sequence.h"
#include "util/math.h"

class AnimateObj : public host::Component {
  public:
    struct AnimStep {
        host::Ease _Ease = host::Ease::InOutSine;
        float time = 0;  // seconds
        util::Vec3 pos;  // the step's target, in the space _MoveSpace names
    };

    MoveSpace _MoveSpace = MoveSpace::Local;
    bool _AnimateAtStart = true;
    bool _Loop = true;
    std::vector<AnimStep> _Steps;

    void Start() override;
    // Builds and plays the sequence; a sequence this component played before is killed first, so
    // calling it again restarts from where the node stands. No steps, nothing played.
    void AnimateObject();
    // The sequence last played (ended or not).
    const host::Sequence& sequence() const { return sequence_; }

    static void Describe(host::TypeBuilder<AnimateObj>& t);

  private:
    host::Sequence sequence_;
};

// A step as scene data: {"_Ease": "OutBack", "time": 0.5, "pos": [0, 1, 0]}; missing fields keep
// their defaults.
template <>
struct host::FieldTraits<AnimateObj::AnimStep> : host::PlainCopy<AnimateObj::AnimStep> {
    static const char* Name() { return "AnimateObj.AnimStep"; }
    static bool Read(AnimateObj::AnimStep& v, const nlohmann::json& j, LoadContext& ctx,
                     std::string& err);
};
