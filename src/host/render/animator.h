// Plays an animation controller (content/animations/<controller>.json) on a node and the nodes
// below it, driven by float parameters and triggers that game code sets.
//
// While active and enabled, the Animator steps once a frame (FramePhase::Animation, after the
// tweens and before LateUpdate) by the frame's game time: the playing state's time advances by
// the delta time times the state's speed (times its speed parameter when it names one), then the
// first transition whose trigger is set and whose conditions hold is taken (any-state transitions
// first, then those from the playing state, each in file order; one transition a step), and the
// playing state's clip writes its curves' values to their nodes. A state entered starts at time 0.
// A trigger stays set until a transition consumes it; an any-state transition to the state
// already playing is not taken, but spends its trigger, so a repeated "run" does not linger.
//
// Disabled, or on an inactive object, it writes nothing: the pose holds where it is. Becoming
// active and enabled again starts over from the first state with no pending triggers (float
// parameters stay). The controller name is read at that moment, so code may change it and
// restart the object. A controller that cannot be loaded, or a curve path that names no node,
// logs one error; the Animator then holds still (or skips that curve).
//
// Rotation curves set Euler angles: the axes a clip does not animate keep the angles the node had
// when the Animator first played, so that an angle is never read back through a quaternion.
// Position and scale curves leave the axes they do not animate to other code.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class AnimationController;
class Node;

class Animator : public Component {
  public:
    // The name of the animation controller; empty means none.
    std::string controller;

    void SetFloat(std::string_view name, float value);
    // 0 for a parameter never set.
    float GetFloat(std::string_view name) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Reads and clears a trigger, as the controller does when it acts on it.
    bool ConsumeTrigger(std::string_view name);

    // Every trigger ever set, in order; and how often the animator started from the beginning
    // (each time it became active and enabled).
    const std::vector<std::string>& triggerHistory() const { return triggerHistory_; }
    int restartCount() const { return restartCount_; }

    // What plays: the state's name ("" when nothing plays) and its time in seconds since it was
    // entered (scaled by its speed; not wrapped).
    const std::string& stateName() const;
    double stateTime() const { return stateTime_; }
    // Active, enabled and with a controller that loaded.
    bool playing() const { return playIndex_ >= 0; }

    // Activation starts the controller from its first state, with no pending triggers.
    void OnEnable() override;
    void OnDisable() override;

    // One step by `deltaTime` seconds of game time (the animation service calls it every frame).
    void Step(float deltaTime);

    // The UI element whose alpha an "alpha" curve drives on a node. The engine layer's UI part
    // installs the finder (RegisterModelTypes), so that this part names no UI type.
    struct AlphaTarget {
        Component* component = nullptr;
        void (*set)(Component&, float) = nullptr;
    };
    using AlphaFinder = AlphaTarget (*)(SceneObject&);
    static void SetAlphaFinder(AlphaFinder finder);
    // What an alpha curve on this object would drive (no component when there is none).
    static AlphaTarget AlphaTargetOf(SceneObject& object);
    // The node a curve path names below `from`: each name a direct child, the first of that
    // name; "" is `from` itself. nullptr when there is none.
    static Node* NodeAtPath(Node& from, std::string_view path);

    static void Describe(TypeBuilder<Animator>& t);

  private:
    friend class Animators;

    struct Target {
        Ref<Node> node;
        Ref<Component> alphaComponent;
        void (*setAlpha)(Component&, float) = nullptr;
        util::Vec3 baseEuler;
        // Scratch of one pose write.
        util::Vec3 euler, position, scale;
        uint8_t dirty = 0;
        Node* live = nullptr;  // the node, while dirty
        // The last angles written and their rotation: a held angle costs no trigonometry.
        bool written = false;
        util::Vec3 writtenEuler;
        util::Quat writtenRotation;
    };

    void Bind();
    bool TakeTransition();
    void Enter(int state);
    void WritePose();
    float Speed() const;

    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> triggers_;
    int setTriggers_ = 0;  // how many of triggers_ are set: most steps look up none
    std::vector<std::string> triggerHistory_;
    int restartCount_ = 0;

    std::shared_ptr<const AnimationController> controller_;  // null while nothing plays
    std::shared_ptr<const AnimationController> bound_;       // the controller targets_ are for
    std::vector<Target> targets_;
    int state_ = 0;
    double stateTime_ = 0;
    const float* speedParameter_ = nullptr;  // the playing state's, looked up when it is entered
    int playIndex_ = -1;                     // the place in the animation service's list
};

}  // namespace host
