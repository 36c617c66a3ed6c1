// A mesh asset: a named shape as geometry data. Positions, normals, texture coordinates and
// triangle indices live here, in the engine's model, so that headless runs and the window measure
// the same sizes (layouts read `bounds`); a backend only uploads what it finds here.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/asset.h"
#include "host/render/bounds.h"
#include "util/math.h"

namespace host {

class Mesh : public Asset {
  public:
    // One entry per vertex; normals and uvs are either empty or as long as positions.
    std::vector<util::Vec3> positions;
    std::vector<util::Vec3> normals;
    std::vector<util::Vec2> uvs;
    // Three per triangle, counter-clockwise seen from the front, each < positions.size().
    std::vector<uint32_t> indices;

    // In the mesh's own (unscaled) units. SetGeometry computes it from the positions; a mesh
    // without geometry keeps whatever bounds it was given.
    Bounds bounds;

    // Replaces the geometry, recomputes the bounds and bumps the version.
    void SetGeometry(std::vector<util::Vec3> positions, std::vector<util::Vec3> normals,
                     std::vector<util::Vec2> uvs, std::vector<uint32_t> indices);
    // Bumped whenever the geometry changes, so that a backend knows to upload it again.
    uint64_t version() const { return version_; }

  private:
    uint64_t version_ = 0;
};

}  // namespace host
