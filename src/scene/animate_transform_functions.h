// Animates a node's position, rotation or scale between two values along a named easing curve,
// plus one-line operations (set a pose, switch an object, copy, destroy, fire an animator
// trigger) that buttons and event lists call by name. The curves are scene data; a node runs at
// most one animation of each kind at a time, so a new one of the same kind replaces the old.
//
// An animation runs as a timed routine of this component: it advances by the frame's game time
// from the frame of the call, the first frame included, and ends on the destination. Positions and
// scales follow start + (destination - start) x curve value, rotations the normalised linear blend
// of the two rotations; the curve's value is clamped to 0..1 there, so overshooting curves hold
// at the ends. An easing name that matches no curve leaves the node where it is (with a log line)
// and its record stays until stopped.
#pragma once

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/core/routine.h"
#include "host/render/animator.h"
#include "host/tween/ease.h"
#include "util/math.h"

class AnimateTransformFunctions : public host::Component {
  public:
    enum class TransformTypes { Position, Rotation, Scale };
    // World values are turned into the node's parent space once, when the animation starts.
    enum class AnimAxis { Local, World };

    struct NamedCurve {
        std::string animEasingCurveName;
        host::EaseCurve animEasingCurve;
    };
    // One running animation.
    struct Animation {
        host::Ref<host::Node> animatingTransform;
        TransformTypes transformType = TransformTypes::Position;
        host::RoutineHandle routine;
    };

    std::vector<NamedCurve> animEasingCurves;

    // Start and destination are positions, Euler degrees or scales as whichTransform says. Does
    // nothing when the node's object is not active in the hierarchy. A time of 0 (or less) lands on
    // the destination in the first frame.
    void AnimateTransform(host::Ref<host::Node> transformToAnimate, util::Vec3 start,
                          util::Vec3 destination, float time, TransformTypes whichTransform,
                          AnimAxis animAxis, std::string easing);
    // Moves the node by `amount` in its parent's space from where it stands.
    void Translate(host::Ref<host::Node> transformToAnimate, util::Vec3 amount, float time,
                   std::string easing);
    void StopAnimation(host::Ref<host::Node> transformToAnimate, TransformTypes whichTransform);
    void StopRoutines();

    // Local position, local rotation from Euler degrees, local scale.
    void SetPosition(host::Ref<host::Node> trans, util::Vec3 pos);
    void SetRotation(host::Ref<host::Node> trans, util::Vec3 rot);
    void SetLocalScale(host::Ref<host::Node> trans, util::Vec3 scale);
    void SetActive(host::Ref<host::Node> trans, bool active);
    // Copies objToCopy under reference's parent at that parent's world position plus a random
    // offset within +-posOffset.x and +-posOffset.y and exactly posOffset.z, turned to
    // reference's world Euler angles + rotOffset. Returns the copy (null when a reference is
    // empty).
    host::SceneObject* InstantiateObejct(host::Ref<host::SceneObject> objToCopy,
                                         host::Ref<host::Node> reference, util::Vec3 posOffset,
                                         util::Vec3 rotOffset);
    void DestroyObj(host::Ref<host::SceneObject> obj, float delay);
    // Fires the trigger `name` when isTrigger is set; otherwise does nothing.
    void PlayAnim(host::Ref<host::Animator> anim, std::string name, bool isTrigger);

    const std::vector<Animation>& animations() const { return animations_; }

    static void Describe(host::TypeBuilder<AnimateTransformFunctions>& t);

  private:
    host::Routine Animate(host::Ref<host::Node> node, util::Vec3 start, util::Vec3 destination,
                          float time, TransformTypes type, AnimAxis axis, std::string easing);
    const host::EaseCurve* FindCurve(const std::string& name) const;
    void Forget(const host::Node* node, TransformTypes type);

    std::vector<Animation> animations_;
};

// A curve as scene data: an ease name ("OutBack") or keys [[progress, value], ...] in order of
// progress.
template <>
struct host::FieldTraits<host::EaseCurve> : host::PlainCopy<host::EaseCurve> {
    static const char* Name() { return "curve"; }
    static bool Read(host::EaseCurve& v, const nlohmann::json& j, LoadContext& ctx,
                     std::string& err);
};

// {"animEasingCurveName": "pop", "animEasingCurve": "OutBack"}
template <>
struct host::FieldTraits<AnimateTransformFunctions::NamedCurve>
    : host::PlainCopy<AnimateTransformFunctions::NamedCurve> {
    static const char* Name() { return "AnimateTransformFunctions.NamedCurve"; }
    static bool Read(AnimateTransformFunctions::NamedCurve& v, const nlohmann::json& j,
                     LoadContext& ctx, std::string& err);
};
