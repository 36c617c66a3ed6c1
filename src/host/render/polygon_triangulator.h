// Splits a flat outline into triangles (the caps of extruded shapes: digits, the like hand).
#pragma once

#include <cstdint>
#include <vector>

#include "util/math.h"

namespace host {

class PolygonTriangulator {
  public:
    // The area enclosed, positive when the points run counter-clockwise (x right,
    // y up), negative when clockwise.
    static float SignedArea(const std::vector<util::Vec2>& outline);

    // Triangles covering a simple polygon (no crossing edges, no holes), by ear clipping: index
    // triples into `outline`, each counter-clockwise whichever way the outline runs. Points on a
    // straight line are allowed. Fewer than three points give no triangles; an outline that
    // crosses itself gives as many as could be clipped before no ear was left.
    static std::vector<uint32_t> Triangulate(const std::vector<util::Vec2>& outline);
};

}  // namespace host
