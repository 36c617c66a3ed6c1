#include "host/ui/pointer_clicks.h"

#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/platform/input.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_hit_test.h"

namespace host {
namespace {

// The button at or above the top-most element under the point, or nullptr.
UIButton* ButtonAt(util::Vec2 at) {
    const std::vector<SceneObject*> hits = UIHitTest(at);
    if (hits.empty()) return nullptr;
    for (Node* n = &hits.front()->node(); n != nullptr; n = n->parent()) {
        if (UIButton* b = n->object().GetComponent<UIButton>()) return b;
    }
    return nullptr;
}

}  // namespace

PointerClicks::PointerClicks(Engine& owner) {
    // Made first in the engine that makes this one (not always the running one), so that each
    // frame's input is in before the clicks are worked out.
    owner.Service<Input>();
}

void PointerClicks::OnPhase(FramePhase phase) {
    if (phase != FramePhase::FrameStart) return;
    const Input& input = Input::Current();
    if (input.touchCount() > 0) {
        const Touch t = input.GetTouch();
        if (t.phase == TouchPhase::Began) Press(t.position);
        if (t.phase == TouchPhase::Ended) Release(t.position);
        if (t.phase == TouchPhase::Canceled) pressed_.reset();
        return;
    }
    if (input.GetMouseButtonDown(0)) Press(input.mousePosition());
    if (input.GetMouseButtonUp(0)) Release(input.mousePosition());
}

void PointerClicks::Press(util::Vec2 at) {
    pressed_ = ButtonAt(at);
}

void PointerClicks::Release(util::Vec2 at) {
    UIButton* down = pressed_.get();
    pressed_.reset();
    if (down == nullptr || ButtonAt(at) != down) return;
    down->Click();
}

}  // namespace host
