#include "host/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "host/render/polygon_triangulator.h"

namespace host {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

util::Vec3 Normalized(util::Vec3 v, util::Vec3 fallback) {
    const float length = v.Length();
    return length > 1e-12f ? v / length : fallback;
}

float Component(util::Vec3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

util::Vec3 Axis(int axis, float value) {
    util::Vec3 v;
    if (axis == 0) v.x = value;
    if (axis == 1) v.y = value;
    if (axis == 2) v.z = value;
    return v;
}

// Grid coordinates across one side of half-length `half`: the two ends and, when rounded, the
// steps of each rounding, spaced by angle so that the curve is even.
std::vector<float> SideSteps(float half, float radius, int segments) {
    if (radius <= 0 || segments <= 0) return {-half, half};
    std::vector<float> steps;
    const float flat = half - radius;
    for (int k = 0; k <= segments; ++k) {
        const float angle = kPi / 2 * static_cast<float>(k) / static_cast<float>(segments);
        steps.push_back(-flat - radius * std::cos(angle));
    }
    for (int k = segments; k >= 0; --k) {
        const float angle = kPi / 2 * static_cast<float>(k) / static_cast<float>(segments);
        steps.push_back(flat + radius * std::cos(angle));
    }
    return steps;
}

}  // namespace

uint32_t MeshBuilder::AddVertex(util::Vec3 position, util::Vec3 normal, util::Vec2 uv) {
    positions_.push_back(position);
    normals_.push_back(normal);
    uvs_.push_back(uv);
    return static_cast<uint32_t>(positions_.size() - 1);
}

// The shapes below are written with (b - a) x (c - a) pointing outward; stored the other way
// round, each is counter-clockwise seen from outside in the engine's space (x right, y up, z
// forward), which is what the renderers cull by.
void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.insert(indices_.end(), {a, c, b});
}

// Six faces, each a grid spanned by axes u and v with u x v along its outward axis n. A rounded
// box projects each grid point onto the rounding: the point's nearest point in the inner box (the
// box shrunk by the radius) plus the radius along the direction to the point.
void MeshBuilder::AddBoxFaces(util::Vec3 size, float radius, int segments, util::Vec3 center) {
    const util::Vec3 half = size * 0.5f;
    struct Face {
        int n, u, v;
        float sign;
    };
    // u x v is the outward axis on every face (the - faces swap u and v), so all grids share one
    // winding.
    const Face faces[] = {{0, 1, 2, 1},  {0, 2, 1, -1}, {1, 2, 0, 1},
                          {1, 0, 2, -1}, {2, 0, 1, 1},  {2, 1, 0, -1}};
    const util::Vec3 inner = {half.x - radius, half.y - radius, half.z - radius};
    for (const Face& face : faces) {
        const std::vector<float> us = SideSteps(Component(half, face.u), radius, segments);
        const std::vector<float> vs = SideSteps(Component(half, face.v), radius, segments);
        const util::Vec3 faceNormal = Axis(face.n, face.sign);
        const auto first = static_cast<uint32_t>(positions_.size());
        for (float v : vs) {
            for (float u : us) {
                const util::Vec3 p = Axis(face.n, face.sign * Component(half, face.n)) +
                                     Axis(face.u, u) + Axis(face.v, v);
                util::Vec3 position = p;
                util::Vec3 normal = faceNormal;
                if (radius > 0) {
                    const util::Vec3 core = {std::clamp(p.x, -inner.x, inner.x),
                                             std::clamp(p.y, -inner.y, inner.y),
                                             std::clamp(p.z, -inner.z, inner.z)};
                    normal = Normalized(p - core, faceNormal);
                    position = core + normal * radius;
                }
                const float su = Component(half, face.u), sv = Component(half, face.v);
                AddVertex(center + position, normal, {(u + su) / (2 * su), (v + sv) / (2 * sv)});
            }
        }
        const auto columns = static_cast<uint32_t>(us.size());
        for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
            for (uint32_t i = 0; i + 1 < columns; ++i) {
                const uint32_t a = first + j * columns + i;
                const uint32_t b = a + 1, c = a + columns + 1, d = a + columns;
                AddTriangle(a, b, c);
                AddTriangle(a, c, d);
            }
        }
    }
}

