// Pointer queries against the UI model: which elements are under a screen point, and clicking a
// button the way a pointer would (for scripts and the bot).
#pragma once

#include <vector>

#include "util/math.h"

namespace host {

class SceneObject;

// The UI elements under a screen point (pixels from the bottom-left), top-most first. An element
// counts when it is active, has a RectTransform under an enabled Canvas, carries an enabled
// raycast-target image or text or an enabled button, contains the point in its screen rectangle
// (and in what the RectMasks above it leave visible), and no enabled CanvasGroup on it or above it
// has blocksRaycasts off. Canvases with a higher sortingOrder are on top; within a canvas, later in
// hierarchy order is on top.
std::vector<SceneObject*> UIHitTest(util::Vec2 screenPosition);

// Whether any element is under the point.
bool IsOverUI(util::Vec2 screenPosition);

// Clicks the object's button: runs its onClick when it is interactable. False (and a log line)
// when the object has no button or it is not interactable.
bool ClickButton(SceneObject& object);

}  // namespace host
