/*
 * Reads animation steps from JSON and turns a list of them into one tween sequence on a
 * component's node. The caller supplies what differs between kinds of step: the key of the end
 * value, the tween to make and a function that yields the i-th step. Reading and playing share no
 * state.
 */
#include "scene/step_sequence.h"

#include "host/core/node.h"
#include "host/core/registry.h"
#include "host/tween/tweens.h"

void PlayStepSequence(host::Sequence& sequence, const host::Component& owner, PoseTween tween,
                      bool loop, std::size_t stepCount,
                      const std::function<SequenceStep(std::size_t)>& step) {
    // Killed before the empty check, so playing an empty list still stops what ran before.
    sequence.Kill();
    if (stepCount == 0) return;
    host::Tweens& tweens = host::Tweens::Current();
    host::Node& node = owner.transform();
    sequence = tweens.MakeSequence();
    for (std::size_t i = 0; i < stepCount; ++i) {
        const SequenceStep s = step(i);
        host::Tween made = (tweens.*tween)(node, s.end, s.seconds);
        made.SetEase(s.ease);
        sequence.Append(made);
    }
    sequence.SetTarget(owner.gameObject());
    // Here -1 means repeat without end.
    if (loop) sequence.SetLoops(-1);
}

bool ReadAnimStep(const nlohmann::json& j, const char* targetKey, host::Ease& ease, float& time,
                  util::Vec3& target, host::LoadContext& ctx, std::string& err) {
    if (!j.is_object()) {
        err = std::string("expected a step {\"_Ease\": name, \"time\": seconds, \"") + targetKey +
              "\": [x, y, z]}";
        return false;
    }
    // Absent keys leave the caller's values alone: {"time": 1} changes time and keeps ease and
    // target. Values are written as they are read, so a failure can leave earlier ones changed.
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
