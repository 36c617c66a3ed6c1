#include "util/math.h"

#include <algorithm>

namespace util {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const float len = axis.Length();
    if (len <= 0) return Identity();
    axis = axis / len;
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    // Rotation = Ry * Rx * Rz: Z is applied first, then X, then Y.
    const Quat qx = AngleAxis(d.x, Vec3::Right());
    const Quat qy = AngleAxis(d.y, Vec3::Up());
    const Quat qz = AngleAxis(d.z, Vec3::Forward());
    return (qy * qx * qz).Normalized();
}

Vec3 Quat::operator*(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
    const float n2 = x * x + y * y + z * z + w * w;
    // Within this of 1 the length differs from 1 by about one float step, which dividing by it
    // would only trade for rounding of its own. Rotations set every frame are mostly unit
    // already, so this skips the square root and the divisions for them.
    constexpr float kUnitSlack = 2.5e-7f;
    if (std::fabs(n2 - 1) <= kUnitSlack) return *this;
    const float n = std::sqrt(n2);
    if (n <= 0) return Identity();
    return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::EulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz that the three angles can be read from.
    const float r12 = 2 * (y * z - w * x);
    const float r02 = 2 * (x * z + w * y);
    const float r22 = 1 - 2 * (x * x + y * y);
    const float r10 = 2 * (x * y + w * z);
    const float r11 = 1 - 2 * (x * x + z * z);
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey = 0;
    float ez = 0;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: fold the whole turn about the vertical into y.
        const float r00 = 1 - 2 * (y * y + z * z);
        const float r20 = 2 * (x * z - w * y);
        ey = std::atan2(-r20, r00);
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

float Quat::Angle(Quat a, Quat b) {
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float WrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Round away tiny negatives that fmod leaves for values like -1e-7.
    if (r > 359.9999f) r = 0;
    return r;
}

}  // namespace util
