// Turns the pointer into button clicks: a press and a release over the same interactable button
// (the first finger, or the left mouse button) click it, as a player's tap does. The press goes to
// the top-most UI element under the pointer and from there to the nearest button at or above it.
// Runs at the start of each frame, after the input of that frame is in; made by the first button.
#pragma once

#include "host/core/engine.h"
#include "host/core/object.h"

namespace host {

class UIButton;

class PointerClicks : public EngineService {
  public:
    explicit PointerClicks(Engine& engine);

    // The clicks of the running engine (made on first use).
    static PointerClicks& Current() { return Engine::Current().Service<PointerClicks>(); }
    void OnPhase(FramePhase phase) override;

    // The button a press went down on and that a release over it would click.
    UIButton* pressed() const { return pressed_.get(); }
    // Forgets the press, so its release clicks nothing: a press that turned into a drag (a list
    // being scrolled) is not a tap.
    void CancelPress() { pressed_.reset(); }

  private:
    void Press(util::Vec2 at);
    void Release(util::Vec2 at);

    Ref<UIButton> pressed_;
};

}  // namespace host
