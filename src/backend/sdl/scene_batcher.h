// Gathers what the 3D pass draws this frame from one walk over the active scene:
//   - every enabled renderer whose mesh has triangles, as instances (model matrix and material
//     colour) grouped into batches of the same mesh, texture, winding and opacity, so that all
//     copies of one mesh with one texture are one draw call whatever their colours;
//   - a blob shadow under each object tagged "Player" or "PostItem";
//   - 3D text labels and sprites as unlit world-space triangles;
//   - the particle effects, for the particle system.
// Renderers, labels and sprites wholly outside the view volume are left out.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "backend/sdl/gl_mesh_cache.h"
#include "backend/sdl/gl_texture_cache.h"
#include "backend/sdl/glyph_atlas.h"
#include "backend/sdl/vertex_runs.h"
#include "backend/sdl/view_volume.h"

namespace host {
class Engine;
class ParticleEffect;
}  // namespace host

namespace sdl {

class SceneBatcher {
  public:
    // Copies of one mesh drawn by one instanced call: instances [first, first + count).
    struct Batch {
        const GlMeshCache::Entry* mesh;
        GLuint texture;
        bool mirrored;     // drawn with the opposite winding (an odd number of negative scales)
        bool transparent;  // drawn after the opaque ones, blended
        size_t first;
        size_t count;
    };

    // A label's line height in world units per unit of Text3D::fontSizeMax.
    static constexpr float kTextWorldUnitsPerSize = 0.1f;
    // World vertex: position 3, uv 2, colour 4, sampling 1.
    static constexpr size_t kWorldFloatsPerVertex = 10;

    SceneBatcher() : world_(kWorldFloatsPerVertex) {}

    void Collect(host::Engine& engine, const ViewVolume& view, GlMeshCache& meshes,
                 GlTextureCache& textures, const GlyphAtlas& atlas);

    // Mesh batches, opaque ones first; their instances, and after them the shadows'.
    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<MeshInstance>& instances() const { return instances_; }
    size_t shadowFirst() const { return shadowFirst_; }
    size_t shadowCount() const { return instances_.size() - shadowFirst_; }
    const VertexRuns& world() const { return world_; }
    const std::vector<host::ParticleEffect*>& particleEffects() const { return effects_; }

  private:
    struct Item {
        Batch key;
        MeshInstance instance;
    };

    std::vector<Item> items_;
    std::vector<Batch> batches_;
    std::vector<MeshInstance> instances_;
    size_t shadowFirst_ = 0;
    VertexRuns world_;
    std::vector<host::ParticleEffect*> effects_;
};

}  // namespace sdl
