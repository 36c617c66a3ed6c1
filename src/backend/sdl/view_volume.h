// What a camera can show: the inside of its view frustum, and no farther than where the fog has
// swallowed everything. The batcher leaves out whatever lies wholly outside, so a long track
// costs the driver only the stretch in view.
#pragma once

#include <array>
#include <limits>

#include "backend/sdl/gl_matrix.h"
#include "util/math.h"

namespace sdl {

class ViewVolume {
  public:
    // Sees everything.
    ViewVolume() = default;
    // The frustum of `viewProjection`, cut off at `maxDistance` from `eye`.
    ViewVolume(const GlMatrix& viewProjection, util::Vec3 eye, float maxDistance);

    // Whether any part of the sphere may be visible.
    bool Sees(util::Vec3 centre, float radius) const;

  private:
    struct Plane {
        util::Vec3 normal;
        float offset = 0;
    };
    std::array<Plane, 6> planes_{};
    bool bounded_ = false;
    util::Vec3 eye_;
    float maxDistance_ = std::numeric_limits<float>::infinity();
};

}  // namespace sdl