MeshBuilder& MeshBuilder::AddBox(util::Vec3 size, util::Vec3 center) {
    AddBoxFaces(size, 0, 0, center);
    return *this;
}

MeshBuilder& MeshBuilder::AddRoundedBox(util::Vec3 size, float radius, int segments,
                                        util::Vec3 center) {
    const float limit = std::min({size.x, size.y, size.z}) * 0.5f;
    radius = std::clamp(radius, 0.0f, limit);
    AddBoxFaces(size, radius, std::max(segments, 1), center);
    return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(float bottomRadius, float topRadius, float height,
                                      int segments, util::Vec3 center) {
    segments = std::max(segments, 3);
    const float y0 = center.y - height / 2, y1 = center.y + height / 2;
    // The side leans in by the radius lost over the height; its normals lean up as much.
    const float slope = height > 0 ? (bottomRadius - topRadius) / height : 0;
    const auto ring = [&](int k) {
        // The seam's two columns share their points exactly (their texture u differs).
        const float angle =
            2 * kPi * static_cast<float>(k % segments) / static_cast<float>(segments);
        // Increasing angle runs towards -z at +x, so that the side's triangles face outward.
        return util::Vec2{std::cos(angle), -std::sin(angle)};
    };
    const auto sideFirst = static_cast<uint32_t>(positions_.size());
    for (int k = 0; k <= segments; ++k) {
        const util::Vec2 d = ring(k);
        const util::Vec3 normal = Normalized({d.x, slope, d.y}, util::Vec3::Up());
        const float u = static_cast<float>(k) / static_cast<float>(segments);
        AddVertex({center.x + d.x * bottomRadius, y0, center.z + d.y * bottomRadius}, normal,
                  {u, 0});
        AddVertex({center.x + d.x * topRadius, y1, center.z + d.y * topRadius}, normal, {u, 1});
    }
    for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
        const uint32_t b0 = sideFirst + 2 * k, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        if (bottomRadius > 0) AddTriangle(b0, b1, t1);
        if (topRadius > 0) AddTriangle(b0, t1, t0);
    }
    const auto cap = [&](float y, float radius, float up) {
        if (radius <= 0) return;
        const uint32_t middle = AddVertex({center.x, y, center.z}, {0, up, 0}, {0.5f, 0.5f});
        const auto first = static_cast<uint32_t>(positions_.size());
        for (int k = 0; k < segments; ++k) {
            const util::Vec2 d = ring(k);
            AddVertex({center.x + d.x * radius, y, center.z + d.y * radius}, {0, up, 0},
                      {0.5f + d.x / 2, 0.5f + d.y / 2});
        }
        for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
            const uint32_t a = first + k;
            const uint32_t b = first + (k + 1) % static_cast<uint32_t>(segments);
            // Seen from above the ring runs counter-clockwise (towards -z at +x).
            if (up > 0) {
                AddTriangle(middle, a, b);
            } else {
                AddTriangle(middle, b, a);
            }
        }
    };
    cap(y1, topRadius, 1);
    cap(y0, bottomRadius, -1);
    return *this;
}

