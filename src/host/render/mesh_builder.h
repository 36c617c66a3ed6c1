// Builds mesh geometry from simple solids: boxes, rounded boxes, cylinders and cones, spheres,
// planes and extruded outlines. Every solid is closed (planes aside), its normals have unit length
// and point outward, and each triangle is counter-clockwise seen from outside in the engine's
// left-handed space (x right, y up, z forward), as Mesh asks: the cross product (b - a) x (c - a)
// of a triangle abc therefore points into the solid, against its normals. Several solids may go
// into one mesh (a tree's trunk and crown); the mesh's bounds then enclose them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/render/mesh.h"
#include "util/math.h"

namespace host {

// A simple polygon in the xy plane (x right, y up), either winding, not closed by a repeat of its
// first point.
using Outline = std::vector<util::Vec2>;

class MeshBuilder {
  public:
    // An axis-aligned box of full size `size` around `center`; each face has its own four
    // vertices (sharp edges) and texture coordinates 0..1.
    MeshBuilder& AddBox(util::Vec3 size, util::Vec3 center = {});
    // A box whose edges and corners are rounded with `radius` (at most half the smallest side),
    // each rounding in `segments` steps. Its bounds are still exactly `size`.
    MeshBuilder& AddRoundedBox(util::Vec3 size, float radius, int segments = 3,
                               util::Vec3 center = {});
    // Upright along y, `height` tall around `center`, radius `bottomRadius` at the foot and
    // `topRadius` at the top (0 makes a cone), `segments` around, with flat caps.
    MeshBuilder& AddCylinder(float bottomRadius, float topRadius, float height, int segments = 24,
                             util::Vec3 center = {});
    // A UV sphere: `segments` around y, `rings` from pole to pole.
    MeshBuilder& AddSphere(float radius, int segments = 24, int rings = 12, util::Vec3 center = {});
    // A flat rectangle in the xz plane facing +y: x across `size.x`, z across `size.y`; texture
    // u runs along +x, v along +z.
    MeshBuilder& AddPlane(util::Vec2 size, util::Vec3 center = {});
    // Each outline becomes a prism `depth` deep along z around `center` (outline point p lands at
    // center + (p.x, p.y, +-depth/2)). Caps are triangulated by ear clipping; texture coordinates
    // map the outlines' bounding rectangle to 0..1 on the caps. Overlapping outlines make
    // overlapping prisms, which reads as their union; a shape with a hole is built from pieces
    // around it.
    MeshBuilder& AddExtrusion(const std::vector<Outline>& outlines, float depth,
                              util::Vec3 center = {});

    // Scales every vertex from `firstVertex` on by `scale` (> 0) about the origin, turns it, then
    // moves it by `offset`: a solid added upright can be laid down (a coin facing forward), a prop
    // built at the origin can be placed, turned and sized many times in one mesh.
    MeshBuilder& Transform(size_t firstVertex, util::Quat rotation, util::Vec3 offset = {},
                           float scale = 1);

    size_t vertexCount() const { return positions_.size(); }
    const std::vector<util::Vec3>& positions() const { return positions_; }
    const std::vector<util::Vec3>& normals() const { return normals_; }
    const std::vector<util::Vec2>& uvs() const { return uvs_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

    // Hands the geometry to the mesh (which computes its bounds) and leaves this builder empty.
    void ApplyTo(Mesh& mesh);

  private:
    uint32_t AddVertex(util::Vec3 position, util::Vec3 normal, util::Vec2 uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddBoxFaces(util::Vec3 size, float radius, int segments, util::Vec3 center);

    std::vector<util::Vec3> positions_;
    std::vector<util::Vec3> normals_;
    std::vector<util::Vec2> uvs_;
    std::vector<uint32_t> indices_;
};

}  // namespace host
