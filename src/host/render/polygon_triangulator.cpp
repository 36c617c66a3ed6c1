/*
 * Ear clipping over a ring of indices into the outline, first turned counter-clockwise. Each pass
 * removes one corner, either as a triangle or as a point on a straight line, until three are left.
 * A square thus gives two triangles.
 */
#include "host/render/polygon_triangulator.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Twice the signed area of triangle oab, positive for a left turn: (0,0), (1,0), (0,1) gives 1.
float Cross(util::Vec2 o, util::Vec2 a, util::Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(util::Vec2 p, util::Vec2 a, util::Vec2 b, util::Vec2 c, float eps) {
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

bool SamePoint(util::Vec2 a, util::Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// The shoelace sum, closing the outline by the modulo; an empty outline gives 0.
float PolygonTriangulator::SignedArea(const std::vector<util::Vec2>& outline) {
    float twice = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const util::Vec2 a = outline[i];
        const util::Vec2 b = outline[(i + 1) % outline.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

std::vector<uint32_t> PolygonTriangulator::Triangulate(const std::vector<util::Vec2>& outline) {
    std::vector<uint32_t> triangles;
    if (outline.size() < 3) return triangles;
    std::vector<uint32_t> ring(outline.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<uint32_t>(i);
    // Turning the indices rather than the points keeps the triples valid for the caller's outline.
    if (SignedArea(outline) < 0) std::reverse(ring.begin(), ring.end());

    // Tolerances scale with the outline so that a glyph in metres and one in pixels clip alike.
    float extent = 0;
    for (const util::Vec2& p : outline)
        extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
    // Cross yields an area, hence the squared extent: 10 gives 1e-5. The floor keeps the tolerance
    // above zero when every point is at the origin.
    const float eps = 1e-7f * std::max(extent * extent, 1e-12f);

    while (ring.size() > 3) {
        const size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const uint32_t ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
            const util::Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            const float turn = Cross(a, b, c);
            // A point on a straight line adds nothing: drop it without a triangle.
            if (std::abs(turn) <= eps) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0) continue;
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                const util::Vec2 p = outline[ring[j]];
                // InTriangle counts the edge as inside, so the ear's own corners would block it.
                if (SamePoint(p, a) || SamePoint(p, b) || SamePoint(p, c)) continue;
                blocked = InTriangle(p, a, b, c, eps);
            }
            if (blocked) continue;
            triangles.insert(triangles.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // Another pass over the unchanged ring would fail the same way and loop forever.
        if (!clipped) return triangles;
    }
    const util::Vec2 a = outline[ring[0]], b = outline[ring[1]], c = outline[ring[2]];
    if (Cross(a, b, c) > eps) triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return triangles;
}

}  // namespace host
