// An axis-aligned box given by its centre and full size (mesh bounds, renderer bounds).
#pragma once

#include "util/math.h"

namespace host {

struct Bounds {
    util::Vec3 center;
    util::Vec3 size;

    util::Vec3 extents() const { return size * 0.5f; }
    util::Vec3 min() const { return center - extents(); }
    util::Vec3 max() const { return center + extents(); }
    bool operator==(const Bounds&) const = default;
};

}  // namespace host
