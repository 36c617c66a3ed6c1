#include "scene/animate_obj.h"

#include "host/tween/tweens.h"

void AnimateObj::Start() {
    if (_AnimateAtStart) AnimateObject();
}

void AnimateObj::AnimateObject() {
    sequence_.Kill();
    if (_Steps.empty()) return;
    host::Tweens& tweens = host::Tweens::Current();
    host::Node& node = transform();
    sequence_ = tweens.MakeSequence();
    for (const AnimStep& step : _Steps) {
        host::Tween move = _MoveSpace == MoveSpace::World
                               ? tweens.Move(node, step.pos, step.time)
                               : tweens.MoveLocal(node, step.pos, step.time);
        move.SetEase(step._Ease);
        sequence_.Append(move);
    }
    sequence_.SetTarget(gameObject());
    if (_Loop) sequence_.SetLoops(-1);
}

void AnimateObj::Describe(host::TypeBuilder<AnimateObj>& t) {
    t.Field("_MoveSpace", &AnimateObj::_MoveSpace);
    t.Field("_AnimateAtStart", &AnimateObj::_AnimateAtStart);
    t.Field("_Loop", &AnimateObj::_Loop);
    t.Field("_Steps", &AnimateObj::_Steps);
    t.Operation("AnimateObject", &AnimateObj::AnimateObject);
}

bool ReadAnimStep(const nlohmann::json& j, const char* targetKey, host::Ease& ease, float& time,
                  util::Vec3& target, host::LoadContext& ctx, std::string& err) {
    if (!j.is_object()) {
        err = std::string("expected a step {\"_Ease\": name, \"time\": seconds, \"") + targetKey +
              "\": [x, y, z]}";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        if (key == "_Ease") {
            if (!host::FieldTraits<host::Ease>::Read(ease, value, ctx, err)) {
                err = "_Ease: " + err + " (known: " + host::KnownEaseNames() + ")";
                return false;
            }
        } else if (key == "time") {
            if (!host::FieldTraits<float>::Read(time, value, ctx, err)) {
                err = "time: " + err;
                return false;
            }
        } else if (key == targetKey) {
            if (!host::FieldTraits<util::Vec3>::Read(target, value, ctx, err)) {
                err = key + ": " + err;
                return false;
            }
        } else {
            err = "unknown step field '" + key + "'";
            return false;
        }
    }
    return true;
}

bool host::FieldTraits<AnimateObj::AnimStep>::Read(AnimateObj::AnimStep& v, const nlohmann::json& j,
                                                   LoadContext& ctx, std::string& err) {
    AnimateObj::AnimStep read;
    if (!ReadAnimStep(j, "pos", read._Ease, read.time, read.pos, ctx, err)) return false;
    v = read;
    return true;
}
