// A camera: where the 3D world is seen from and how it maps onto the screen. It looks along its
// node's forward axis (+z), with its up axis up on the screen.
#pragma once

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/registry.h"
#include "util/math.h"

namespace host {

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the visible height in world units (orthographic)

    // The first enabled camera, active in the scene, tagged "MainCamera" (hierarchy order), or
    // nullptr.
    static Camera* main();

    // Screen pixels from the bottom-left (x, y) and the distance in front of the camera along its
    // forward axis (z), for the engine's screen size. A point straight ahead lands at the centre.
    util::Vec3 WorldToScreenPoint(util::Vec3 world) const;
    // The inverse: z is the distance in front of the camera.
    util::Vec3 ScreenToWorldPoint(util::Vec3 screen) const;

    static void Describe(TypeBuilder<Camera>& t);

  private:
    // Half the visible width and height at distance 1 (perspective) or in total (orthographic).
    util::Vec2 HalfExtent(float aspect) const;
};

}  // namespace host
