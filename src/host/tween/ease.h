// Easing curves for tweens: the Ease enumeration, its evaluation and its names as scene data
// spells them ("Linear", "InCirc", "InOutSine", ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/math.h"

namespace host {

// Each curve maps progress 0..1 to eased progress; every curve gives 0 at 0 and 1 at 1. Back and
// Elastic overshoot (leave 0..1) on the way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress for t in 0..1 (t outside is clamped).
float Evaluate(Ease ease, float t);

// The enumerator's name, e.g. "InOutSine".
std::string_view EaseName(Ease ease);
// The ease of that exact name, or nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
// Every ease name, comma separated, for error messages that must say what would have been valid.
std::string KnownEaseNames();

// A curve of scene data mapping progress 0..1 to a value: one of the eases above, or keys
// (progress, value) joined by straight lines when a designer wants a shape no ease gives (a pulse
// that rises and falls back, a hold). Keys are sorted by progress; before the first key the curve
// holds the first value, after the last the last one. Evaluating allocates nothing.
struct EaseCurve {
    Ease ease = Ease::Linear;
    std::vector<util::Vec2> keys;  // used instead of `ease` when not empty

    float Evaluate(float t) const;
};

}  // namespace host