MeshBuilder& MeshBuilder::AddSphere(float radius, int segments, int rings, util::Vec3 center) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    const auto first = static_cast<uint32_t>(positions_.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // Exactly 0 at both poles (sin of a float pi is not), so that each pole is one point.
        const float across = r == 0 || r == rings ? 0 : std::sin(polar);
        for (int k = 0; k <= segments; ++k) {
            // The seam's two columns share their points exactly (their texture u differs).
            const float angle =
                2 * kPi * static_cast<float>(k % segments) / static_cast<float>(segments);
            // From the top pole down; the same turning sense as the cylinder's side.
            const util::Vec3 normal = {across * std::cos(angle), std::cos(polar),
                                       -across * std::sin(angle)};
            AddVertex(center + normal * radius, normal,
                      {static_cast<float>(k) / static_cast<float>(segments),
                       1 - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const auto columns = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
            const uint32_t a = first + r * columns + k;  // upper ring
            const uint32_t b = a + 1, c = a + columns, d = c + 1;
            if (r > 0) AddTriangle(a, c, b);
            if (r + 1 < static_cast<uint32_t>(rings)) AddTriangle(b, c, d);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddPlane(util::Vec2 size, util::Vec3 center) {
    const float hx = size.x / 2, hz = size.y / 2;
    const util::Vec3 up = util::Vec3::Up();
    const uint32_t a = AddVertex(center + util::Vec3{-hx, 0, -hz}, up, {0, 0});
    const uint32_t b = AddVertex(center + util::Vec3{hx, 0, -hz}, up, {1, 0});
    const uint32_t c = AddVertex(center + util::Vec3{hx, 0, hz}, up, {1, 1});
    const uint32_t d = AddVertex(center + util::Vec3{-hx, 0, hz}, up, {0, 1});
    // (c - a) x (b - a) points up: seen from above, a-c-b runs counter-clockwise.
    AddTriangle(a, c, b);
    AddTriangle(a, d, c);
    return *this;
}

MeshBuilder& MeshBuilder::AddExtrusion(const std::vector<Outline>& outlines, float depth,
                                       util::Vec3 center) {
    util::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Outline& outline : outlines) {
        for (const util::Vec2& p : outline) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    const util::Vec2 span = {std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
    const float zBack = center.z + depth / 2, zFront = center.z - depth / 2;
    for (const Outline& given : outlines) {
        if (given.size() < 3) continue;
        Outline outline = given;
        if (PolygonTriangulator::SignedArea(outline) < 0)
            std::reverse(outline.begin(), outline.end());
        const std::vector<uint32_t> cap = PolygonTriangulator::Triangulate(outline);
        const auto n = static_cast<uint32_t>(outline.size());
        // Caps: triangles counter-clockwise in xy face +z, the back; the front (-z) takes them
        // reversed.
        for (const float z : {zFront, zBack}) {
            const bool back = z == zBack && depth != 0;
            const util::Vec3 normal = {0, 0, back ? 1.0f : -1.0f};
            const auto first = static_cast<uint32_t>(positions_.size());
            for (const util::Vec2& p : outline) {
                AddVertex({center.x + p.x, center.y + p.y, z}, normal,
                          {(p.x - lo.x) / span.x, (p.y - lo.y) / span.y});
            }
            for (size_t t = 0; t + 2 < cap.size(); t += 3) {
                if (back) {
                    AddTriangle(first + cap[t], first + cap[t + 1], first + cap[t + 2]);
                } else {
                    AddTriangle(first + cap[t], first + cap[t + 2], first + cap[t + 1]);
                }
            }
        }
        // Sides: one quad per edge with its own normal, so that corners stay sharp.
        float along = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const util::Vec2 p = outline[i], q = outline[(i + 1) % n];
            const util::Vec2 edge = q - p;
            const float length = edge.Length();
            if (length <= 0) continue;
            // Counter-clockwise outline: the outside is to the right of each edge.
            const util::Vec3 normal = {edge.y / length, -edge.x / length, 0};
            const float u0 = along / depth, u1 = (along + length) / depth;
            along += length;
            const uint32_t a = AddVertex({center.x + p.x, center.y + p.y, zFront}, normal, {u0, 0});
            const uint32_t b = AddVertex({center.x + q.x, center.y + q.y, zFront}, normal, {u1, 0});
            const uint32_t c = AddVertex({center.x + q.x, center.y + q.y, zBack}, normal, {u1, 1});
            const uint32_t d = AddVertex({center.x + p.x, center.y + p.y, zBack}, normal, {u0, 1});
            AddTriangle(a, b, c);
            AddTriangle(a, c, d);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Transform(size_t firstVertex, util::Quat rotation, util::Vec3 offset,
                                    float scale) {
    for (size_t i = firstVertex; i < positions_.size(); ++i) {
        positions_[i] = rotation * (positions_[i] * scale) + offset;
        normals_[i] = rotation * normals_[i];
    }
    return *this;
}

void MeshBuilder::ApplyTo(Mesh& mesh) {
    mesh.SetGeometry(std::exchange(positions_, {}), std::exchange(normals_, {}),
                     std::exchange(uvs_, {}), std::exchange(indices_, {}));
}

}  // namespace host
