// Object pools named by text. Spawn hands out an inactive instance of a template kept by the named
// pool, or copies the template when the pool has none free; Despawn deactivates an instance and
// keeps it for the next Spawn of the same template from the same pool.
//
// Pools belong to the running scene: their instances are ordinary scene objects, and the pools
// forget everything when a scene load begins (FramePhase::SceneUnloading), since the load destroys
// the instances anyway. An instance destroyed by other means simply drops out of its pool.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/engine.h"
#include "host/core/object.h"
#include "util/math.h"

namespace host {

class Node;
class SceneObject;

class Pools : public EngineService {
  public:
    explicit Pools(Engine& engine);

    // The pools of the running engine (made on first use).
    static Pools& Current() { return Engine::Current().Service<Pools>(); }

    void OnPhase(FramePhase phase) override;

    // An active instance of `templ` under `parent` (a root when nullptr). A reused instance gets
    // the template's local pose (or the given world pose) and is activated again, so its
    // components see OnEnable once more. Returns nullptr only if the copy could not be made.
    SceneObject* Spawn(std::string_view pool, const SceneObject& templ, Node* parent = nullptr);
    SceneObject* Spawn(std::string_view pool, const SceneObject& templ, util::Vec3 position,
                       util::Quat rotation, Node* parent = nullptr);

    // Deactivates the instance and keeps it for reuse. The instance is moved under the pool's
    // holder object (one inactive root object per pool, named "Pool: <name>"). An object that the
    // named pool did not spawn gets a warning and is only deactivated.
    void Despawn(std::string_view pool, SceneObject& instance);
    // The same, finding the pool that spawned the instance.
    void Despawn(SceneObject& instance);

    // True while the instance is out of one of the pools (spawned and not despawned since).
    bool IsSpawned(const SceneObject& instance) const;
    // Instances a pool keeps (spawned ones and free ones), for tests and tools.
    int InstanceCount(std::string_view pool) const;
    // Drops every pool (the instances themselves are not touched).
    void Clear();

  private:
    struct Instance {
        Ref<SceneObject> object;
        Ref<SceneObject> templ;
        bool spawned = false;
    };
    struct Pool {
        Ref<SceneObject> holder;
        std::vector<Instance> instances;
    };

    SceneObject* Take(std::string_view pool, const SceneObject& templ, Node* parent);
    Instance* FindInstance(Pool& pool, const SceneObject& object);
    const Instance* FindAnywhere(const SceneObject& object, std::string* poolName) const;
    Node& HolderOf(const std::string& name, Pool& pool);
    static void Prune(Pool& pool);

    Engine& engine_;
    std::map<std::string, Pool, std::less<>> pools_;
};

}  // namespace host
