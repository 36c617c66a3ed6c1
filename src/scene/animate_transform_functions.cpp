/*
 * Animates the position, rotation or scale of other nodes over time, one routine per animation,
 * with easing curves looked up by name. AnimateTransform replaces the running animation of the
 * same node and kind, starts Animate and records its handle in animations_; StopAnimation uses
 * that record to end it early, and Animate removes it on reaching the end. The other operations
 * act at once: they set a pose, switch, copy or destroy objects, or fire an animator trigger. The
 * readers at the end load the curves from scene data and reject malformed ones with a message.
 */
#include "scene/animate_transform_functions.h"

#include <algorithm>
#include <cmath>

#include "host/core/log.h"
#include "host/core/scene.h"
#include "host/core/scene_object.h"
#include "host/core/time.h"
#include "util/random.h"

namespace {

using util::Quat;
using util::Vec3;

// The normalised linear blend, taking the short way round (q and -q are the same turn).
Quat Nlerp(Quat a, Quat b, float t) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Flipping b when the dot product is negative keeps the blend away from zero: between w = 1
    // and w = -1, the halfway point would otherwise be all zeros and have no direction to
    // normalise.
    const float s = dot < 0 ? -1.0f : 1.0f;
    const Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                 a.w + (s * b.w - a.w) * t};
    return q.Normalized();
}

// Divides per axis and leaves a value as it is where the divisor is 0, so a parent flattened on
// one axis yields no infinities: 6 by 2 gives 3, 6 by 0 gives 6.
Vec3 DivideSafely(Vec3 v, Vec3 by) {
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    return {div(v.x, by.x), div(v.y, by.y), div(v.z, by.z)};
}

}  // namespace

// Keeps at most one animation per node and kind, so a move and a turn can run on one node together
// while a second move replaces the first.
void AnimateTransformFunctions::AnimateTransform(host::Ref<host::Node> transformToAnimate,
                                                 Vec3 start, Vec3 destination, float time,
                                                 TransformTypes whichTransform, AnimAxis animAxis,
                                                 std::string easing) {
    host::Node* node = transformToAnimate.get();
    // An inactive node is turned away before StopAnimation, so such a call also leaves an earlier
    // animation of it alone.
    if (node == nullptr || !node->object().activeInHierarchy()) return;
    StopAnimation(transformToAnimate, whichTransform);
    // The routine's owner is this component, which cannot run one while its object is off.
    if (!gameObject().activeInHierarchy()) return;
    const host::RoutineHandle routine = StartRoutine(Animate(
        transformToAnimate, start, destination, time, whichTransform, animAxis, std::move(easing)));
    animations_.push_back({transformToAnimate, whichTransform, routine});
}

// Works in the parent's space throughout. World endpoints are converted once, at the start, so if
// the parent moves during the animation the path moves with it.
host::Routine AnimateTransformFunctions::Animate(host::Ref<host::Node> node, Vec3 start,
                                                 Vec3 destination, float time, TransformTypes type,
                                                 AnimAxis axis, std::string easing) {
    host::Node* n = node.get();
    if (n == nullptr) co_return;
    const host::EaseCurve* curve = FindCurve(easing);
    if (curve == nullptr) {
        host::Log::Warning("AnimateTransformFunctions on '" + name() +
                           "': no easing curve named '" + easing +
                           "' in animEasingCurves; the node stays where it is");
        co_return;
    }
    const host::Node* parent = n->parent();
    Quat fromRotation = Quat::Euler(start);
    Quat toRotation = Quat::Euler(destination);
    // A node without a parent needs no conversion, its local values being world values already.
    if (axis == AnimAxis::World && parent != nullptr) {
        switch (type) {
            case TransformTypes::Position:
                start = parent->InverseTransformPoint(start);
                destination = parent->InverseTransformPoint(destination);
                break;
            case TransformTypes::Rotation:
                // Taking the parent's turn off the left leaves the local one: under a parent
                // turned 90 degrees about y, a world turn of 90 about y becomes no turn at all.
                fromRotation = parent->rotation().Inverse() * fromRotation;
                toRotation = parent->rotation().Inverse() * toRotation;
                break;
            case TransformTypes::Scale:
                start = DivideSafely(start, parent->lossyScale());
                destination = DivideSafely(destination, parent->lossyScale());
                break;
        }
    }
    float u = 0;
    while (true) {
        // Fetched again after each wait, because the node may have been destroyed in between.
        n = node.get();
        if (n == nullptr) co_return;
        // The end is noticed one frame after the final pose was written. As u starts at 0, the
        // first pass cannot get here, even with a time of 0.
        if (u >= 1) {
            Forget(n, type);
            co_return;
        }
        // A time of 0 would make the step 0/0 in a frame of no time (a paused game): land at once.
        u = time > 0 ? std::min(u + host::Time::deltaTime() / time, 1.0f) : 1.0f;
        // The clamp cuts off curves that overshoot: a value of 1.1 holds the node at its
        // destination instead of carrying it past.
        const float e = std::clamp(curve->Evaluate(u), 0.0f, 1.0f);
        switch (type) {
            case TransformTypes::Position:
                n->SetLocalPosition(Vec3::Lerp(start, destination, e));
                break;
            case TransformTypes::Rotation:
                n->SetLocalRotation(Nlerp(fromRotation, toRotation, e));
                break;
            case TransformTypes::Scale:
                n->SetLocalScale(Vec3::Lerp(start, destination, e));
                break;
        }
        co_await host::NextFrame();
    }
}

