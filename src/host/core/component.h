// The base of every behaviour. The engine calls the virtual callbacks below in the frame order of
// docs/architecture.md; the per-frame ones (Update, FixedUpdate, LateUpdate) only for components
// whose class overrides them, and only while enabled on an active object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/core/object.h"
#include "host/core/routine.h"

namespace host {

class SceneObject;
class Node;
class Collider;
struct TypeInfo;

// Which per-frame callbacks a class overrides, worked out at compile time from the type of
// &T::Update: a class that does not declare Update still names Component::Update.
enum DispatchBits : uint8_t {
    kDispatchUpdate = 1,
    kDispatchFixedUpdate = 2,
    kDispatchLateUpdate = 4,
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    // Callbacks, with empty defaults. Overrides must stay public (the dispatch mask reads them).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}
    // The authoring-time step: tools that lay out content (a level designer's generators) do
    // their work here. Only the authoring mode of the host (host::AuthorFile, in
    // host/io/authoring.h) calls it, once, on a file loaded without running the game; a running
    // game never does.
    virtual void OnAuthoring() {}

    SceneObject& gameObject() const { return *owner_; }
    Node& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    // Disabling calls OnDisable (when it was enabled on an active object) but keeps the
    // component's routines running; deactivating its object stops them.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The registered type (name, fields, operations), or nullptr for an unregistered class.
    const TypeInfo* typeInfo() const { return type_; }

    // Timed routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Operations scheduled by name, looked up in the registry, in game time. A name this
    // component's type does not have is reported to the log and nothing is scheduled.
    void Invoke(std::string_view operation, float delaySeconds);
    void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    uint8_t dispatchMask() const { return dispatchMask_; }
    void SetDispatchMask(uint8_t mask) { dispatchMask_ = mask; }

  private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not since
    bool destroyRequested_ = false;
    uint8_t dispatchMask_ = 0;
    int listIndex_[3] = {-1, -1, -1};
    int pendingStartIndex_ = -1;
};

template <class T>
constexpr uint8_t DispatchMaskOf() {
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= kDispatchUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= kDispatchFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= kDispatchLateUpdate;
    return mask;
}

}  // namespace host
