/*
 * Evaluate settles the end points and passes the rest to EvaluateClamped, which derives most Out
 * and InOut curves from their In form through Out and InOut. The name functions share one table
 * indexed by the enumerator's value. EaseCurve uses its keys when it has some and falls back on
 * the named ease otherwise.
 */
#include "host/tween/ease.h"

#include <array>
#include <cmath>

namespace host {
namespace {

constexpr float kPi = 3.14159265358979f;
// The usual overshoot of the Back curves (about 10%).
constexpr float kBack = 1.70158f;
// With this value the In curve dips to about -0.2, which InOut halves to the same 10% as the plain
// Back curves.
constexpr float kBackInOut = kBack * 1.525f;

// The order must match the Ease enumeration, since the index is cast to and from it: 3 is
// InOutSine in both.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

// Four parabolas of equal steepness that meet at 1. As n is d squared, the first reaches 1 at t =
// 1/d; the later ones dip to 0.75, 0.9375 and 0.984375 before returning to 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The first half runs the curve at double speed and half height, the second is its mirror through
// (0.5, 0.5). InQuad at 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOut(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InQuint(float t) {
    return t * t * t * t * t;
}
float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
// The power alone would give about 0.001 at 0, not 0.
float InExpo(float t) {
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float InCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float InBack(float t) {
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float InBackInOut(float t) {
    return (kBackInOut + 1) * t * t * t - kBackInOut * t * t;
}
// A sine of period 0.3 whose height doubles with each 0.1 of progress.
float InElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}

// The In curve turned half round, so it ends the way the other begins.
float Out(float (*in)(float), float t) {
    return 1 - in(1 - t);
}

float EvaluateClamped(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            // Same value as Out(InSine, t), in closed form; OutQuad and InOutSine are shortened
            // likewise.
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return InOut(InQuad, t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return Out(InCubic, t);
        case Ease::InOutCubic:
            return InOut(InCubic, t);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return Out(InQuart, t);
        case Ease::InOutQuart:
            return InOut(InQuart, t);
        case Ease::InQuint:
            return InQuint(t);
        case Ease::OutQuint:
            return Out(InQuint, t);
        case Ease::InOutQuint:
            return InOut(InQuint, t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return Out(InExpo, t);
        case Ease::InOutExpo:
            return InOut(InExpo, t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return Out(InCirc, t);
        case Ease::InOutCirc:
            return InOut(InCirc, t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return Out(InBack, t);
        case Ease::InOutBack:
            return InOut(InBackInOut, t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return Out(InElastic, t);
        case Ease::InOutElastic:
            return InOut(InElastic, t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(InBounce, t);
    }
    // Reached only by a value that is no enumerator, which then acts as Linear.
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The end points are exact for every curve, so a finished tween lands on its end value.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return EvaluateClamped(ease, t);
}

// A value beyond the table gives an empty view instead of reading past its end.
std::string_view EaseName(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string KnownEaseNames() {
    std::string out;
    for (const std::string_view name : kNames) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// Finds the first key at or after t and interpolates from the one before. Keys (0,0), (0.5,1),
// (1,0) at t = 0.75 give 1 - 1 * 0.5 = 0.5. Unlike an ease, keys need not start at 0 or end at 1.
float EaseCurve::Evaluate(float t) const {
    if (keys.empty()) return host::Evaluate(ease, t);
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const util::Vec2 a = keys[i - 1];
        const util::Vec2 b = keys[i];
        // Two keys at the same progress make a step: exactly there the earlier value holds, just
        // past it the later one.
        if (t > b.x) continue;
        const float span = b.x - a.x;
        return span > 0 ? a.y + (b.y - a.y) * ((t - a.x) / span) : b.y;
    }
    return keys.back().y;
}

}  // namespace host
