#include "host/physics/physics.h"

#include <algorithm>

#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/physics/box_collider.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace host {
namespace {

// A collider that has not changed for this many steps in a row may move to the still table.
constexpr uint8_t kSettleSteps = 2;
// Settled colliders wait in the moving table until this many have gathered (or a step changed
// nothing), so that rebuilding the still table is paid once for a batch.
constexpr size_t kMergeBatch = 64;
// QueryStill walks the still keys once rather than looking up each start when there are no more
// than this many keys for each changed collider.
constexpr size_t kWalkShare = 16;
// Still colliders longer along z than this many times the median length go to the long table,
// so one long volume does not widen every look-up in the still table.
constexpr float kLongFactor = 4;

uint64_t PairKey(uint32_t older, uint32_t newer) {
    return (uint64_t{older} << 32) | newer;
}

float LengthZ(const ShapeBounds& b) {
    return b.max.z - b.min.z;
}

constexpr auto kByMinZ = [](const auto& a, const auto& b) {
    return a.bounds.min.z < b.bounds.min.z;
};

// At least one trigger, and the bounds overlap (touching counts). Without branches: see
// QueryStill.
template <class A, class B>
bool BroadOverlap(const A& a, const B& b) {
    const ShapeBounds& p = a.bounds;
    const ShapeBounds& q = b.bounds;
    return (a.trigger | b.trigger) & (p.min.x <= q.max.x) & (q.min.x <= p.max.x) &
           (p.min.y <= q.max.y) & (q.min.y <= p.max.y) & (p.min.z <= q.max.z) &
           (q.min.z <= p.max.z);
}

// Asks for every cache line of an object, which need not start on a line.
void FetchAhead(const void* object, size_t size) {
    const char* first = static_cast<const char*>(object);
    for (size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(first + offset);
    __builtin_prefetch(first + size - 1);
}

}  // namespace

Physics::Physics(Engine& /*engine*/) {}

Physics::~Physics() {
    for (std::vector<Proxy>* table : {&moving_, &still_, &stillLong_}) {
        for (Proxy& p : *table) {
            if (p.collider == nullptr) continue;
            p.collider->transform().RemoveWatcher(*p.collider);
            p.collider->physics_ = nullptr;
        }
    }
}

void Physics::OnPhase(FramePhase phase) {
    if (phase == FramePhase::PhysicsStep) Step();
}

// --- registration and change notes ----------------------------------------------------------

void Physics::Register(Collider& collider) {
    if (collider.physics_ == this) return;
    if (collider.physics_ != nullptr) collider.physics_->Unregister(collider);
    uint32_t handle;
    if (freeHandles_.empty()) {
        handle = static_cast<uint32_t>(places_.size());
        places_.emplace_back();
        cursors_.emplace_back();
        refreshedAt_.push_back(0);
    } else {
        handle = freeHandles_.back();
        freeHandles_.pop_back();
    }
    collider.physics_ = this;
    collider.handle_ = handle;
    collider.serial_ = nextSerial_++;
    Proxy p;
    p.collider = &collider;
    p.serial = collider.serial_;
    p.handle = handle;
    places_[handle] = {static_cast<uint32_t>(moving_.size()), Table::Moving, false};
    cursors_[handle] = {};
    moving_.push_back(p);
    List(collider, places_[handle]);
    collider.transform().AddWatcher(collider);
    ++registered_;
    pending_ = true;
}

void Physics::Unregister(Collider& collider) {
    if (collider.physics_ != this) return;
    Place& place = places_[collider.handle_];
    ProxyAt(place).collider = nullptr;
    if (place.table == Table::Moving) {
        ++movingHoles_;
    } else {
        LeaveStill(place);
    }
    place.table = Table::None;
    place.listed = false;
    freeHandles_.push_back(collider.handle_);
    departed_.push_back(collider.serial_);
    for (std::vector<Enter>* list : dispatching_) {
        for (Enter& e : *list) {
            if (e.first == &collider) e.first = nullptr;
            if (e.second == &collider) e.second = nullptr;
        }
    }
    collider.transform().RemoveWatcher(collider);
    collider.physics_ = nullptr;
    --registered_;
    pending_ = true;
}

void Physics::MarkChanged(Collider& collider) {
    if (collider.physics_ != this) return;
    Place& place = places_[collider.handle_];
    pending_ = true;
    if (place.listed) return;
    if (place.table != Table::Moving) {
        // It leaves the still table; its entry stays there as a hole, so the order holds.
        Proxy& entry = ProxyAt(place);
        Proxy p = entry;
        entry.collider = nullptr;
        LeaveStill(place);
        p.quietSteps = 0;
        place = {static_cast<uint32_t>(moving_.size()), Table::Moving, false};
        moving_.push_back(p);
    }
    List(collider, place);
}

void Physics::LeaveStill(const Place& place) {
    ++stillHoles_;
    // A box that holds no point fails every overlap test.
    if (place.table == Table::Still) stillBoxes_[place.index] = {};
}

void Physics::List(Collider& collider, Place& place) {
    place.listed = true;
    changed_.push_back({collider.handle_, &collider, &collider.transform()});
    pending_ = true;
}

void Physics::BodiesChanged(SceneObject& object) {
    object.VisitSubtree(false, [&](SceneObject& o) {
        for (const auto& component : o.components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (c == nullptr || c->physics_ != this) continue;
            MarkChanged(*c);
            Proxy& p = ProxyAt(places_[c->handle_]);
            p.bodyKnown = false;
            p.bodyOwn = false;
        }
        return true;
    });
}

Physics::Proxy& Physics::ProxyAt(const Place& place) {
    switch (place.table) {
        case Table::Still:
            return still_[place.index];
        case Table::StillLong:
            return stillLong_[place.index];
        default:
            return moving_[place.index];
    }
}

bool Physics::ChangedNow(uint32_t handle) const {
    // A handle given to a collider that joined since the last step was refreshed in this one.
    return refreshedAt_[handle] == stepCount_;
}

// --- the step -----------------------------------------------------------------------------

void Physics::Step() {
    ++stepCount_;
    // A scene where nothing changed and nothing is settling has nothing to find.
    if (!pending_ && moving_.empty()) return;
    pending_ = false;
    DropDeparted();
    const size_t changed = RefreshChanged();
    SortMoving();
    // A handler may run a step of its own, so each dispatch has its own list; the spare one
    // keeps its room from step to step.
    std::vector<Enter> entered;
    entered.swap(spareEntered_);
    entered.clear();
    if (changed > 0) {
        found_.clear();
        SweepMoving();
        QueryStill(changed);
        UpdateOverlaps(entered);
    }
    Settle(changed);
    Dispatch(entered);
    spareEntered_.swap(entered);
}

void Physics::DropDeparted() {
    if (departed_.empty()) return;
    std::sort(departed_.begin(), departed_.end());
    auto gone = [&](uint32_t serial) {
        return std::binary_search(departed_.begin(), departed_.end(), serial);
    };
    // Their keys stay in overlapKeys_ until it is next filled: no pair found later has them.
    std::erase_if(overlapping_, [&](const Pair& p) {
        return gone(static_cast<uint32_t>(p.key >> 32)) || gone(static_cast<uint32_t>(p.key));
    });
    departed_.clear();
}

size_t Physics::RefreshChanged() {
    // The colliders and their nodes lie on the heap, in the order they changed, which usually
    // follows the order they were made in; their entries lie in the moving table in z order.
    // Fetch all three a few changes ahead.
    constexpr size_t kAhead = 8;
    const size_t n = changed_.size();
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const Change& ahead = changed_[i + kAhead];
            FetchAhead(ahead.collider, sizeof(BoxCollider));
            FetchAhead(ahead.node, sizeof(Node));
            const Place& place = places_[ahead.handle];
            if (place.table == Table::Moving) __builtin_prefetch(&moving_[place.index]);
        }
        const Change& change = changed_[i];
        Place& place = places_[change.handle];
        // Repeats and colliders that left since were listed too.
        if (!place.listed || place.table != Table::Moving) continue;
        Proxy& p = moving_[place.index];
        if (p.collider != change.collider) continue;
        place.listed = false;
        p.changed = true;
        refreshedAt_[change.handle] = stepCount_;
        p.collider->RefreshShape();
        p.bounds = p.collider->bounds_;
        p.trigger = p.collider->isTrigger;
        // A body further up may change when an ancestor moves to another parent.
        if (!p.bodyOwn) p.bodyKnown = false;
        ++count;
    }
    return count;
}

