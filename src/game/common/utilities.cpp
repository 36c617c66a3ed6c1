/*
 * Works out an element's scaled rectangle from its size, world scale, world position and pivot.
 */
#include "game/common/utilities.h"

#include "host/ui/rect_transform.h"

util::Rect Utilities::RectToScreenSpace(const host::RectTransform& element) {
    const util::Vec2 size = element.size();
    const util::Vec3 scale = element.worldScale();
    const util::Vec3 position = element.worldPosition();
    const float width = size.x * scale.x;
    const float height = size.y * scale.y;
    // A scaled height of 100 at y 300 with pivot y 0.25 gives 300 - 75 = 225.
    return {position.x - width * element.pivot.x, position.y - height * (1 - element.pivot.y),
            width, height};
}
