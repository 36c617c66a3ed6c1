/*
 * Translates raw mouse and finger state into static events, so listeners need no TouchManager
 * pointer to subscribe. Update runs the mouse path first and then the finger path; neither
 * excludes the other, so both can raise events in one frame. Instance keeps its search result in a
 * static reference, shared by all callers.
 */
#include "game/player/touch_manager.h"

#include "host/core/engine.h"
#include "host/core/scene.h"
#include "host/platform/platform.h"

TouchManager::TouchEvent TouchManager::OnTouchDown;
TouchManager::TouchEvent TouchManager::OnTouchUp;
TouchManager::TouchEvent TouchManager::OnTouchDrag;
TouchManager::TouchEvent TouchManager::OnTouchStationary;
TouchManager::TouchEvent TouchManager::OnTouch;
std::optional<bool> TouchManager::MousePath;
host::Ref<TouchManager> TouchManager::instance;

namespace {

constexpr int kLeftButton = 0;

util::Vec3 ScreenPoint(util::Vec2 p) {
    return {p.x, p.y, 0};
}

}  // namespace

TouchManager* TouchManager::Instance() {
    if (TouchManager* cached = instance.get()) return cached;
    // Without a running engine there is no scene to search, so the answer is nullptr and nothing
    // is cached.
    if (!host::Engine::HasCurrent()) return nullptr;
    TouchManager* found = host::Engine::Current().scene().FindObjectOfType<TouchManager>();
    // A failed search stores nullptr, so the next call searches again.
    instance = found;
    return found;
}

bool TouchManager::MousePathEnabled() {
    // A forced value wins, even when it is false; only an unset one asks the platform.
    if (MousePath.has_value()) return *MousePath;
    return host::Platform::Current().Kind() == host::PlatformKind::Desktop;
}

void TouchManager::Update() {
    const host::Input& input = host::Input::Current();
    if (MousePathEnabled()) ReadMouse(input);
    if (input.touchCount() > 0) ReadFinger(input.GetTouch());
}

void TouchManager::ReadMouse(const host::Input& input) {
    const util::Vec3 p = ScreenPoint(input.mousePosition());
    if (input.GetMouseButtonDown(kLeftButton)) {
        OnTouchDown.Invoke(p);
    } else if (input.GetMouseButton(kLeftButton)) {
        OnTouchDrag.Invoke(p);
    } else if (input.GetMouseButtonUp(kLeftButton)) {
        OnTouchUp.Invoke(p);
    }
    // Kept apart from the chain above, so the frame of pressing raises OnTouchDown and then
    // OnTouch.
    if (input.GetMouseButton(kLeftButton)) OnTouch.Invoke(p);
}

void TouchManager::ReadFinger(const host::Touch& touch) {
    const util::Vec3 p = ScreenPoint(touch.position);
    switch (touch.phase) {
        case host::TouchPhase::Began:
            OnTouchDown.Invoke(p);
            break;
        case host::TouchPhase::Ended:
        case host::TouchPhase::Canceled:
            OnTouchUp.Invoke(p);
            break;
        case host::TouchPhase::Moved:
            OnTouchDrag.Invoke(p);
            break;
        case host::TouchPhase::Stationary:
            OnTouchStationary.Invoke(p);
            break;
    }
    if (touch.phase != host::TouchPhase::Ended) OnTouch.Invoke(p);
}
