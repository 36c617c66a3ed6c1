/*
 * Keeps a tree of nodes with local poses and works out world poses only when they are read. The
 * setters and SetParent call MarkDirty, which flags the subtree and tells its watchers; a world
 * getter then runs UpdateWorld, which refreshes the ancestors first. The cache rests on one rule:
 * whatever lies below a dirty node is dirty too. World setters convert into the parent's space and
 * go through the local setters, so invalidation has a single path.
 */
#include "host/core/node.h"

#include <algorithm>
#include <cmath>

#include "host/core/scene_object.h"

namespace host {
namespace {

// A zero scale cannot be undone, so the result is 0 on that axis instead of an infinity or NaN
// that would spread through the subtree's poses.
float SafeDiv(float a, float b) {
    return b == 0 ? 0 : a / b;
}

// Exact comparison: q and -q turn a vector the same way but count as different here, which costs
// only a recomputation.
bool SameQuat(util::Quat a, util::Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

Node::~Node() {
    // The owning object detaches and frees children before its node dies.
    Detach();
    // Watchers outlive the node, so each is unlinked; otherwise its destructor would call
    // RemoveWatcher on a dead node. The next pointer is read before it is cleared.
    for (PoseWatcher* w = watchers_; w != nullptr;) {
        PoseWatcher* next = w->nextWatcher_;
        w->watched_ = nullptr;
        w->nextWatcher_ = nullptr;
        w = next;
    }
}

PoseWatcher::~PoseWatcher() {
    if (watched_ != nullptr) watched_->RemoveWatcher(*this);
}

void Node::AddWatcher(PoseWatcher& watcher) {
    // Linking a watcher twice into the same chain would make it point at itself or cut off others,
    // so a repeated add does nothing.
    if (watcher.watched_ == this) return;
    if (watcher.watched_ != nullptr) watcher.watched_->RemoveWatcher(watcher);
    watcher.watched_ = this;
    watcher.nextWatcher_ = watchers_;
    watchers_ = &watcher;
}

void Node::RemoveWatcher(PoseWatcher& watcher) {
    if (watcher.watched_ != this) return;
    // The loop holds the address of the pointer that leads to each watcher, so removing the first
    // one updates the head with no special case.
    for (PoseWatcher** link = &watchers_; *link != nullptr; link = &(*link)->nextWatcher_) {
        if (*link != &watcher) continue;
        *link = watcher.nextWatcher_;
        break;
    }
    watcher.watched_ = nullptr;
    watcher.nextWatcher_ = nullptr;
}

// Setting the pose a node already has (a tween holding still, a per-frame set of the same
// value) leaves its subtree's cached world poses in place.
void Node::SetLocalPosition(util::Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}

void Node::SetLocalRotation(util::Quat q) {
    // Normalised before the comparison, because the stored rotation went through the same step; a
    // scaled copy of the same quaternion would otherwise tend to look like a change.
    q = q.Normalized();
    if (SameQuat(q, localRotation_)) return;
    localRotation_ = q;
    MarkDirty();
}

void Node::SetLocalScale(util::Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

void Node::MarkDirty() {
    // A dirty node's subtree is dirty already, so the walk stops there.
    if (dirty_) return;
    dirty_ = true;
    for (PoseWatcher* w = watchers_; w != nullptr; w = w->nextWatcher_)
        w->OnPoseStale();
    for (Node* c : children_)
        c->MarkDirty();
}

void Node::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_ == nullptr) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // The parent must be current before its world fields are read directly below. This also
        // keeps the dirty rule: a node turns clean only after its ancestors. With an unrotated
        // parent at x = 10 and scale 2, a local x of 1 gives a world x of 12.
        parent_->UpdateWorld();
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
        worldScale_ = util::Vec3::Scale(parent_->worldScale_, localScale_);
    }
    dirty_ = false;
    ++poseVersion_;
}

util::Vec3 Node::position() const {
    UpdateWorld();
    return worldPosition_;
}

util::Quat Node::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

util::Vec3 Node::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

util::Vec3 Node::TransformPoint(util::Vec3 local) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * util::Vec3::Scale(worldScale_, local);
}

util::Vec3 Node::InverseTransformPoint(util::Vec3 world) const {
    UpdateWorld();
    // Undoes TransformPoint in reverse order: offset, rotation, then scale. With an unrotated node
    // at x = 10 and scale 2, a world x of 12 gives 1.
    const util::Vec3 v = worldRotation_.Inverse() * (world - worldPosition_);
    return {SafeDiv(v.x, worldScale_.x), SafeDiv(v.y, worldScale_.y), SafeDiv(v.z, worldScale_.z)};
}

void Node::SetPosition(util::Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Node::SetRotation(util::Quat q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

int Node::GetSiblingIndex() const {
    const std::vector<Node*>& list = parent_ ? parent_->children_ : owner_->siblingsOfRoot();
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Node::SetSiblingIndex(int index) {
    std::vector<Node*>& list = parent_ ? parent_->children_ : owner_->siblingsOfRoot();
    const auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index refers to the list without this node. In a list of four, three remain after the
    // erase, so an index of 9 becomes 3 and the node goes last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    owner_->Moved();
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (n == &ancestor) return true;
    }
    return false;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

Node* Node::Find(std::string_view name) const {
    for (Node* c : children_) {
        if (c->object().name() == name) return c;
    }
    // Direct children are all checked before any of them is searched deeper, so a direct child
    // wins over a grandchild of the same name under an earlier sibling.
    for (Node* c : children_) {
        if (Node* found = c->Find(name)) return found;
    }
    return nullptr;
}

void Node::Detach() {
    if (parent_ == nullptr) return;
    // Searched from the back: a subtree is freed last child first, and a search from the front
    // made freeing a parent of n children take n * n steps.
    std::vector<Node*>& siblings = parent_->children_;
    const auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    // A reverse iterator's base lies one past its element, so it is advanced first. In a list of
    // three, finding the last one erases index 2.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    parent_ = nullptr;
}

bool Node::SetParent(Node* newParent, bool keepWorldPose, int index) {
    if (newParent != nullptr && newParent->IsChildOf(*this)) return false;
    // The world pose is read while the old parent is still linked; after Detach it would be
    // derived from the wrong chain.
    const util::Vec3 pos = position();
    const util::Quat rot = rotation();
    const util::Vec3 scale = lossyScale();
    owner_->BeforeReparent();
    Detach();
    parent_ = newParent;
    if (newParent != nullptr) {
        auto& list = newParent->children_;
        const int at = index < 0 ? static_cast<int>(list.size())
                                 : std::min(index, static_cast<int>(list.size()));
        list.insert(list.begin() + at, this);
    }
    // MarkDirty stops at a node that is already dirty, so the flag is cleared first to make sure
    // the walk and the watcher calls happen.
    dirty_ = false;
    MarkDirty();
    if (keepWorldPose) {
        SetPosition(pos);
        SetRotation(rot);
        const util::Vec3 ps = newParent ? newParent->lossyScale() : util::Vec3::One();
        SetLocalScale({SafeDiv(scale.x, ps.x), SafeDiv(scale.y, ps.y), SafeDiv(scale.z, ps.z)});
    }
    owner_->AfterReparent(index);
    return true;
}

}  // namespace host
