// A 4x4 matrix in the column-major layout GL reads, with the few constructions the renderer
// needs: object poses, the camera's view and its projections. View space looks along +z with y
// up, as the engine's cameras do; clip depth runs from -1 at the near plane to 1 at the far one.
#pragma once

#include <array>

#include "util/math.h"

namespace sdl {

struct GlMatrix {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
    const float* data() const { return m.data(); }

    GlMatrix operator*(const GlMatrix& o) const;
    util::Vec3 TransformPoint(util::Vec3 p) const;
    // Whether the matrix turns space inside out (a negative scale on an odd number of axes), which
    // flips the winding of its triangles.
    bool Mirrors() const;

    // Translation * rotation * scale.
    static GlMatrix Pose(util::Vec3 position, util::Quat rotation, util::Vec3 scale);
    // From world space into the space of a camera at that pose.
    static GlMatrix View(util::Vec3 position, util::Quat rotation);
    static GlMatrix Perspective(float verticalFovDegrees, float aspect, float nearPlane,
                                float farPlane);
    // halfHeight: half the visible height in world units.
    static GlMatrix Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
    // Pixels (0,0 bottom-left to width,height) onto the whole viewport.
    static GlMatrix ScreenPixels(float width, float height);
};

}  // namespace sdl
