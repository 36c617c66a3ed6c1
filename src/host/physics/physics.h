// The trigger detection service. Once per physics step (after FixedUpdate) it brings every
// registered collider's world shape up to date, finds the overlapping pairs with a sort-and-sweep
// along z (the track axis: the colliders are kept in z order from step to step, so the sort is
// nearly free while things move a little), and calls OnTriggerEnter for every pair that started to
// overlap since the previous step.
//
// Pair rules:
//   - a pair counts when at least one side is a trigger and at least one side belongs to a body
//     (Collider::attachedRigidbody); two colliders of one object, or of one body, never pair;
//   - the world shapes must overlap (touching counts);
//   - the enter fires once when the pair starts to overlap; a pair that separates and meets again
//     fires again, and so does a pair whose collider was disabled (or its object deactivated) and
//     enabled again;
//   - dispatch: every component of the first collider's object gets OnTriggerEnter(second), then
//     every component of the second's gets OnTriggerEnter(first). Pairs go in the order in which
//     their colliders joined the service (the older collider first), which does not depend on
//     positions;
//   - a collider that drops out during dispatch (disabled, object deactivated or destroyed) takes
//     part in no further call of that step, including the rest of its own pair's calls.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/core/engine.h"
#include "host/physics/world_shape.h"

namespace host {

class Collider;
class Rigidbody;

class Physics : public EngineService {
  public:
    explicit Physics(Engine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void OnPhase(FramePhase phase) override;

    // Detection and dispatch for one step; the engine calls it at FramePhase::PhysicsStep.
    void Step();

    // Called by Collider on OnEnable / OnDisable (and by its destructor).
    void Register(Collider& collider);
    void Unregister(Collider& collider);

    // Steps run so far.
    int StepCount() const { return stepCount_; }
    // Colliders that count right now.
    int colliderCount() const;
    // Pairs found overlapping by the last step (entered now or earlier).
    int overlapCount() const { return static_cast<int>(overlapping_.size()); }

    // Observes every enter event just before its dispatch (first, second in dispatch order).
    // For tests and tools; pass an empty function to stop.
    using EnterObserver = std::function<void(Collider& first, Collider& second)>;
    void SetEnterObserver(EnterObserver observer) { observer_ = std::move(observer); }

  private:
    struct Proxy {
        Collider* collider = nullptr;  // nullptr once it left during this step
        uint32_t serial = 0;
        bool trigger = false;
        bool bodyKnown = false;
        Rigidbody* body = nullptr;
        // A copy of the collider's world bounds, so the sort and the sweep read this table only;
        // the narrow phase reads the shape kept by the collider.
        ShapeBounds bounds;
    };
    struct Pair {
        uint64_t key;  // older serial in the high half
        uint32_t first;
        uint32_t second;
    };

    void Compact();
    void Refresh();
    void SortByZ();
    void Sweep();
    void Consider(uint32_t a, uint32_t b);
    Rigidbody* BodyOf(Proxy& p);
    void Dispatch(const std::vector<Pair>& entered);
    void Notify(uint32_t self, uint32_t other);
    bool Counts(uint32_t slot) const { return proxies_[slot].collider != nullptr; }

    std::vector<Proxy> proxies_;  // kept in z order of the last step; new ones at the end
    std::vector<Pair> found_;
    std::vector<uint64_t> overlapping_;  // sorted keys of the pairs overlapping after the last step
    uint32_t nextSerial_ = 1;
    int holes_ = 0;
    int stepCount_ = 0;
    EnterObserver observer_;
};

}  // namespace host
