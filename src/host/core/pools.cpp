/*
 * Hands out copies of template objects and takes them back for reuse. Both Spawn overloads go
 * through Take, which looks in the named pool for an idle copy of the same template and
 * instantiates one only when it finds none. Despawn deactivates a copy and parks it under the
 * pool's inactive holder, where a later Take can pick it up. The SceneUnloading phase drops the
 * pools and their bookkeeping.
 */
#include "host/core/pools.h"

#include <algorithm>

#include "host/core/log.h"
#include "host/core/node.h"
#include "host/core/scene_object.h"

namespace host {

Pools::Pools(Engine& engine) : engine_(engine) {}

void Pools::OnPhase(FramePhase phase) {
    if (phase == FramePhase::SceneUnloading) Clear();
}

void Pools::Clear() {
    pools_.clear();
}

SceneObject* Pools::Spawn(std::string_view pool, const SceneObject& templ, Node* parent) {
    return Take(pool, templ, parent);
}

SceneObject* Pools::Spawn(std::string_view pool, const SceneObject& templ, util::Vec3 position,
                          util::Quat rotation, Node* parent) {
    SceneObject* object = Take(pool, templ, parent);
    if (object == nullptr) return nullptr;
    // These are world-space values, so they replace the local position and rotation Take copied
    // from the template, while the template's local scale stays.
    object->node().SetPosition(position);
    object->node().SetRotation(rotation);
    return object;
}

SceneObject* Pools::Take(std::string_view poolName, const SceneObject& templ, Node* parent) {
    auto it = pools_.find(poolName);
    if (it == pools_.end()) it = pools_.emplace(std::string(poolName), Pool{}).first;
    Pool& pool = it->second;
    // Entries whose object was destroyed go first, so the loop below can dereference each one it
    // looks at.
    Prune(pool);
    const Ref<SceneObject> wanted(const_cast<SceneObject*>(&templ));
    for (Instance& entry : pool.instances) {
        // The template passed in is alive, so an entry whose own template has been destroyed never
        // compares equal and is not reused.
        if (entry.spawned || !(entry.templ == wanted)) continue;
        SceneObject& object = *entry.object;
        // Reactivated by hand, or on its way out: not free.
        if (object.activeSelf() || object.destroyRequested()) continue;
        // Marked before the reparenting and activation below, so a nested Spawn from a callback
        // cannot be given the same copy.
        entry.spawned = true;
        // The world pose need not be kept, as the template's local pose is written right after.
        object.node().SetParent(parent, false);
        object.node().SetLocalPosition(templ.node().localPosition());
        object.node().SetLocalRotation(templ.node().localRotation());
        object.node().SetLocalScale(templ.node().localScale());
        object.SetActive(true);
        return &object;
    }
    SceneObject* copy = engine_.scene().Instantiate(templ, parent);
    if (copy == nullptr) return nullptr;
    // A template kept inactive still hands out active instances.
    copy->SetActive(true);
    pool.instances.push_back({copy, wanted, true});
    return copy;
}

void Pools::Despawn(std::string_view poolName, SceneObject& instance) {
    auto it = pools_.find(poolName);
    Instance* entry = it == pools_.end() ? nullptr : FindInstance(it->second, instance);
    if (entry == nullptr) {
        Log::Warning("Despawn: '" + instance.name() + "' was not spawned by pool '" +
                     std::string(poolName) + "'; it is only deactivated");
        instance.SetActive(false);
        return;
    }
    entry->spawned = false;
    instance.SetActive(false);
    // Deactivation callbacks may have destroyed it or handed it out again.
    if (instance.destroyRequested() || entry->spawned) return;
    instance.node().SetParent(&HolderOf(it->first, it->second), false);
}

void Pools::Despawn(SceneObject& instance) {
    std::string name;
    // Finds the owning pool by the object itself and copies its name out, for callers that don't
    // know which pool it came from.
    if (FindAnywhere(instance, &name) == nullptr) {
        Log::Warning("Despawn: '" + instance.name() +
                     "' was not spawned by any pool; it is only deactivated");
        instance.SetActive(false);
        return;
    }
    Despawn(name, instance);
}

bool Pools::IsSpawned(const SceneObject& instance) const {
    const Instance* entry = FindAnywhere(instance, nullptr);
    return entry != nullptr && entry->spawned;
}

int Pools::InstanceCount(std::string_view poolName) const {
    auto it = pools_.find(poolName);
    if (it == pools_.end()) return 0;
    const auto& list = it->second.instances;
    // Counts spawned and idle copies alike. Destroyed ones are filtered here because they stay in
    // the list until the next Take from this pool prunes them.
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const Instance& i) { return bool(i.object); }));
}

Pools::Instance* Pools::FindInstance(Pool& pool, const SceneObject& object) {
    for (Instance& entry : pool.instances) {
        if (entry.object.get() == &object) return &entry;
    }
    return nullptr;
}

const Pools::Instance* Pools::FindAnywhere(const SceneObject& object, std::string* poolName) const {
    for (const auto& [name, pool] : pools_) {
        for (const Instance& entry : pool.instances) {
            if (entry.object.get() != &object) continue;
            if (poolName != nullptr) *poolName = name;
            return &entry;
        }
    }
    return nullptr;
}

Node& Pools::HolderOf(const std::string& name, Pool& pool) {
    // The holder is made on first need and again if it was destroyed in the meantime. A pool named
    // Sparks gets an object called "Pool: Sparks".
    if (SceneObject* holder = pool.holder.get()) return holder->node();
    SceneObject* holder = engine_.scene().CreateObject("Pool: " + name);
    holder->SetActive(false);
    pool.holder = holder;
    return holder->node();
}

void Pools::Prune(Pool& pool) {
    std::erase_if(pool.instances, [](const Instance& i) { return !i.object; });
}

}  // namespace host
