/*
 * Finds the main camera and converts points between the world and screen pixels. Both conversions
 * pass through the camera's own axes and scale by HalfExtent; in perspective one divides by the
 * depth and the other multiplies by it. The screen size is read from Input on each call.
 */
#include "host/render/camera.h"

#include <cmath>

#include "host/core/engine.h"
#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/platform/input.h"

namespace host {

namespace {

// Keeps points on the camera plane from dividing by zero.
constexpr float kMinDepth = 1e-6f;

float Aspect() {
    const Input& input = Input::Current();
    return static_cast<float>(input.screenWidth()) / static_cast<float>(input.screenHeight());
}

bool IsMain(const Camera& c) {
    return c.isActiveAndEnabled() && c.gameObject().CompareTag("MainCamera");
}

float SafeDepth(float z) {
    // The sign survives the clamp, so a point just behind the camera stays behind: -1e-9 becomes
    // -1e-6.
    if (std::fabs(z) >= kMinDepth) return z;
    return z < 0 ? -kMinDepth : kMinDepth;
}

}  // namespace

Camera* Camera::main() {
    Camera* found = nullptr;
    Engine::Current().scene().VisitHierarchy(false, [&](SceneObject& o) {
        for (Camera* c : o.GetComponents<Camera>()) {
            if (IsMain(*c)) {
                found = c;
                return false;
            }
        }
        return true;
    });
    return found;
}

util::Vec2 Camera::HalfExtent(float aspect) const {
    // A 60 degree field of view gives a half height of tan(30°), about 0.577; an aspect of 2 makes
    // the half width about 1.155.
    const float halfHeight =
        orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * util::kDeg2Rad);
    return {halfHeight * aspect, halfHeight};
}

util::Vec3 Camera::WorldToScreenPoint(util::Vec3 world) const {
    const Input& input = Input::Current();
    const Node& node = transform();
    const util::Vec3 view = node.rotation().Inverse() * (world - node.position());
    const util::Vec2 half = HalfExtent(Aspect());
    // Orthographic size does not change with distance, so the divisor is 1. The z returned below
    // is the unclamped view depth in both modes.
    const float depth = orthographic ? 1.0f : SafeDepth(view.z);
    const float nx = view.x / (depth * half.x);
    const float ny = view.y / (depth * half.y);
    // Maps -1..1 to 0..width: on a screen 800 pixels wide, nx = 0.5 lands at 600.
    return {(nx + 1) * 0.5f * static_cast<float>(input.screenWidth()),
            (ny + 1) * 0.5f * static_cast<float>(input.screenHeight()), view.z};
}

util::Vec3 Camera::ScreenToWorldPoint(util::Vec3 screen) const {
    const Input& input = Input::Current();
    const Node& node = transform();
    const util::Vec2 half = HalfExtent(Aspect());
    const float nx = screen.x / static_cast<float>(input.screenWidth()) * 2 - 1;
    const float ny = screen.y / static_cast<float>(input.screenHeight()) * 2 - 1;
    // In perspective a screen.z of 0 brings every pixel to the camera's own position, so callers
    // need a nonzero distance to tell pixels apart.
    const float depth = orthographic ? 1.0f : screen.z;
    const util::Vec3 view{nx * half.x * depth, ny * half.y * depth, screen.z};
    return node.position() + node.rotation() * view;
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
}

}  // namespace host
