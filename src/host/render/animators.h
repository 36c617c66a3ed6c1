// The animation service: loads each animation controller once per engine and steps every
// playing Animator at FramePhase::Animation, right after the tweens and before LateUpdate, by the
// frame's game time (scaled delta time). Stepping in the order the animators started playing
// makes every run, headless or in a window, animate the same frames alike.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/core/engine.h"
#include "host/core/object.h"
#include "host/core/result.h"
#include "host/render/animation_controller.h"

namespace host {

class Animator;

class Animators : public EngineService {
  public:
    explicit Animators(Engine& engine) : engine_(engine) {}

    // The animators of the running engine (made on first use).
    static Animators& Current() { return Engine::Current().Service<Animators>(); }

    // Reads and checks one controller file; the error names `label`.
    static Result<std::shared_ptr<const AnimationController>> LoadFile(
        const std::filesystem::path& file, const std::string& label);
    // The content path of a controller name ("animations/<name>.json"), or "" for a name that is
    // not a plain file name (a controller never reads outside its folder).
    static std::string PathOf(const std::string& name);

    // The controller of that name, loaded on first request and kept; nullptr for one that cannot
    // be loaded, with the reason in `error` (the caller logs it).
    std::shared_ptr<const AnimationController> Controller(const std::string& name,
                                                          std::string& error);

    // Logs an error once for the life of the engine (a pooled object restarting its animator
    // would otherwise repeat it).
    void ErrorOnce(const std::string& text);

    // Animators join while they play (active, enabled, with a controller).
    void Add(Animator& animator);
    void Remove(Animator& animator);
    int playingCount() const;

    void OnPhase(FramePhase phase) override;

  private:
    Engine& engine_;
    struct Entry {
        std::shared_ptr<const AnimationController> controller;
        std::string error;
    };
    std::unordered_map<std::string, Entry> controllers_;
    std::set<std::string> logged_;
    std::vector<Ref<Animator>> playing_;
    int holes_ = 0;
};

}  // namespace host
