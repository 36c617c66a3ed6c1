// The engine: owns the clock, the running scene, the template store, the routine and Invoke
// schedulers and the services, and runs one frame in this order:
//   1. time advances, then the PlatformCallbacks and FrameStart phases
//   2. Start of newly active components
//   3. physics steps: FixedUpdate, then trigger detection and dispatch
//   4. Update                   5. routines whose wait is over, then operations scheduled by name
//   6. tweens advance, then animators step   7. LateUpdate
//   8. rendering (backend)      9. routines waiting for the end of the frame
//   10. deferred destruction, then a requested scene load.
// Game code reaches the running engine through Engine::Current(), and every service through its
// own X::Current() (docs/architecture.md, "Reaching a service"): an engine service of the running
// engine (Input::Current(), Pools::Current(), ...) is this engine's Service<X>() behind it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "host/core/invoke_scheduler.h"
#include "host/core/log.h"
#include "host/core/routine_scheduler.h"
#include "host/core/scene.h"
#include "host/core/time.h"

namespace host {

// The points of the frame at which services do their work: a service that needs work at one of
// them overrides OnPhase, and the frame loop names no service.
enum class FramePhase {
    PlatformCallbacks,  // after time advanced: platform SDK callbacks delivered on the main loop
    FrameStart,         // then: input, clicks, file write outcomes
    PhysicsStep,        // after each FixedUpdate: trigger detection
    Tweens,             // step 6
    Animation,          // step 6, after the tweens: animators step (a clip wins over a tween)
    Render,             // step 8
    SceneUnloading,     // before the scene's objects are destroyed by a scene load
    Quit,               // after OnApplicationQuit
};

class EngineService {
  public:
    virtual ~EngineService() = default;
    virtual void OnPhase(FramePhase /*phase*/) {}
};

struct LoadError {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;
    std::string ToString() const;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine made last and not yet destroyed.
    static Engine& Current();
    static bool HasCurrent();

    Clock& clock() { return clock_; }
    Scene& scene() { return *scene_; }
    Scene& templates() { return *templates_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }

    // The table behind the engine services' X::Current(). A service of this engine, made on first
    // use (S must take Engine& in its constructor); FindService answers nullptr for one nobody made
    // yet. Used directly only where a particular engine must be reached that may not be the running
    // one: a component registering with its own scene's engine, a service made by another in the
    // same engine, a backend setting up the engine it made before it runs. Everywhere else,
    // X::Current(); FindService also where the service must not be made by asking (a component
    // that goes away tells a service only if there is one).
    template <class S>
    S& Service() {
        // This thread's last answer for S, while it is for this engine: nearly every call comes
        // from the one running engine, and the index compares type names.
        thread_local LastService last;
        if (last.engine == id_) return static_cast<S&>(*last.service);
        S& found = FindOrMakeService<S>();
        last = {id_, &found};
        return found;
    }
    template <class S>
    S* FindService() {
        auto it = serviceIndex_.find(typeid(S));
        return it == serviceIndex_.end() ? nullptr : static_cast<S*>(services_[it->second].get());
    }

    // The content folder that scene names and prefab paths are relative to.
    void SetContentFolder(std::filesystem::path folder) { contentFolder_ = std::move(folder); }
    const std::filesystem::path& contentFolder() const { return contentFolder_; }

    // Loads content/scenes/NAME.json now, replacing every object that is not persistent. On any
    // error nothing changes and the errors are returned (and logged).
    std::vector<LoadError> LoadScene(const std::string& name);
    // Replaces the running scene with an empty one of that name.
    void LoadEmptyScene(const std::string& name);
    // Loads (or reloads) a scene at the end of this frame.
    void RequestSceneLoad(const std::string& name) { requestedScene_ = name; }
    void ReloadCurrentScene() { requestedScene_ = scene_->name(); }
    // The template root of a prefab file (loaded once and kept), or nullptr with errors.
    SceneObject* LoadPrefab(const std::string& path, std::vector<LoadError>& errors);
    // The path a loaded prefab template root came from, or empty for any other object.
    std::string PrefabPathOf(const SceneObject& root) const;

    // True while the authoring mode runs the authoring steps of a file (host::AuthorFile, in
    // host/io/authoring.h): the game is not running then, and authoring tools may act.
    bool authoring() const { return authoring_; }
    void SetAuthoring(bool authoring) { authoring_ = authoring; }

    // One frame of the given real duration.
    void Frame(double realDelta);
    // True while Frame runs (false between frames, where tests and tools act).
    bool inFrame() const { return inFrame_; }
    // OnApplicationQuit for every active component, then the Quit phase.
    void Quit();

  private:
    struct LastService {
        uint64_t engine = 0;
        EngineService* service = nullptr;
    };

    template <class S>
    S& FindOrMakeService() {
        const std::type_index key = typeid(S);
        if (auto it = serviceIndex_.find(key); it != serviceIndex_.end()) {
            return static_cast<S&>(*services_[it->second]);
        }
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        serviceIndex_[key] = services_.size();
        services_.push_back(std::move(owned));
        return ref;
    }
    void RunPhase(FramePhase phase);
    void DoRequestedLoad();

    // Never given to two engines, nor to this one again once it starts to go away.
    uint64_t id_;
    Engine* previous_ = nullptr;
    Clock clock_;
    RoutineScheduler routines_{clock_};
    InvokeScheduler invokes_{clock_};
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<EngineService>> services_;
    std::map<std::type_index, size_t> serviceIndex_;
    std::map<std::string, Ref<SceneObject>> prefabs_;
    std::filesystem::path contentFolder_ = "content";
    std::optional<std::string> requestedScene_;
    bool inFrame_ = false;
    bool authoring_ = false;
};

// Content paths are relative to the content folder and stay inside it: an absolute path or one
// that climbs out through ".." is refused, so content can never make the game read other files.
bool StaysInsideContent(const std::string& path);

// Shorthands for game code.
inline SceneObject* Instantiate(const SceneObject& original, Node* parent = nullptr) {
    return Engine::Current().scene().Instantiate(original, parent);
}
inline void Destroy(SceneObject& object, float delay = 0) {
    object.scene().Destroy(object, delay);
}

}  // namespace host
