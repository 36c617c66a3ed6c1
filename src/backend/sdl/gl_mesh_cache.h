// The GL copies of the render model's meshes: a vertex array per mesh, uploaded on first use and
// again when the mesh's version changes, dropped once the mesh is gone. Every vertex array also
// reads per-instance data (a model matrix and a colour, see MeshInstance) from a buffer the
// caller names at bind time, so one draw call draws many copies.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "host/render/mesh.h"

namespace sdl {

// What the instanced vertex arrays read per copy: attributes 3-6 (matrix columns) and 7.
struct MeshInstance {
    float model[16];
    float color[4];
};

class GlMeshCache {
  public:
    struct Entry {
        std::weak_ptr<const host::Mesh> owner;
        uint64_t version = 0;
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh's vertex array, uploaded now when new or changed; nullptr for a mesh without
    // triangles.
    const Entry* Prepare(const std::shared_ptr<const host::Mesh>& mesh);
    // Binds the entry's vertex array with its instance attributes reading `instances` from byte
    // `offset` on.
    static void Bind(const Entry& entry, GLuint instances, size_t offset);
    // Frees the copies of meshes that no longer exist.
    void DropDead();

  private:
    void Upload(const host::Mesh& mesh, Entry& entry);
    static void Free(Entry& entry);

    std::unordered_map<const host::Mesh*, Entry> entries_;
};

}  // namespace sdl