// Measures from where the node stands now, even in the middle of another move: a node at x = 3 on
// its way to 10, translated by 10, ends at 13.
void AnimateTransformFunctions::Translate(host::Ref<host::Node> transformToAnimate, Vec3 amount,
                                          float time, std::string easing) {
    const host::Node* node = transformToAnimate.get();
    if (node == nullptr) return;
    const Vec3 from = node->localPosition();
    AnimateTransform(transformToAnimate, from, from + amount, time, TransformTypes::Position,
                     AnimAxis::Local, std::move(easing));
}

void AnimateTransformFunctions::StopAnimation(host::Ref<host::Node> transformToAnimate,
                                              TransformTypes whichTransform) {
    const host::Node* node = transformToAnimate.get();
    for (auto it = animations_.begin(); it != animations_.end(); ++it) {
        if (it->animatingTransform.get() != node || it->transformType != whichTransform) continue;
        // The handle is copied out first, since erasing the entry invalidates the iterator.
        const host::RoutineHandle routine = it->routine;
        animations_.erase(it);
        StopRoutine(routine);
        // One match is enough, because AnimateTransform clears the old entry before it adds a new
        // one.
        return;
    }
}

// Drops the records together with the routines; a record left behind would hold the handle of a
// routine already stopped.
void AnimateTransformFunctions::StopRoutines() {
    animations_.clear();
    StopAllRoutines();
}

// Called by Animate at its natural end: removes the record without stopping the routine, which is
// the caller itself and about to return.
void AnimateTransformFunctions::Forget(const host::Node* node, TransformTypes type) {
    for (auto it = animations_.begin(); it != animations_.end(); ++it) {
        if (it->animatingTransform.get() == node && it->transformType == type) {
            animations_.erase(it);
            return;
        }
    }
}

// The first curve of that name wins; null when there is none. The result points into
// animEasingCurves and Animate keeps it across frames, so the list must stay unchanged while
// animations run.
const host::EaseCurve* AnimateTransformFunctions::FindCurve(const std::string& name) const {
    for (const NamedCurve& c : animEasingCurves) {
        if (c.animEasingCurveName == name) return &c.animEasingCurve;
    }
    return nullptr;
}

// Takes a local position, like the rotation and scale setters below. None of them stops a running
// animation, which writes its own value over this one in its next frame.
void AnimateTransformFunctions::SetPosition(host::Ref<host::Node> trans, Vec3 pos) {
    if (host::Node* n = trans.get()) n->SetLocalPosition(pos);
}

void AnimateTransformFunctions::SetRotation(host::Ref<host::Node> trans, Vec3 rot) {
    if (host::Node* n = trans.get()) n->SetLocalEulerAngles(rot);
}

void AnimateTransformFunctions::SetLocalScale(host::Ref<host::Node> trans, Vec3 scale) {
    if (host::Node* n = trans.get()) n->SetLocalScale(scale);
}

void AnimateTransformFunctions::SetActive(host::Ref<host::Node> trans, bool active) {
    if (host::Node* n = trans.get()) n->object().SetActive(active);
}

// Puts the copy beside the reference, under the same parent. Its position is measured from that
// parent, or from the world origin without one, while its rotation is the reference's angles plus
// rotOffset. Null when an input is gone or the copy fails.
host::SceneObject* AnimateTransformFunctions::InstantiateObejct(
    host::Ref<host::SceneObject> objToCopy, host::Ref<host::Node> reference, Vec3 posOffset,
    Vec3 rotOffset) {
    const host::SceneObject* original = objToCopy.get();
    const host::Node* ref = reference.get();
    if (original == nullptr || ref == nullptr) {
        host::Log::Warning("AnimateTransformFunctions on '" + name() +
                           "': InstantiateObejct needs an object to copy and a reference");
        return nullptr;
    }
    host::Node* parent = ref->parent();
    host::SceneObject* copy = gameObject().scene().Instantiate(*original, parent);
    if (copy == nullptr) return nullptr;
    util::Random& random = util::Random::Global();
    const Vec3 base = parent != nullptr ? parent->position() : Vec3{};
    // x and y of posOffset are the reach of a random shift, z is an exact one: (2, 1, 5) gives x
    // from -2 to 2, y from -1 to 1 and z = 5.
    const Vec3 jitter{random.Range(-posOffset.x, posOffset.x),
                      random.Range(-posOffset.y, posOffset.y), posOffset.z};
    copy->node().SetPosition(base + jitter);
    copy->node().SetEulerAngles(ref->eulerAngles() + rotOffset);
    return copy;
}

