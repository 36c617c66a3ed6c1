// The twin of AnimateObj with rotation steps: each step turns the node to Euler angles (degrees)
// the shortest way, in local or world space.
#pragma once

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/tween/ease.h"
#include "host/tween/sequence.h"
#include "scene/step_sequence.h"
#include "util/math.h"

class RotateObj : public host::Component {
  public:
    struct AnimStep {
        host::Ease _Ease = host::Ease::InOutSine;
        float time = 0;  // seconds
        util::Vec3 rot;  // Euler angles in degrees, in the space _MoveSpace names
    };

    MoveSpace _MoveSpace = MoveSpace::Local;
    bool _AnimateAtStart = true;
    bool _Loop = true;
    std::vector<AnimStep> _Steps;

    void Start() override;
    // As AnimateObj::AnimateObject, with rotations.
    void AnimateObject();
    const host::Sequence& sequence() const { return sequence_; }

    static void Describe(host::TypeBuilder<RotateObj>& t);

  private:
    host::Sequence sequence_;
};

// {"_Ease": "Linear", "time": 1, "rot": [0, 180, 0]}
template <>
struct host::FieldTraits<RotateObj::AnimStep> : host::PlainCopy<RotateObj::AnimStep> {
    static const char* Name() { return "RotateObj.AnimStep"; }
    static bool Read(RotateObj::AnimStep& v, const nlohmann::json& j, LoadContext& ctx,
                     std::string& err);
};
