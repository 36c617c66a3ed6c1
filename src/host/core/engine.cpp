/*
 * Drives the frame and swaps content in and out of two scenes: the running one and a store of
 * prefab templates. Scene and prefab files are first built in a temporary staging scene and
 * adopted once they have loaded without failure, so a bad file leaves the running scene as it was.
 * A scene requested during a frame is loaded as that frame's last step, after the callbacks and
 * deferred destruction are done.
 */
#include "host/core/engine.h"

#include <atomic>
#include <cassert>

#include "host/core/content_cache.h"
#include "host/core/scene_loader.h"
#include "host/core/trace.h"

namespace host {
namespace {

// Head of a chain linked through previous_: the constructor puts its engine in front and the
// destructor restores the one before. Nested engines must therefore be destroyed in reverse order
// of creation.
Engine* gCurrent = nullptr;

// Engines may be made on several threads (each runs on its own).
uint64_t NextEngineId() {
    // Counting starts at 1 because a fresh LastService holds engine 0, which must match no engine.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

// The check is on the normalised text of the path: "a/../b.json" becomes "b.json" and passes,
// while "a/../../b.json" becomes "../b.json" and is refused.
bool StaysInsideContent(const std::string& path) {
    const std::filesystem::path p(path);
    if (path.empty() || p.has_root_path()) return false;
    const std::filesystem::path normal = p.lexically_normal();
    return !normal.empty() && *normal.begin() != "..";
}

// With all parts set this gives "file: object [field]: message"; empty object and field parts
// vanish with their punctuation.
std::string LoadError::ToString() const {
    std::string s = file;
    if (!objectPath.empty()) s += ": " + objectPath;
    if (!field.empty()) s += " [" + field + "]";
    return s + ": " + message;
}

Engine::Engine() : id_(NextEngineId()), previous_(gCurrent) {
    templates_ = std::make_unique<Scene>(*this, false);
    templates_->SetName("templates");
    scene_ = std::make_unique<Scene>(*this, true);
    scene_->SetName("Empty");
    gCurrent = this;
    // Trace lines carry the game time and frame of the running engine.
    Trace::Current().SetClock(
        [this] { return std::make_pair(clock_.time(), clock_.frameCount()); });
}

// Scheduled work and both scenes go first, while the services and gCurrent are still in place, so
// objects being destroyed can still reach them.
Engine::~Engine() {
    routines_.Clear();
    invokes_.Clear();
    scene_.reset();
    templates_.reset();
    // Lookups while the services go away find them in the index, not in a thread's last answer.
    id_ = NextEngineId();
    services_.clear();
    gCurrent = previous_;
    if (gCurrent == nullptr) {
        Trace::Current().SetClock({});
    } else {
        Engine* outer = gCurrent;
        // The clock set by the constructor captured this engine, so it has to be replaced before
        // the engine is gone.
        Trace::Current().SetClock(
            [outer] { return std::make_pair(outer->clock_.time(), outer->clock_.frameCount()); });
    }
}

Engine& Engine::Current() {
    assert(gCurrent != nullptr && "no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() {
    return gCurrent != nullptr;
}

void Engine::RunPhase(FramePhase phase) {
    // A service made during a phase joins from the next one.
    const size_t n = services_.size();
    // Indexed rather than iterated, because OnPhase may create a service and make the vector
    // reallocate.
    for (size_t i = 0; i < n; ++i)
        services_[i]->OnPhase(phase);
}

void Engine::Frame(double realDelta) {
    inFrame_ = true;
    clock_.BeginFrame(realDelta);
    RunPhase(FramePhase::PlatformCallbacks);
    RunPhase(FramePhase::FrameStart);
    scene_->RunPendingStarts();
    // Runs as many times as the clock grants steps, possibly not at all in a frame; each step
    // finishes its physics before the next FixedUpdate.
    while (clock_.NextFixedStep()) {
        scene_->Dispatch(DispatchList::FixedUpdate);
        RunPhase(FramePhase::PhysicsStep);
    }
    clock_.EndFixedSteps();
    scene_->Dispatch(DispatchList::Update);
    routines_.ResumeDue();
    invokes_.RunDue();
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);
    scene_->Dispatch(DispatchList::LateUpdate);
    RunPhase(FramePhase::Render);
    routines_.ResumeEndOfFrame();
    scene_->FlushDestroyed(clock_.time());
    templates_->FlushDestroyed(clock_.time());
    DoRequestedLoad();
    inFrame_ = false;
}

void Engine::DoRequestedLoad() {
    if (!requestedScene_) return;
    const std::string name = *requestedScene_;
    // Cleared before loading, so a request made during the load is kept for the end of a later
    // frame.
    requestedScene_.reset();
    LoadScene(name);
}

std::vector<LoadError> Engine::LoadScene(const std::string& name) {
    const std::string label = "scenes/" + name + ".json";
    std::vector<LoadError> errors;
    Scene staging(*this, false);
    if (const auto doc = ContentCache::Current().Load(contentFolder_ / label, label, errors)) {
        SceneLoader loader(*this, staging, label);
        loader.LoadScene(*doc);
        errors = loader.errors();
    }
    // Up to here just the staging scene was touched, so returning now leaves the running scene and
    // its name unchanged.
    if (!errors.empty()) {
        for (const LoadError& e : errors)
            Log::Error(e.ToString());
        return errors;
    }
    RunPhase(FramePhase::SceneUnloading);
    scene_->Unload(false);
    scene_->SetName(name);
    scene_->AdoptAll(staging);
    Log::Info("Scene loaded: " + name);
    Trace::Current().Emit("scene", {{"name", name}});
    return {};
}

// Nothing here can fail, so no staging is needed. A pending scene request is not cancelled and
// still takes effect at the end of its frame.
void Engine::LoadEmptyScene(const std::string& name) {
    RunPhase(FramePhase::SceneUnloading);
    scene_->Unload(false);
    scene_->SetName(name);
    Trace::Current().Emit("scene", {{"name", name}});
}

SceneObject* Engine::LoadPrefab(const std::string& path, std::vector<LoadError>& errors) {
    if (!StaysInsideContent(path)) {
        errors.push_back(
            {path, "", "",
             "a prefab path must be relative to the content folder and stay inside it"});
        return nullptr;
    }
    if (auto it = prefabs_.find(path); it != prefabs_.end()) {
        // An entry has three states: a live template is returned, an unset one means its load is
        // still under way, and one whose template has since been destroyed falls through to be
        // loaded again.
        if (SceneObject* o = it->second.get()) return o;
        if (it->second.unset()) {
            errors.push_back({path, "", "", "prefab refers to itself"});
            return nullptr;
        }
    }
    // An unset entry marks a prefab being loaded, which catches a prefab that refers to itself.
    prefabs_[path] = Ref<SceneObject>();
    const auto doc = ContentCache::Current().Load(contentFolder_ / path, path, errors);
    if (doc == nullptr) {
        // Each failure must remove the marker, or the next attempt would be reported as a prefab
        // that refers to itself.
        prefabs_.erase(path);
        return nullptr;
    }
    Scene staging(*this, false);
    SceneLoader loader(*this, staging, path);
    SceneObject* root = loader.LoadPrefab(*doc);
    if (root == nullptr) {
        errors.insert(errors.end(), loader.errors().begin(), loader.errors().end());
        prefabs_.erase(path);
        return nullptr;
    }
    // The template has to move out of staging before that scene ends with this function; the entry
    // then changes from marker to live reference.
    templates_->AdoptAll(staging);
    prefabs_[path] = root;
    return root;
}

std::string Engine::PrefabPathOf(const SceneObject& root) const {
    // Compares object identity, so a copy made from a template gets an empty path.
    for (const auto& [path, ref] : prefabs_) {
        if (ref.get() == &root) return path;
    }
    return {};
}

void Engine::Quit() {
    scene_->CallApplicationQuit();
    RunPhase(FramePhase::Quit);
}

}  // namespace host
