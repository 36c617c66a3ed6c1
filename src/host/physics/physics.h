// The trigger detection service. Once per physics step (after FixedUpdate) it finds the pairs of
// registered colliders that started to overlap since the previous step and calls OnTriggerEnter
// for them.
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
//
// How a step finds them: a pair can only start or stop overlapping when one of its colliders
// changed, that is its node's world pose went stale (it, an ancestor or its parent changed), one
// of its fields was assigned, it joined the service, or a Rigidbody above it came or went. The
// colliders say so when it happens (Collider watches its node), so a step never reads the
// colliders that did not change. Those lie in a table sorted along z, the track axis, and are left
// alone until one of them changes; the changed ones and the ones that changed a few steps ago lie
// in a small table that is kept sorted along z from step to step. A step sweeps the small table
// for pairs with a changed side and looks each changed collider up in the still table; pairs with
// no changed side keep the state of the step before. Colliders that stay unchanged for a few
// steps move to the still table in batches.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/core/engine.h"
#include "host/physics/pair_key_set.h"
#include "host/physics/world_shape.h"

namespace host {

class Collider;
class Node;
class Rigidbody;
class SceneObject;

class Physics : public EngineService {
  public:
    explicit Physics(Engine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The physics of the running engine (made on first use). A collider registers with its own
    // scene's engine instead, which need not be the running one.
    static Physics& Current() { return Engine::Current().Service<Physics>(); }

    void OnPhase(FramePhase phase) override;

    // Detection and dispatch for one step; the engine calls it at FramePhase::PhysicsStep.
    void Step();

    // Called by Collider on OnEnable / OnDisable (and by its destructor).
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // Called by a collider whose node or fields changed: the next step looks at it again.
    void MarkChanged(Collider& collider);
    // Called by a Rigidbody that came or goes: the colliders of the object's subtree may belong
    // to another body now.
    void BodiesChanged(SceneObject& object);

    // Steps run so far.
    int StepCount() const { return stepCount_; }
    // Colliders that count right now.
    int colliderCount() const { return registered_; }
    // Pairs found overlapping by the last step (entered now or earlier).
    int overlapCount() const { return static_cast<int>(overlapping_.size()); }

    // Observes every enter event just before its dispatch (first, second in dispatch order).
    // For tests and tools; pass an empty function to stop.
    using EnterObserver = std::function<void(Collider& first, Collider& second)>;
    void SetEnterObserver(EnterObserver observer) { observer_ = std::move(observer); }

  private:
    // One registered collider as the step sees it. Every field but `collider` is a copy, so the
    // broad phase reads the tables only; the narrow phase reads the shape kept by the collider
    // (or, for a still one, the copy kept beside the still table).
    struct Proxy {
        ShapeBounds bounds;
        Collider* collider = nullptr;  // nullptr: a hole left by a collider that went away
        Rigidbody* body = nullptr;
        uint32_t serial = 0;
        uint32_t handle = 0;
        bool trigger = false;
        bool bodyKnown = false;
        bool bodyOwn = false;    // the body is on the collider's own object: moves keep it
        bool changed = false;    // refreshed by this step: it changed since the last one
        uint8_t quietSteps = 0;  // steps in a row without a change (moving table only)
    };
    enum class Table : uint8_t { None, Moving, Still, StillLong };
    // Where a handle's proxy is; handles stay while their collider is registered.
    struct Place {
        uint32_t index = 0;
        Table table = Table::None;
        bool listed = false;  // in changed_ since the last step
    };
    // A collider that changed since the last step, with the addresses the step reads first, so
    // it can fetch them ahead without touching the tables.
    struct Change {
        uint32_t handle;
        const Collider* collider;
        const Node* node;
    };
    // Where a collider's last look-up in the still table began, and in which version of the
    // table: a collider that moves a little starts its next look-up close by.
    struct StillCursor {
        uint32_t index = 0;
        uint32_t version = 0;
    };
    struct Pair {
        uint64_t key;    // older serial in the high half
        uint32_t first;  // handles, older collider first
        uint32_t second;
    };
    struct Enter {
        Collider* first;  // nullptr once it dropped out during the dispatch
        Collider* second;
    };

    Proxy& ProxyAt(const Place& place);
    bool ChangedNow(uint32_t handle) const;
    void DropDeparted();
    size_t RefreshChanged();
    void SortMoving();
    void SweepMoving();
    void QueryStill(size_t changedCount);
    size_t FirstStillFrom(const Proxy& m, float z);
    void List(Collider& collider, Place& place);
    void LeaveStill(const Place& place);
    // a is in the moving table; shapeB is b's world shape.
    void Consider(Proxy& a, Proxy& b, const WorldShape& shapeB);
    Rigidbody* BodyOf(Proxy& p);
    void UpdateOverlaps(std::vector<Enter>& entered);
    void Settle(size_t changedCount);
    void MergeIntoStill();
    void PlaceAll(std::vector<Proxy>& table, Table which);
    void Dispatch(std::vector<Enter>& entered);
    void Notify(Enter& enter, bool firstHears);

    std::vector<Proxy> moving_;     // changed lately; sorted by min.z as of the last step
    std::vector<Proxy> still_;      // unchanged for a while; sorted by min.z, no longer than
                                    // stillReach_ along z; holes stay until the next merge
    std::vector<float> stillMinZ_;  // still_[i].bounds.min.z, apart, for the look-ups
    // Copies of the world shapes of still_ and stillLong_ (a still collider's shape does not
    // change), in z order as they are, so the narrow phase reads neighbours, not the heap.
    std::vector<WorldShape> stillShapes_;
    // What the cheap tests read of still_, half the size of its entries; a hole's box is empty.
    struct StillBox {
        ShapeBounds bounds{{1, 1, 1}, {-1, -1, -1}};
        bool trigger = false;
    };
    std::vector<StillBox> stillBoxes_;
    std::vector<Proxy> stillLong_;  // the few unchanged ones longer than that, sorted by min.z
    std::vector<WorldShape> stillLongShapes_;
    float stillReach_ = 0;
    uint32_t stillVersion_ = 1;  // changes whenever still_ is rebuilt
    std::vector<Place> places_;  // by handle
    std::vector<uint32_t> freeHandles_;
    std::vector<StillCursor> cursors_;  // by handle
    std::vector<int> refreshedAt_;      // by handle: the step that last refreshed it
    std::vector<Change> changed_;       // in the order they changed (stale ones possible)
    std::vector<uint32_t> departed_;    // serials that left since the last step
    std::vector<Pair> found_;           // this step's overlapping pairs with a changed side
    std::vector<Pair> overlapping_;     // the pairs overlapping after the last step
    PairKeySet overlapKeys_;            // their keys
    std::vector<Pair> scratchPairs_;
    std::vector<Pair> startedPairs_;
    std::vector<std::vector<Enter>*> dispatching_;
    std::vector<Enter> spareEntered_;
    size_t movingHoles_ = 0;
    size_t stillHoles_ = 0;
    bool pending_ = false;  // something changed, joined or left since the last step
    uint32_t nextSerial_ = 1;
    int registered_ = 0;
    int stepCount_ = 0;
    EnterObserver observer_;
};

}  // namespace host
