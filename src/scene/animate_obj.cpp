/*
 * Turns the step list into one sequence through PlayStepSequence, either at Start or when the
 * AnimateObject operation is called, and reads the steps from scene data.
 */
#include "scene/animate_obj.h"

#include "host/tween/tweens.h"

void AnimateObj::Start() {
    if (_AnimateAtStart) AnimateObject();
}

void AnimateObj::AnimateObject() {
    // One choice of tween serves the whole list, so steps cannot mix world and local targets.
    const PoseTween move =
        _MoveSpace == MoveSpace::World ? &host::Tweens::Move : &host::Tweens::MoveLocal;
    PlayStepSequence(sequence_, *this, move, _Loop, _Steps.size(), [this](std::size_t i) {
        return SequenceStep{_Steps[i]._Ease, _Steps[i].time, _Steps[i].pos};
    });
}

void AnimateObj::Describe(host::TypeBuilder<AnimateObj>& t) {
    t.Field("_MoveSpace", &AnimateObj::_MoveSpace);
    t.Field("_AnimateAtStart", &AnimateObj::_AnimateAtStart);
    t.Field("_Loop", &AnimateObj::_Loop);
    t.Field("_Steps", &AnimateObj::_Steps);
    t.Operation("AnimateObject", &AnimateObj::AnimateObject);
}

bool host::FieldTraits<AnimateObj::AnimStep>::Read(AnimateObj::AnimStep& v, const nlohmann::json& j,
                                                   LoadContext& ctx, std::string& err) {
    // Read into a fresh step, so a failed read leaves v as it was.
    AnimateObj::AnimStep read;
    if (!ReadAnimStep(j, "pos", read._Ease, read.time, read.pos, ctx, err)) return false;
    v = read;
    return true;
}