void Physics::SortMoving() {
    if (movingHoles_ > 0) {
        std::erase_if(moving_, [](const Proxy& p) { return p.collider == nullptr; });
        movingHoles_ = 0;
        PlaceAll(moving_, Table::Moving);
    }
    // Insertion sort: linear while the order of the last step still nearly holds. A large upset
    // (many colliders joined, a teleport of many) falls back to a full sort.
    const size_t n = moving_.size();
    const size_t budget = 4 * n + 64;
    size_t shifts = 0;
    bool fallBack = false;
    for (size_t i = 1; i < n && !fallBack; ++i) {
        if (moving_[i - 1].bounds.min.z <= moving_[i].bounds.min.z) continue;
        Proxy p = moving_[i];
        size_t j = i;
        while (j > 0 && moving_[j - 1].bounds.min.z > p.bounds.min.z) {
            moving_[j] = moving_[j - 1];
            places_[moving_[j].handle].index = static_cast<uint32_t>(j);
            --j;
            if (++shifts > budget) {
                fallBack = true;
                break;
            }
        }
        moving_[j] = p;
        places_[p.handle].index = static_cast<uint32_t>(j);
    }
    if (fallBack) {
        std::sort(moving_.begin(), moving_.end(), kByMinZ);
        PlaceAll(moving_, Table::Moving);
    }
}

