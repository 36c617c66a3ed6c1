#include "scene/rotate_obj.h"

#include "host/tween/tweens.h"

void RotateObj::Start() {
    if (_AnimateAtStart) AnimateObject();
}

void RotateObj::AnimateObject() {
    sequence_.Kill();
    if (_Steps.empty()) return;
    host::Tweens& tweens = host::Tweens::Current();
    host::Node& node = transform();
    sequence_ = tweens.MakeSequence();
    for (const AnimStep& step : _Steps) {
        host::Tween turn = _MoveSpace == MoveSpace::World
                               ? tweens.Rotate(node, step.rot, step.time)
                               : tweens.RotateLocal(node, step.rot, step.time);
        turn.SetEase(step._Ease);
        sequence_.Append(turn);
    }
    sequence_.SetTarget(gameObject());
    if (_Loop) sequence_.SetLoops(-1);
}

void RotateObj::Describe(host::TypeBuilder<RotateObj>& t) {
    t.Field("_MoveSpace", &RotateObj::_MoveSpace);
    t.Field("_AnimateAtStart", &RotateObj::_AnimateAtStart);
    t.Field("_Loop", &RotateObj::_Loop);
    t.Field("_Steps", &RotateObj::_Steps);
    t.Operation("AnimateObject", &RotateObj::AnimateObject);
}

bool host::FieldTraits<RotateObj::AnimStep>::Read(RotateObj::AnimStep& v, const nlohmann::json& j,
                                                  LoadContext& ctx, std::string& err) {
    RotateObj::AnimStep read;
    if (!ReadAnimStep(j, "rot", read._Ease, read.time, read.rot, ctx, err)) return false;
    v = read;
    return true;
}
