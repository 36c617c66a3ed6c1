#include "host/physics/physics.h"

#include <algorithm>

#include "host/core/scene_object.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace host {
namespace {

uint64_t PairKey(uint32_t older, uint32_t newer) {
    return (uint64_t{older} << 32) | newer;
}

}  // namespace

Physics::Physics(Engine& /*engine*/) {}

Physics::~Physics() {
    for (Proxy& p : proxies_) {
        if (p.collider != nullptr) p.collider->physics_ = nullptr;
    }
}

void Physics::OnPhase(FramePhase phase) {
    if (phase == FramePhase::PhysicsStep) Step();
}

void Physics::Register(Collider& collider) {
    if (collider.physics_ == this) return;
    if (collider.physics_ != nullptr) collider.physics_->Unregister(collider);
    collider.physics_ = this;
    collider.slot_ = static_cast<uint32_t>(proxies_.size());
    collider.serial_ = nextSerial_++;
    Proxy p;
    p.collider = &collider;
    p.serial = collider.serial_;
    proxies_.push_back(p);
}

void Physics::Unregister(Collider& collider) {
    if (collider.physics_ != this) return;
    proxies_[collider.slot_].collider = nullptr;
    collider.physics_ = nullptr;
    ++holes_;
}

int Physics::colliderCount() const {
    return static_cast<int>(proxies_.size()) - holes_;
}

void Physics::Step() {
    ++stepCount_;
    Compact();
    Refresh();
    SortByZ();
    Sweep();
    std::sort(found_.begin(), found_.end(),
              [](const Pair& a, const Pair& b) { return a.key < b.key; });

    std::vector<Pair> entered;
    std::vector<uint64_t> now;
    now.reserve(found_.size());
    for (const Pair& p : found_) {
        now.push_back(p.key);
        if (!std::binary_search(overlapping_.begin(), overlapping_.end(), p.key)) {
            entered.push_back(p);
        }
    }
    overlapping_ = std::move(now);
    Dispatch(entered);
}

void Physics::Compact() {
    if (holes_ == 0) return;
    std::erase_if(proxies_, [](const Proxy& p) { return p.collider == nullptr; });
    holes_ = 0;
}

void Physics::Refresh() {
    // The colliders and their nodes lie scattered on the heap, in no relation to the z order, so
    // reading them is bound by cache misses. Fetch ahead in two stages: the collider first, then
    // (once the collider is in cache) the node it points to.
    constexpr size_t kAhead = 8;
    const size_t n = proxies_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) __builtin_prefetch(proxies_[i + 2 * kAhead].collider);
        if (i + kAhead < n) {
            const char* node =
                reinterpret_cast<const char*>(&proxies_[i + kAhead].collider->gameObject().node());
            __builtin_prefetch(node);
            __builtin_prefetch(node + 64);
            __builtin_prefetch(node + 128);
        }
        Proxy& p = proxies_[i];
        p.collider->RefreshShape();
        p.bounds = p.collider->bounds_;
        p.trigger = p.collider->isTrigger;
        p.bodyKnown = false;
    }
}

void Physics::SortByZ() {
    // Insertion sort: linear while the order of the last step still nearly holds. A large upset
    // (many colliders joined, a teleport of many) falls back to a full sort.
    const size_t n = proxies_.size();
    const size_t budget = 4 * n + 64;
    size_t shifts = 0;
    bool fallBack = false;
    for (size_t i = 1; i < n && !fallBack; ++i) {
        if (proxies_[i - 1].bounds.min.z <= proxies_[i].bounds.min.z) continue;
        Proxy moving = proxies_[i];
        size_t j = i;
        while (j > 0 && proxies_[j - 1].bounds.min.z > moving.bounds.min.z) {
            proxies_[j] = proxies_[j - 1];
            --j;
            if (++shifts > budget) {
                fallBack = true;
                break;
            }
        }
        proxies_[j] = moving;
    }
    if (fallBack) {
        std::sort(proxies_.begin(), proxies_.end(),
                  [](const Proxy& a, const Proxy& b) { return a.bounds.min.z < b.bounds.min.z; });
    }
    for (size_t i = 0; i < n; ++i)
        proxies_[i].collider->slot_ = static_cast<uint32_t>(i);
}

void Physics::Sweep() {
    found_.clear();
    const uint32_t n = static_cast<uint32_t>(proxies_.size());
    for (uint32_t i = 0; i < n; ++i) {
        const float maxZ = proxies_[i].bounds.max.z;
        for (uint32_t j = i + 1; j < n && proxies_[j].bounds.min.z <= maxZ; ++j)
            Consider(i, j);
    }
}

void Physics::Consider(uint32_t a, uint32_t b) {
    Proxy& pa = proxies_[a];
    Proxy& pb = proxies_[b];
    if (!pa.trigger && !pb.trigger) return;
    if (!pa.bounds.Overlaps(pb.bounds)) return;
    if (&pa.collider->gameObject() == &pb.collider->gameObject()) return;
    Rigidbody* bodyA = BodyOf(pa);
    Rigidbody* bodyB = BodyOf(pb);
    if (bodyA == nullptr && bodyB == nullptr) return;
    if (bodyA == bodyB) return;
    if (!ShapesOverlap(pa.collider->shape_, pb.collider->shape_)) return;
    if (pa.serial < pb.serial) {
        found_.push_back({PairKey(pa.serial, pb.serial), a, b});
    } else {
        found_.push_back({PairKey(pb.serial, pa.serial), b, a});
    }
}

Rigidbody* Physics::BodyOf(Proxy& p) {
    if (!p.bodyKnown) {
        p.body = p.collider->attachedRigidbody();
        p.bodyKnown = true;
    }
    return p.body;
}

void Physics::Dispatch(const std::vector<Pair>& entered) {
    for (const Pair& pair : entered) {
        if (!Counts(pair.first) || !Counts(pair.second)) continue;
        if (observer_) observer_(*proxies_[pair.first].collider, *proxies_[pair.second].collider);
        Notify(pair.first, pair.second);
        Notify(pair.second, pair.first);
    }
}

void Physics::Notify(uint32_t self, uint32_t other) {
    // Components added by a callback wait for the next pair; none are removed at once (Destroy of
    // a component is deferred), so the index stays valid. The other side's handlers may already
    // have taken this collider out (deactivated its object), which ends the pair.
    if (!Counts(self) || !Counts(other)) return;
    SceneObject& object = proxies_[self].collider->gameObject();
    const size_t count = object.components().size();
    for (size_t i = 0; i < count; ++i) {
        if (!Counts(self) || !Counts(other)) return;
        object.components()[i]->OnTriggerEnter(*proxies_[other].collider);
    }
}

}  // namespace host