void AnimateTransformFunctions::DestroyObj(host::Ref<host::SceneObject> obj, float delay) {
    if (host::SceneObject* o = obj.get()) gameObject().scene().Destroy(*o, delay);
}

void AnimateTransformFunctions::PlayAnim(host::Ref<host::Animator> anim, std::string name,
                                         bool isTrigger) {
    if (!isTrigger) return;
    if (host::Animator* a = anim.get()) a->SetTrigger(name);
}

void AnimateTransformFunctions::Describe(host::TypeBuilder<AnimateTransformFunctions>& t) {
    t.Field("animEasingCurves", &AnimateTransformFunctions::animEasingCurves);
    t.Operation("AnimateTransform", &AnimateTransformFunctions::AnimateTransform);
    t.Operation("Translate", &AnimateTransformFunctions::Translate);
    t.Operation("StopAnimation", &AnimateTransformFunctions::StopAnimation);
    t.Operation("StopRoutines", &AnimateTransformFunctions::StopRoutines);
    t.Operation("SetPosition", &AnimateTransformFunctions::SetPosition);
    t.Operation("SetRotation", &AnimateTransformFunctions::SetRotation);
    t.Operation("SetLocalScale", &AnimateTransformFunctions::SetLocalScale);
    t.Operation("SetActive", &AnimateTransformFunctions::SetActive);
    t.Operation("InstantiateObejct", &AnimateTransformFunctions::InstantiateObejct);
    t.Operation("DestroyObj", &AnimateTransformFunctions::DestroyObj);
    t.Operation("PlayAnim", &AnimateTransformFunctions::PlayAnim);
}

// Accepts either the name of a built-in ease or a list of [progress, value] keys. v is assigned
// only once everything has passed, so a failed read leaves it untouched.
bool host::FieldTraits<host::EaseCurve>::Read(host::EaseCurve& v, const nlohmann::json& j,
                                              LoadContext& ctx, std::string& err) {
    if (j.is_string()) {
        const std::optional<host::Ease> ease = host::EaseFromName(j.get<std::string>());
        if (!ease) {
            err = "no ease named '" + j.get<std::string>() + "' (known: " + host::KnownEaseNames() +
                  ")";
            return false;
        }
        // The empty key list also clears keys v may have held before.
        v = {*ease, {}};
        return true;
    }
    host::EaseCurve read;
    if (!j.is_array() || j.empty() ||
        !host::FieldTraits<std::vector<util::Vec2>>::Read(read.keys, j, ctx, err)) {
        err = "expected an ease name or keys [[progress, value], ...]" +
              (err.empty() ? std::string() : ": " + err);
        return false;
    }
    // Progress must not go backwards: 0, 0.5, 0.4 fails at key 2. Two keys with equal progress are
    // allowed.
    for (size_t i = 1; i < read.keys.size(); ++i) {
        if (read.keys[i].x < read.keys[i - 1].x) {
            err = "key " + std::to_string(i) + " comes before the key ahead of it";
            return false;
        }
    }
    v = std::move(read);
    return true;
}

bool host::FieldTraits<AnimateTransformFunctions::NamedCurve>::Read(
    AnimateTransformFunctions::NamedCurve& v, const nlohmann::json& j, LoadContext& ctx,
    std::string& err) {
    // Both members are required here; neither falls back to a default.
    if (!j.is_object() || !j.contains("animEasingCurveName") || !j.contains("animEasingCurve")) {
        err = "expected {\"animEasingCurveName\": name, \"animEasingCurve\": curve}";
        return false;
    }
    AnimateTransformFunctions::NamedCurve read;
    if (!host::FieldTraits<std::string>::Read(read.animEasingCurveName, j["animEasingCurveName"],
                                              ctx, err)) {
        err = "animEasingCurveName: " + err;
        return false;
    }
    if (!host::FieldTraits<host::EaseCurve>::Read(read.animEasingCurve, j["animEasingCurve"], ctx,
                                                  err)) {
        // Puts the member's name before the inner message, so a bad ease reads "animEasingCurve:
        // no ease named ...".
        err = "animEasingCurve: " + err;
        return false;
    }
    v = std::move(read);
    return true;
}
