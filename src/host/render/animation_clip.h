// Keyframed curves and the clip that holds them: what one state of an animation controller plays.
// A curve drives one number of one node (an axis of its local position, of its local rotation in
// Euler degrees, of its local scale, or the alpha of a UI element on it); the node is named by a
// path of child names relative to the animator's node ("" is the animator's node itself).
// Evaluation never allocates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// How a key blends into the next one: at a constant rate, or easing out of the key and into the
// next (slow at both ends, as a swing turns). The last key's interpolation is unused.
enum class Interpolation : uint8_t { Linear, Eased };

// The numbers a curve can drive. The first nine come in x, y, z order per group.
enum class AnimatedProperty : uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Alpha,
};
inline constexpr int kAnimatedPropertyCount = 10;

// "position.x", "rotation.z", "scale.y", "alpha"; false for any other name.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out);
const char* AnimatedPropertyName(AnimatedProperty property);

struct Keyframe {
    float time = 0;
    float value = 0;
    Interpolation interpolation = Interpolation::Linear;  // towards the next key
};

struct AnimationCurve {
    std::string path;  // child names joined by '/', relative to the animator's node
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;  // at least one, times strictly increasing
    int target = 0;              // index of `path` among the controller's distinct paths

    // The first key's value before it, the last key's after it, and between two keys the blend
    // that the earlier key's interpolation names.
    float Evaluate(float time) const;
};

struct AnimationClip {
    float length = 1;  // seconds, > 0
    bool loop = true;  // a looping clip starts over at its length; a clip played once holds there
    std::vector<AnimationCurve> curves;

    // The time within the clip after `elapsed` seconds of playing (wrapped, or held at the ends).
    float LocalTime(double elapsed) const;
};

}  // namespace host