void Physics::PlaceAll(std::vector<Proxy>& table, Table which) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].collider == nullptr) continue;
        Place& place = places_[table[i].handle];
        place.index = static_cast<uint32_t>(i);
        place.table = which;
    }
}

void Physics::SweepMoving() {
    // Two colliders that did not change keep the state of the last step.
    const size_t n = moving_.size();
    for (size_t i = 0; i < n; ++i) {
        Proxy& a = moving_[i];
        const float maxZ = a.bounds.max.z;
        for (size_t j = i + 1; j < n && moving_[j].bounds.min.z <= maxZ; ++j) {
            if ((a.changed || moving_[j].changed) && BroadOverlap(a, moving_[j]))
                Consider(a, moving_[j], moving_[j].collider->shape_);
        }
    }
}

void Physics::QueryStill(size_t changedCount) {
    // The cheap tests fail for most candidates, in no order a branch predictor could learn, so
    // they run without branches over a run of candidates, noting those that pass.
    constexpr size_t kRun = 64;
    uint32_t passed[kRun];
    if (still_.empty() && stillLong_.empty()) return;
    // The moving table is in z order, so where each look-up begins only moves forward. With many
    // changed colliders against few still ones, one walk along the keys serves them all; with
    // few, each looks up its own start.
    const size_t n = stillMinZ_.size();
    const bool walk = changedCount * kWalkShare >= n;
    size_t walked = 0;
    for (Proxy& m : moving_) {
        if (!m.changed) continue;
        // Still colliders that reach m along z start no earlier than stillReach_ before it.
        const float from = m.bounds.min.z - stillReach_;
        const float to = m.bounds.max.z;
        if (walk) {
            while (walked < n && stillMinZ_[walked] < from)
                ++walked;
        }
        size_t i = walk ? walked : FirstStillFrom(m, from);
        while (i < n && stillMinZ_[i] <= to) {
            size_t count = 0;
            for (; count < kRun && i < n && stillMinZ_[i] <= to; ++i) {
                passed[count] = static_cast<uint32_t>(i);
                count += BroadOverlap(m, stillBoxes_[i]) ? 1 : 0;
            }
            for (size_t k = 0; k < count; ++k)
                Consider(m, still_[passed[k]], stillShapes_[passed[k]]);
        }
        for (size_t k = 0; k < stillLong_.size(); ++k) {
            Proxy& p = stillLong_[k];
            if (p.bounds.min.z > m.bounds.max.z) break;
            if (BroadOverlap(m, p)) Consider(m, p, stillLongShapes_[k]);
        }
    }
}

