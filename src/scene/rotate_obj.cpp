/*
 * Turns the node through its steps by handing a tween choice and a step reader to the shared
 * sequence builder.
 */
#include "scene/rotate_obj.h"

#include "host/tween/tweens.h"

void RotateObj::Start() {
    if (_AnimateAtStart) AnimateObject();
}

void RotateObj::AnimateObject() {
    const PoseTween turn =
        _MoveSpace == MoveSpace::World ? &host::Tweens::Rotate : &host::Tweens::RotateLocal;
    // The builder calls this lambda while it makes the sequence, so a later change to _Steps shows
    // once AnimateObject runs again.
    PlayStepSequence(sequence_, *this, turn, _Loop, _Steps.size(), [this](std::size_t i) {
        return SequenceStep{_Steps[i]._Ease, _Steps[i].time, _Steps[i].rot};
    });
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
    // Read apart from v, because ReadAnimStep can fail with some fields already written.
    RotateObj::AnimStep read;
    if (!ReadAnimStep(j, "rot", read._Ease, read.time, read.rot, ctx, err)) return false;
    v = read;
    return true;
}
