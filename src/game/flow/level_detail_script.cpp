/*
 * Prepares a level in two steps: Awake places the end section at the finish line, and Start may
 * deal pictures to the posts. SetRandomContent can also be called by name, and each call begins a
 * new cycle with nothing marked as used.
 */
#include "game/flow/level_detail_script.h"

#include <algorithm>

#include "game/track/post_item.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "util/random.h"

namespace {

// Compares pointers, so the same texture listed twice counts as one picture.
bool WasUsed(const std::vector<std::shared_ptr<host::Texture>>& used,
             const std::shared_ptr<host::Texture>& picture) {
    return std::find(used.begin(), used.end(), picture) != used.end();
}

}  // namespace

void LevelDetailScript::Awake() {
    host::Node* finish = _FinishLine.get();
    if (finish == nullptr) {
        host::Log::Error("Set Finish Line so, EndSystem can be used");
        return;
    }
    host::SceneObject* endSystem = _EndSystem.get();
    // A missing end section is accepted silently, unlike a missing finish line.
    if (endSystem == nullptr) return;
    host::SceneObject* copy = gameObject().scene().Instantiate(*endSystem, &transform());
    if (copy == nullptr) return;
    const util::Vec3 at = finish->position();
    copy->node().SetPosition({at.x, 0, at.z});
}

void LevelDetailScript::Start() {
    if (_RandomizeContent) SetRandomContent();
}

void LevelDetailScript::SetRandomContent() {
    randomContentUsed.clear();
    if (_Contents.empty()) return;
    util::Random& rng = util::Random::Global();
    for (PostItem* post : gameObject().GetComponentsInChildren<PostItem>(true)) {
        // Drawing among the pictures not used yet gives the same odds as drawing again on a
        // repeat, and cannot spin forever when the list holds the same picture twice.
        std::vector<size_t> open;
        for (size_t i = 0; i < _Contents.size(); ++i) {
            if (!WasUsed(randomContentUsed, _Contents[i])) open.push_back(i);
        }
        // Reached when the list holds duplicates: with A, A, B, the used list has only A and B
        // after two posts, never matches the size 3, and no picture is left open.
        if (open.empty()) {
            randomContentUsed.clear();
            for (size_t i = 0; i < _Contents.size(); ++i)
                open.push_back(i);
        }
        const auto pick = open[static_cast<size_t>(rng.Range(0, static_cast<int>(open.size())))];
        // Refers into _Contents, so emptying the used list below leaves it valid.
        const std::shared_ptr<host::Texture>& picture = _Contents[pick];
        randomContentUsed.push_back(picture);
        // With distinct pictures the cycle ends here, which leaves PicturesUsed empty right after
        // the last one is dealt.
        if (randomContentUsed.size() == _Contents.size()) randomContentUsed.clear();
        post->_PostContent = picture;
    }
}

void LevelDetailScript::Describe(host::TypeBuilder<LevelDetailScript>& t) {
    t.Field("_RandomizeContent", &LevelDetailScript::_RandomizeContent);
    t.Field("_Contents", &LevelDetailScript::_Contents);
    t.Field("randomContentUsed", &LevelDetailScript::randomContentUsed);
    t.Field("_Name", &LevelDetailScript::_Name);
    t.Field("_EndSystem", &LevelDetailScript::_EndSystem);
    t.Field("_FinishLine", &LevelDetailScript::_FinishLine);
    t.Operation("SetRandomContent", &LevelDetailScript::SetRandomContent);
}