size_t Physics::FirstStillFrom(const Proxy& m, float z) {
    // The first key at or past z. A collider that moved a little since its last look-up finds it
    // a few steps from where that one began; otherwise a binary search over the keys, which lie
    // apart from the table so that the search stays in cache.
    constexpr int kWalk = 16;
    const size_t n = stillMinZ_.size();
    StillCursor& cursor = cursors_[m.handle];
    if (cursor.version == stillVersion_) {
        size_t i = std::min<size_t>(cursor.index, n);
        for (int steps = 0; steps < kWalk; ++steps) {
            if (i > 0 && stillMinZ_[i - 1] >= z) {
                --i;
            } else if (i < n && stillMinZ_[i] < z) {
                ++i;
            } else {
                cursor.index = static_cast<uint32_t>(i);
                return i;
            }
        }
    }
    const size_t i = static_cast<size_t>(std::lower_bound(stillMinZ_.begin(), stillMinZ_.end(), z) -
                                         stillMinZ_.begin());
    cursor = {static_cast<uint32_t>(i), stillVersion_};
    return i;
}

void Physics::Consider(Proxy& a, Proxy& b, const WorldShape& shapeB) {
    // The caller has checked BroadOverlap.
    if (a.collider == nullptr || b.collider == nullptr) return;
    // One object has one body (or none), so this also keeps two colliders of one object apart.
    Rigidbody* bodyA = BodyOf(a);
    Rigidbody* bodyB = BodyOf(b);
    if (bodyA == nullptr && bodyB == nullptr) return;
    if (bodyA == bodyB) return;
    if (!ShapesOverlap(a.collider->shape_, shapeB)) return;
    if (a.serial < b.serial) {
        found_.push_back({PairKey(a.serial, b.serial), a.handle, b.handle});
    } else {
        found_.push_back({PairKey(b.serial, a.serial), b.handle, a.handle});
    }
}

Rigidbody* Physics::BodyOf(Proxy& p) {
    if (!p.bodyKnown) {
        p.body = p.collider->attachedRigidbody();
        p.bodyKnown = true;
        p.bodyOwn = p.body != nullptr && &p.body->gameObject() == &p.collider->gameObject();
    }
    return p.body;
}

void Physics::UpdateOverlaps(std::vector<Enter>& entered) {
    // A pair of the last step with a changed side was looked at again: it is in found_ if it
    // still overlaps. One without stays as it was.
    std::vector<Pair>& next = scratchPairs_;
    next.clear();
    for (const Pair& old : overlapping_) {
        if (!ChangedNow(old.first) && !ChangedNow(old.second)) next.push_back(old);
    }
    std::vector<Pair>& started = startedPairs_;
    started.clear();
    for (const Pair& p : found_) {
        if (!overlapKeys_.Contains(p.key)) started.push_back(p);
        next.push_back(p);
    }
    overlapping_.swap(next);
    overlapKeys_.Reset(overlapping_.size());
    for (const Pair& p : overlapping_)
        overlapKeys_.Insert(p.key);

    std::sort(started.begin(), started.end(),
              [](const Pair& a, const Pair& b) { return a.key < b.key; });
    for (const Pair& p : started) {
        entered.push_back(
            {ProxyAt(places_[p.first]).collider, ProxyAt(places_[p.second]).collider});
    }
}

