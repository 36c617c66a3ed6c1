/*
 * Turns controller names into parsed controllers and steps the playing animators once a frame. A
 * name passes through PathOf to LoadFile, whose static table outlives any one engine, while
 * controllers_ keeps the outcome per engine. Add appends to playing_ and Remove only empties a
 * slot, so the index each animator stores stays right until the next Animation phase closes the
 * gaps.
 */
#include "host/render/animators.h"

#include "host/core/content_cache.h"
#include "host/core/log.h"
#include "host/render/animator.h"

namespace host {

Result<std::shared_ptr<const AnimationController>> Animators::LoadFile(
    const std::filesystem::path& file, const std::string& label) {
    // The controller read from each file's document, for as long as ContentCache hands out the
    // same document (the file's bytes are unchanged): every engine (each level run) then reads
    // the file but builds the controller only once.
    struct Built {
        std::shared_ptr<const nlohmann::json> doc;
        std::shared_ptr<const AnimationController> controller;
    };
    static std::unordered_map<std::string, Built> built;
    std::vector<LoadError> errors;
    const auto doc = ContentCache::Current().Load(file, label, errors);
    if (doc == nullptr)
        return Failure{errors.empty() ? label + ": cannot be read" : errors[0].ToString()};
    Built& entry = built[file.string()];
    // Comparing pointers is enough: the entry keeps the old document alive, so a newly read one
    // cannot have the same address.
    if (entry.doc == doc && entry.controller != nullptr) return entry.controller;
    auto parsed = AnimationController::Parse(*doc, label);
    if (!parsed.ok()) {
        entry = Built{};
        return parsed;
    }
    entry = Built{doc, parsed.value()};
    return parsed;
}

std::string Animators::PathOf(const std::string& name) {
    // Refusing a leading dot, and below any slash, keeps the path inside the folder: "../a" gives
    // "", while "run.v2" gives "animations/run.v2.json".
    if (name.empty() || name.front() == '.') return "";
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!plain) return "";
    }
    return "animations/" + name + ".json";
}

std::shared_ptr<const AnimationController> Animators::Controller(const std::string& name,
                                                                 std::string& error) {
    auto it = controllers_.find(name);
    if (it == controllers_.end()) {
        Entry entry;
        const std::string path = PathOf(name);
        if (path.empty()) {
            entry.error = "controller \"" + name +
                          "\": a controller name is a file name in animations/ (letters, digits, "
                          "_ - .)";
        } else if (auto r = LoadFile(engine_.contentFolder() / path, path); r.ok()) {
            entry.controller = std::move(r).value();
        } else {
            // A failure is stored like a success, so later requests for the name return the same
            // error without reading the file again.
            entry.error = r.error();
        }
        it = controllers_.emplace(name, std::move(entry)).first;
    }
    error = it->second.error;
    return it->second.controller;
}

void Animators::ErrorOnce(const std::string& text) {
    if (logged_.insert(text).second) Log::Error(text);
}

void Animators::Add(Animator& animator) {
    if (animator.playIndex_ >= 0) return;
    animator.playIndex_ = static_cast<int>(playing_.size());
    playing_.emplace_back(&animator);
}

void Animators::Remove(Animator& animator) {
    const int i = animator.playIndex_;
    if (i < 0 || i >= static_cast<int>(playing_.size())) return;
    // Erasing the slot would shift the later animators away from their playIndex_, and would
    // disturb the loop in OnPhase if a Step led here.
    playing_[static_cast<size_t>(i)] = Ref<Animator>();
    animator.playIndex_ = -1;
    ++holes_;
}

int Animators::playingCount() const {
    return static_cast<int>(playing_.size()) - holes_;
}

void Animators::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    if (holes_ > 0) {
        // Closes the gaps in order, so the animators keep stepping in the order they started.
        size_t kept = 0;
        // Packs in place, since kept never passes the slot being read: [A, empty, C] becomes [A,
        // C] and C's playIndex_ goes from 2 to 1.
        for (Ref<Animator>& r : playing_) {
            Animator* a = r.get();
            if (a == nullptr) continue;
            a->playIndex_ = static_cast<int>(kept);
            playing_[kept++] = a;
        }
        playing_.resize(kept);
        holes_ = 0;
    }
    const float dt = static_cast<float>(engine_.clock().deltaTime());
    for (const Ref<Animator>& r : playing_) {
        // A slot can be emptied during this same loop, so each is checked just before its step.
        if (Animator* a = r.get()) a->Step(dt);
    }
}

}  // namespace host
