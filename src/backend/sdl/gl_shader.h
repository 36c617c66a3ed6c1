// One linked GL program made from a vertex and a fragment source written for both GL dialects:
// the version line (GLSL ES 3.00 on a GLES context, GLSL 3.30 core on desktop GL) is put in front
// here, so each source is written once.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace sdl {

class GlShader {
  public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false with the compiler's or linker's log in `error`.
    bool Build(std::string_view name, std::string_view vertexSource,
               std::string_view fragmentSource, std::string& error);

    void Use() const { glUseProgram(program_); }
    // The location of a uniform (-1 when the program has none of that name; GL ignores -1).
    GLint Uniform(const char* name);

  private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace sdl
