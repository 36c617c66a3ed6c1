/*
 * Builds the 4x4 matrices that take points from an object's own space to clip space. Points are
 * column vectors, so the right-hand matrix of a product acts first: projection * view * pose. View
 * and both projections agree that depth grows along the camera's forward axis, and near to far
 * becomes -1 to 1.
 */
#include "backend/sdl/gl_matrix.h"

#include <cmath>

namespace sdl {

GlMatrix GlMatrix::operator*(const GlMatrix& o) const {
    GlMatrix r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, col);
            r.at(row, col) = sum;
        }
    }
    return r;
}

// The bottom row is ignored and nothing is divided by w, so this suits poses and views, not a
// perspective projection.
util::Vec3 GlMatrix::TransformPoint(util::Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// The sign of the 3x3 part's determinant tells: scale (-1, 1, 1) mirrors, (-1, -1, 1) does not,
// and a zero scale counts as not mirrored.
bool GlMatrix::Mirrors() const {
    const util::Vec3 x{at(0, 0), at(1, 0), at(2, 0)};
    const util::Vec3 y{at(0, 1), at(1, 1), at(2, 1)};
    const util::Vec3 z{at(0, 2), at(1, 2), at(2, 2)};
    return util::Vec3::Dot(util::Vec3::Cross(x, y), z) < 0;
}

GlMatrix GlMatrix::Pose(util::Vec3 position, util::Quat rotation, util::Vec3 scale) {
    const util::Vec3 x = rotation * util::Vec3::Right() * scale.x;
    const util::Vec3 y = rotation * util::Vec3::Up() * scale.y;
    const util::Vec3 z = rotation * util::Vec3::Forward() * scale.z;
    GlMatrix r;
    // Listed column by column: the three scaled axes, then the position.
    r.m = {x.x, x.y, x.z, 0, y.x,        y.y,        y.z,        0,
           z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return r;
}

// Inverts an unscaled pose: the axes become rows, which transposes the rotation. An unrotated
// camera at z = -10 gets 10 in at(2, 3), so the world's origin lies at depth 10.
GlMatrix GlMatrix::View(util::Vec3 position, util::Quat rotation) {
    const util::Vec3 axes[3] = {rotation * util::Vec3::Right(), rotation * util::Vec3::Up(),
                                rotation * util::Vec3::Forward()};
    GlMatrix r;
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = axes[row].x;
        r.at(row, 1) = axes[row].y;
        r.at(row, 2) = axes[row].z;
        r.at(row, 3) = -util::Vec3::Dot(axes[row], position);
    }
    return r;
}

GlMatrix GlMatrix::Perspective(float verticalFovDegrees, float aspect, float nearPlane,
                               float farPlane) {
    const float f = 1.0f / std::tan(verticalFovDegrees * 0.5f * util::kDeg2Rad);
    GlMatrix r;
    // The bottom right entry must be 0, so that w is the depth alone.
    r.m = {};
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With near 1 and far 3 the two entries are 2 and -3: depth 1 gives (2 - 3) / 1 = -1, depth 3
    // gives (6 - 3) / 3 = 1.
    r.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1;
    return r;
}

GlMatrix GlMatrix::Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
    GlMatrix r;
    r.at(0, 0) = 1.0f / (halfHeight * aspect);
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = 2.0f / (farPlane - nearPlane);
    r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

// For a width of 800, x = 0, 400 and 800 become -1, 0 and 1.
GlMatrix GlMatrix::ScreenPixels(float width, float height) {
    GlMatrix r;
    r.at(0, 0) = 2.0f / width;
    r.at(1, 1) = 2.0f / height;
    r.at(2, 2) = -1;
    r.at(0, 3) = -1;
    r.at(1, 3) = -1;
    return r;
}

}  // namespace sdl
