// A scene object: name, tag, layer, active flag, its node in the hierarchy and its ordered list of
// components. Objects are made, copied and destroyed through their Scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/core/component.h"
#include "host/core/node.h"
#include "host/core/object.h"

namespace host {

class Scene;

class SceneObject : public Object {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& scene() const { return *scene_; }
    Node& node() { return node_; }
    const Node& node() const { return node_; }
    Node& transform() { return node_; }  // the name game code reads best with

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // activeSelf is this object's own flag; activeInHierarchy also needs every ancestor active
    // and the object to be part of a running scene (templates never are).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable/OnDisable (and Awake on first activation) across the subtree at once.
    void SetActive(bool active);

    // The scene's structure version (Scene::structureVersion) of the last change in this
    // object's subtree, or of its own last move: an object in it made, destroyed, renamed or
    // retagged, a component added or removed, an object moved into, out of or within it. While
    // it is not later than a version seen before, the subtree is what it was then, where it was.
    uint64_t changedAt() const { return changedAt_; }
    // The scene's structure version of this object's own last move (a new parent or a new
    // place among its siblings); 0 when it has never moved.
    uint64_t movedAt() const { return movedAt_; }

    // True once Destroy has been asked for; the object lives until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    // The original that Scene::Instantiate copied this object from, when this is the root of a
    // copy: tools that write objects back to scene data name a prefab copy by its template.
    SceneObject* copiedFrom() const { return copiedFrom_.get(); }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* AddComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        raw->SetDispatchMask(DispatchMaskOf<T>());
        AttachComponent(std::move(owned), &typeid(T));
        return raw;
    }
    // Adds a component made elsewhere (the registry's factory); runs Awake/OnEnable at once when
    // this object is active.
    Component* AttachComponent(std::unique_ptr<Component> component, const std::type_info* type);

    // A class marked final is matched by its exact type, which says the same as a dynamic_cast
    // and costs far less (the trigger step asks for the Rigidbody of colliders every step).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = As<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = As<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth-first from this object (itself first). Inactive objects only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](SceneObject& o) {
            if (found == nullptr) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](SceneObject& o) {
            for (T* t : o.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Node* n = &node_; n != nullptr; n = n->parent()) {
            if (T* t = n->object().GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Pre-order walk of this object's subtree; the visitor returns false to stop. Inactive
    // subtrees are skipped unless includeInactive.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        for (Node* c : node_.children()) {
            if (!c->object().VisitSubtree(includeInactive, visit)) return false;
        }
        return true;
    }

  private:
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    friend class Scene;
    friend class Node;
    friend class Component;

    std::vector<Node*>& siblingsOfRoot();
    void Moved();
    void BeforeReparent();
    void AfterReparent(int index);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool suspended_ = false;  // being built by a copy or a load: not active yet
    bool destroyRequested_ = false;
    bool persistent_ = false;
    size_t sceneIndex_ = 0;
    uint64_t changedAt_ = 0;
    uint64_t movedAt_ = 0;
    Node node_;
    std::vector<std::unique_ptr<Component>> components_;
    Ref<SceneObject> copiedFrom_;
};

}  // namespace host
