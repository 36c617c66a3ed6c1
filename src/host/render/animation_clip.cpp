/*
 * Turns property names into enum values and back, and works out what a curve reads at a time and
 * where a playing clip stands.
 */
#include "host/render/animation_clip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace host {
namespace {

// Indexed by AnimatedProperty, so the order must match the enum.
constexpr std::array<const char*, kAnimatedPropertyCount> kPropertyNames = {
    "position.x", "position.y", "position.z", "rotation.x", "rotation.y",
    "rotation.z", "scale.x",    "scale.y",    "scale.z",    "alpha",
};

// Smoothstep: zero slope at both keys.
float Ease(float u) {
    return u * u * (3.0f - 2.0f * u);
}

}  // namespace

bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out) {
    for (size_t i = 0; i < kPropertyNames.size(); ++i) {
        if (name == kPropertyNames[i]) {
            out = static_cast<AnimatedProperty>(i);
            return true;
        }
    }
    return false;
}

const char* AnimatedPropertyName(AnimatedProperty property) {
    return kPropertyNames[static_cast<size_t>(property)];
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the one before it starts the segment.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // With keys (1 s, 10) and (3 s, 20), time 1.5 gives u = 0.25: 12.5 when linear, 11.5625 when
    // eased.
    float u = (time - a.time) / (b.time - a.time);
    if (a.interpolation == Interpolation::Eased) u = Ease(u);
    return a.value + (b.value - a.value) * u;
}

float AnimationClip::LocalTime(double elapsed) const {
    const double len = length;
    if (!loop) return static_cast<float>(std::clamp(elapsed, 0.0, len));
    // Wraps both ways: at length 2, elapsed 5 gives 1 and elapsed -0.5 gives 1.5, so a negative
    // speed runs a looping clip backwards.
    return static_cast<float>(elapsed - std::floor(elapsed / len) * len);
}

}  // namespace host
