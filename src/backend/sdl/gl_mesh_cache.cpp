/*
 * Copies a mesh into one interleaved vertex buffer and one index buffer behind a vertex array, and
 * keeps that copy under the mesh's address. Prepare is the way in: it checks whether the stored
 * copy still fits and calls Upload when it doesn't. The entry it returns goes to Bind, which aims
 * the per-instance attributes at the caller's buffer just before the draw. DropDead and the
 * destructor hand entries to Free, so both need the GL context current, as uploading and binding
 * do.
 */
#include "backend/sdl/gl_mesh_cache.h"

#include <vector>

namespace sdl {

namespace {

constexpr GLuint kInstanceMatrixLocation = 3;
constexpr GLuint kInstanceColorLocation = 7;

// A mesh without normals still gets lit: each vertex takes the sum of its triangles' normals.
// In the engine's left-handed space the cross product of a triangle that winds counter-clockwise
// seen from the front points to its back, hence the swapped operands.
std::vector<util::Vec3> NormalsOf(const host::Mesh& mesh) {
    if (mesh.normals.size() == mesh.positions.size()) return mesh.normals;
    std::vector<util::Vec3> normals(mesh.positions.size());
    // The bound leaves out one or two indices left over at the end.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const util::Vec3 n = util::Vec3::Cross(mesh.positions[c] - mesh.positions[a],
                                               mesh.positions[b] - mesh.positions[a]);
        // Summed at full length, so a larger triangle pulls the shared normal harder than a small
        // one.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (util::Vec3& n : normals) {
        const float length = n.Length();
        // A vertex in no triangle, or whose triangles cancel out, has length 0 and gets Up instead
        // of a division by zero.
        n = length > 0 ? n / length : util::Vec3::Up();
    }
    return normals;
}

// Has to pass before Upload, because NormalsOf indexes the positions unchecked.
bool IndicesInRange(const host::Mesh& mesh) {
    for (const uint32_t i : mesh.indices) {
        if (i >= mesh.positions.size()) return false;
    }
    return true;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : entries_)
        Free(entry);
}

const GlMeshCache::Entry* GlMeshCache::Prepare(const std::shared_ptr<const host::Mesh>& mesh) {
    if (!mesh || mesh->indices.size() < 3) return nullptr;
    // Creates an empty entry for a new mesh. Map references survive later insertions, so the
    // returned pointer holds until DropDead erases the entry.
    Entry& entry = entries_[mesh.get()];
    // The same address may belong to a new mesh once the old one is gone.
    const bool stale = entry.owner.lock() != mesh || entry.version != mesh->version();
    if (entry.vertexArray == 0 || stale) {
        // Refused before owner and version are stored, so the mesh is still stale and is checked
        // again on the next call.
        if (!IndicesInRange(*mesh)) return nullptr;
        entry.owner = mesh;
        entry.version = mesh->version();
        Upload(*mesh, entry);
    }
    return &entry;
}

void GlMeshCache::Upload(const host::Mesh& mesh, Entry& entry) {
    const std::vector<util::Vec3> normals = NormalsOf(mesh);
    const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 8);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const util::Vec3 p = mesh.positions[i], n = normals[i];
        const util::Vec2 uv = hasUvs ? mesh.uvs[i] : util::Vec2{};
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // A changed mesh refills its existing buffers under the same names.
    if (entry.vertexArray == 0) {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
    }
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    // The pointers of these attributes are left to Bind; divisor 1 moves them on once per copy
    // instead of once per vertex.
    for (GLuint a = kInstanceMatrixLocation; a <= kInstanceColorLocation; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later element buffer binding can't replace the one this vertex array has
    // recorded.
    glBindVertexArray(0);
    entry.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

// Leaves the vertex array bound for the draw. A MeshInstance is 80 bytes, so with offset 800
// matrix column 2 starts at 832 and the colour at 864.
void GlMeshCache::Bind(const Entry& entry, GLuint instances, size_t offset) {
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const GLsizei stride = sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kInstanceMatrixLocation + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(kInstanceColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + 16 * sizeof(float)));
}

void GlMeshCache::DropDead() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Clearing the entry zeroes its names, so a second call returns at once.
void GlMeshCache::Free(Entry& entry) {
    if (entry.vertexArray == 0) return;
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
    entry = {};
}

}  // namespace sdl
