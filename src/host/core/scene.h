// A scene owns its objects: it makes them, copies templates, destroys them (deferred to the end
// of the frame) and dispatches the components' lifecycle and per-frame callbacks.
//
// A live scene runs its objects; a template scene (the prefab store) only holds them for copying:
// its objects are never active in the hierarchy and get no callbacks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"
#include "host/core/field_traits.h"
#include "host/core/scene_object.h"
#include "util/math.h"

namespace host {

class Engine;
enum class DispatchList { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

class Scene {
  public:
    Scene(Engine& engine, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    bool live() const { return live_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // A new active object at the origin, as the last child of parent (or as a root).
    SceneObject* CreateObject(std::string name, Node* parent = nullptr);

    // A deep copy of a template (of this scene or of the template store) under parent, with the
    // template's local pose and active flags. References into the copied hierarchy point at the
    // copy; others are kept. The copy's components get Awake/OnEnable when it is active.
    SceneObject* Instantiate(const SceneObject& original, Node* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, util::Vec3 position, util::Quat rotation,
                             Node* parent = nullptr);

    // Destroys the object and its subtree at the end of the frame, or once `delay` seconds of game
    // time have passed. OnDisable then OnDestroy run then; references read empty afterwards.
    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Component& component);
    // At once (OnDisable, OnDestroy, free). Not for use inside a callback walk of that object.
    void DestroyImmediate(SceneObject& object);

    // The root object survives scene loads.
    void DontDestroyOnLoad(SceneObject& object);

    const std::vector<Node*>& roots() const { return roots_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    // Changes whenever an object is made, destroyed, renamed, retagged or moved in the hierarchy,
    // or gains or loses a component; a value is never given twice, not even by another scene.
    // While it stands, a walk of the hierarchy finds the same objects in the same order with the
    // same components (only activation, poses and field values can differ), so whoever looks
    // for the same things every frame may keep what one walk found until it changes. Each object
    // also records the version of the last change in its subtree (SceneObject::changedAt), so
    // that only the subtrees that changed need walking again.
    uint64_t structureVersion() const { return structureVersion_; }
    // The same, but for moves: it changes when an object is made, destroyed, renamed or
    // retagged or gains or loses a component. While it stands, the objects are the same and
    // only the order of those in a moved subtree may differ: one whose object or ancestor has a
    // later SceneObject::movedAt (pooled objects move on every spawn and return, which then
    // needs no new walk).
    uint64_t contentsVersion() const { return contentsVersion_; }

    // Pre-order over every root in order; the visitor returns false to stop.
    template <class F>
    void VisitHierarchy(bool includeInactive, F&& visit) {
        const std::vector<Node*> roots = roots_;
        for (Node* r : roots) {
            if (!r->object().VisitSubtree(includeInactive, visit)) return;
        }
    }
    // The first object with this name in hierarchy order (active ones unless includeInactive).
    SceneObject* Find(std::string_view name, bool includeInactive = false);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](SceneObject& o) {
            for (T* t : o.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }

    // Frame steps, called by the engine.
    void RunPendingStarts();
    void Dispatch(DispatchList list);
    void FlushDestroyed(double gameTime);
    // Every component of every active object, at quit.
    void CallApplicationQuit();
    // Destroys every object that is not persistent (a scene load), or every one.
    void Unload(bool includePersistent);

    // Used while building: objects made suspended stay inactive until Resume.
    SceneObject* CreateSuspended(std::string name, Node* parent);
    void Resume(SceneObject& root);
    // Moves every root object of another scene (a finished load) into this one, then activates.
    void AdoptAll(Scene& from);

    // Lifecycle plumbing for SceneObject and Component.
    void RefreshActive(SceneObject& root);
    void OnComponentAttached(Component& c);
    void OnComponentEnabledChanged(Component& c);

  private:
    struct List {
        std::vector<Component*> items;
        int walking = 0;
        bool holes = false;
    };

    void Activate(Component& c);
    void Deactivate(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void Compact(int list);
    void DestroyNow(SceneObject& object);
    // A new structure version, recorded on the object and its ancestors (changedAt).
    void StructureChanged(SceneObject& where);
    // The same for a move of the object, also recorded as its movedAt; the contents version
    // stays.
    void ObjectMoved(SceneObject& object);
    void Stamp(SceneObject& where);
    void DestroyComponentNow(Component& c);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    // A deep copy, built suspended (inactive, no callbacks) so the caller can place it first.
    SceneObject* CopySuspended(const SceneObject& original, Node* parent);
    void CopyInto(const SceneObject& src, SceneObject& dst, RefRemap& remap,
                  std::vector<std::pair<const Component*, Component*>>& pairs);
    friend class SceneObject;

    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double due;
    };

    Engine& engine_;
    bool live_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Node*> roots_;
    List lists_[3];
    std::vector<Component*> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    uint64_t structureVersion_ = 0;
    uint64_t contentsVersion_ = 0;
};

}  // namespace host