void Physics::Settle(size_t changedCount) {
    changed_.clear();
    size_t settled = 0;
    for (Proxy& p : moving_) {
        if (p.changed) {
            p.changed = false;
            p.quietSteps = 0;
        } else if (p.quietSteps < kSettleSteps) {
            ++p.quietSteps;
        }
        if (p.quietSteps >= kSettleSteps) ++settled;
    }
    const bool batchReady = settled >= kMergeBatch || (settled > 0 && changedCount == 0);
    const bool manyHoles = stillHoles_ > kMergeBatch && 4 * stillHoles_ > still_.size();
    if (batchReady || manyHoles) MergeIntoStill();
}

void Physics::MergeIntoStill() {
    std::vector<Proxy> arriving;
    std::erase_if(moving_, [&](const Proxy& p) {
        if (p.quietSteps < kSettleSteps || places_[p.handle].listed) return false;
        arriving.push_back(p);
        return true;
    });
    std::sort(arriving.begin(), arriving.end(), kByMinZ);
    auto hole = [](const Proxy& p) { return p.collider == nullptr; };
    std::erase_if(still_, hole);
    std::erase_if(stillLong_, hole);
    stillHoles_ = 0;

    // All three are sorted by min.z: merge them, then split the long ones off again.
    std::vector<Proxy> longAndArriving;
    longAndArriving.reserve(stillLong_.size() + arriving.size());
    std::merge(stillLong_.begin(), stillLong_.end(), arriving.begin(), arriving.end(),
               std::back_inserter(longAndArriving), kByMinZ);
    std::vector<Proxy> all;
    all.reserve(still_.size() + longAndArriving.size());
    std::merge(still_.begin(), still_.end(), longAndArriving.begin(), longAndArriving.end(),
               std::back_inserter(all), kByMinZ);

    std::vector<float> lengths;
    lengths.reserve(all.size());
    for (const Proxy& p : all)
        lengths.push_back(LengthZ(p.bounds));
    float limit = 0;
    if (!lengths.empty()) {
        auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
        std::nth_element(lengths.begin(), middle, lengths.end());
        limit = kLongFactor * *middle;
    }
    still_.clear();
    stillLong_.clear();
    stillReach_ = 0;
    for (const Proxy& p : all) {
        const float length = LengthZ(p.bounds);
        if (length > limit) {
            stillLong_.push_back(p);
        } else {
            still_.push_back(p);
            stillReach_ = std::max(stillReach_, length);
        }
    }
    ++stillVersion_;
    stillMinZ_.clear();
    stillBoxes_.clear();
    stillShapes_.clear();
    for (const Proxy& p : still_) {
        stillMinZ_.push_back(p.bounds.min.z);
        stillBoxes_.push_back({p.bounds, p.trigger});
        stillShapes_.push_back(p.collider->shape_);
    }
    stillLongShapes_.clear();
    for (const Proxy& p : stillLong_)
        stillLongShapes_.push_back(p.collider->shape_);
    PlaceAll(moving_, Table::Moving);
    PlaceAll(still_, Table::Still);
    PlaceAll(stillLong_, Table::StillLong);
}

// --- dispatch -----------------------------------------------------------------------------

void Physics::Dispatch(std::vector<Enter>& entered) {
    if (entered.empty()) return;
    dispatching_.push_back(&entered);
    for (Enter& e : entered) {
        if (e.first == nullptr || e.second == nullptr) continue;
        if (observer_) observer_(*e.first, *e.second);
        Notify(e, true);
        Notify(e, false);
    }
    dispatching_.pop_back();
}

void Physics::Notify(Enter& e, bool firstHears) {
    // Components added by a callback wait for the next pair; none are removed at once (Destroy of
    // a component is deferred), so the index stays valid. The other side's handlers may already
    // have taken this collider out (deactivated its object), which ends the pair.
    Collider* const* self = firstHears ? &e.first : &e.second;
    Collider* const* other = firstHears ? &e.second : &e.first;
    if (*self == nullptr || *other == nullptr) return;
    SceneObject& object = (*self)->gameObject();
    const size_t count = object.components().size();
    for (size_t i = 0; i < count; ++i) {
        if (*self == nullptr || *other == nullptr) return;
        object.components()[i]->OnTriggerEnter(**other);
    }
}

}  // namespace host
