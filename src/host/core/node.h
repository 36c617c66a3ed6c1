// The place of a scene object in space and in the hierarchy: local pose relative to the parent,
// ordered children, and the world pose derived on demand (cached, recomputed only for nodes whose
// own pose or an ancestor's changed).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/core/object.h"
#include "util/math.h"

namespace host {

class SceneObject;
class Node;

// Told when the world pose of the node it watches goes stale: the node's own pose or an
// ancestor's changed, or the node moved to another parent. The call comes when the cached pose
// turns stale, so after one call there is no other until the pose has been read again; a cache of
// something made from the pose can wait to be told instead of checking every frame. The call must
// not add or remove watchers.
class PoseWatcher {
  public:
    virtual void OnPoseStale() = 0;

  protected:
    PoseWatcher() = default;
    PoseWatcher(const PoseWatcher&) = delete;
    PoseWatcher& operator=(const PoseWatcher&) = delete;
    ~PoseWatcher();  // stops watching

  private:
    friend class Node;
    Node* watched_ = nullptr;
    PoseWatcher* nextWatcher_ = nullptr;
};

class Node : public Object {
  public:
    explicit Node(SceneObject& owner) : owner_(&owner) {}
    ~Node() override;

    SceneObject& object() const { return *owner_; }

    // Local pose.
    util::Vec3 localPosition() const { return localPosition_; }
    util::Quat localRotation() const { return localRotation_; }
    util::Vec3 localScale() const { return localScale_; }
    util::Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(util::Vec3 p);
    void SetLocalRotation(util::Quat q);
    void SetLocalEulerAngles(util::Vec3 degrees) { SetLocalRotation(util::Quat::Euler(degrees)); }
    void SetLocalScale(util::Vec3 s);

    // World pose. The world scale is the product of the local scales along the chain.
    util::Vec3 position() const;
    util::Quat rotation() const;
    util::Vec3 lossyScale() const;
    util::Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(util::Vec3 p);
    void SetRotation(util::Quat q);
    void SetEulerAngles(util::Vec3 degrees) { SetRotation(util::Quat::Euler(degrees)); }

    // Changes whenever the world pose is recomputed after a change of this node or an ancestor,
    // so a cache of anything derived from the pose stays valid while it reads the same number.
    uint64_t poseVersion() const {
        if (dirty_) UpdateWorld();
        return poseVersion_;
    }
    // A watcher watches one node at a time; adding it here ends its watch elsewhere.
    void AddWatcher(PoseWatcher& watcher);
    void RemoveWatcher(PoseWatcher& watcher);

    // Directions of the local axes in world space.
    util::Vec3 forward() const { return rotation() * util::Vec3::Forward(); }
    util::Vec3 right() const { return rotation() * util::Vec3::Right(); }
    util::Vec3 up() const { return rotation() * util::Vec3::Up(); }

    util::Vec3 TransformPoint(util::Vec3 local) const;
    util::Vec3 InverseTransformPoint(util::Vec3 world) const;
    void Translate(util::Vec3 delta) { SetPosition(position() + delta); }

    // Hierarchy.
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int i) const { return children_.at(i); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Node& ancestor) const;
    Node* root();
    // First child (depth-first) with this name, or nullptr.
    Node* Find(std::string_view name) const;

    // Reparents. With keepWorldPose the world pose stays where it was (the local pose is
    // recomputed); otherwise the local pose is kept. A parent of nullptr makes a root; index -1
    // appends. Refuses (returns false) to parent a node under itself or a descendant.
    bool SetParent(Node* newParent, bool keepWorldPose = true, int index = -1);

  private:
    friend class SceneObject;
    friend class Scene;
    void MarkDirty();
    void UpdateWorld() const;
    void Detach();

    SceneObject* owner_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    PoseWatcher* watchers_ = nullptr;  // a chain through PoseWatcher::nextWatcher_

    util::Vec3 localPosition_;
    util::Quat localRotation_;
    util::Vec3 localScale_ = util::Vec3::One();

    mutable bool dirty_ = true;
    mutable uint64_t poseVersion_ = 0;  // counts recomputations of the world pose
    mutable util::Vec3 worldPosition_;
    mutable util::Quat worldRotation_;
    mutable util::Vec3 worldScale_ = util::Vec3::One();
};

}  // namespace host
