// Triangles collected for one draw pass, cut into runs that can each go out as one draw call. A
// vertex either samples the run's colour texture or not (plain colour, glyph coverage from the
// atlas on its own texture unit), so only a change of colour texture starts a new run.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace sdl {

// The last float of every vertex says what it samples.
enum class Sampling { Texture = 0, Coverage = 1, Plain = 2 };

class VertexRuns {
  public:
    struct Run {
        GLuint texture = 0;  // 0 while no vertex of the run samples a colour texture
        size_t first = 0;    // in vertices
        size_t count = 0;
    };

    explicit VertexRuns(size_t floatsPerVertex) : floatsPerVertex_(floatsPerVertex) {}

    // Starts a triangle list (a multiple of three vertices) that samples `texture` when
    // `sampling` is Texture.
    void Begin(Sampling sampling, GLuint texture) {
        const bool needsTexture = sampling == Sampling::Texture;
        if (runs_.empty() ||
            (needsTexture && runs_.back().texture != 0 && runs_.back().texture != texture)) {
            runs_.push_back({0, vertices_.size() / floatsPerVertex_, 0});
        }
        if (needsTexture) runs_.back().texture = texture;
    }
    void Vertex(std::initializer_list<float> values) {
        vertices_.insert(vertices_.end(), values);
        ++runs_.back().count;
    }

    bool empty() const { return runs_.empty(); }
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<Run>& runs() const { return runs_; }
    void Clear() {
        vertices_.clear();
        runs_.clear();
    }

  private:
    size_t floatsPerVertex_;
    std::vector<float> vertices_;
    std::vector<Run> runs_;
};

}  // namespace sdl
