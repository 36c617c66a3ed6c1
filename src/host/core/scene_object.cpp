/*
 * Changes an object's own state and passes each change to its scene, which holds the list of root
 * nodes and the structure versions. A move comes in two halves: BeforeReparent runs while the node
 * still has its old parent, AfterReparent once it has the new one. Between them a former root is
 * missing from the scene's roots.
 */
#include "host/core/scene_object.h"

#include <algorithm>

#include "host/core/scene.h"

namespace host {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), node_(*this) {}

SceneObject::~SceneObject() {
    // Components die before the node they sit on.
    components_.clear();
}

void SceneObject::SetName(std::string name) {
    name_ = std::move(name);
    scene_->StructureChanged(*this);
}

void SceneObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    scene_->StructureChanged(*this);
}

void SceneObject::SetActive(bool active) {
    // Setting the flag to the value it has does not refresh the subtree.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->RefreshActive(*this);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component,
                                        const std::type_info* /*type*/) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    scene_->OnComponentAttached(*raw);
    return raw;
}

std::vector<Node*>& SceneObject::siblingsOfRoot() {
    return scene_->roots_;
}

void SceneObject::Moved() {
    scene_->ObjectMoved(*this);
}

void SceneObject::BeforeReparent() {
    scene_->ObjectMoved(*this);  // the subtree it leaves
    if (node_.parent() == nullptr) std::erase(scene_->roots_, &node_);
}

void SceneObject::AfterReparent(int index) {
    scene_->ObjectMoved(*this);  // the subtree it joins
    if (node_.parent() == nullptr) {
        auto& roots = scene_->roots_;
        // A negative index appends and a larger one is clamped: with 3 roots, both -1 and 9 insert
        // at 3.
        const int at = index < 0 ? static_cast<int>(roots.size())
                                 : std::min(index, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + at, &node_);
    }
    // The new ancestors may differ in active state from the old ones, so this comes after the node
    // is in place.
    scene_->RefreshActive(*this);
}

}  // namespace host
