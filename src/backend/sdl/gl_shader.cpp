/*
 * Builds a GL program from a vertex and a fragment source and remembers where its uniforms are.
 * Build passes each source through Compile, links the two shaders and stores the program only when
 * every step worked; on failure it deletes what it made and reports GL's log through `error`.
 * Uniform answers for the stored program, so it is of use only after a successful Build, and all
 * of it needs the GL context to be current.
 */
#include "backend/sdl/gl_shader.h"

#include <vector>

namespace sdl {

namespace {

const char* VersionLine() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one zero byte, so an empty log still reads as an empty string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return log.data();
}

GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
    // GLSL accepts #version only ahead of all other code, so it has to be joined on first.
    const std::string full = std::string(VersionLine()) + std::string(source);
    const char* text = full.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
            InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlShader::~GlShader() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool GlShader::Build(std::string_view name, std::string_view vertexSource,
                     std::string_view fragmentSource, std::string& error) {
    std::string stageError;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, stageError);
    // The fragment stage is skipped once the vertex stage has failed, so `stageError` holds the
    // log of the first failure only.
    const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, stageError) : 0;
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        error = "shader " + std::string(name) + ", " + stageError;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs the shader objects; GL frees them once nothing has them
    // attached.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader " + std::string(name) + " does not link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    // Locations belong to one linked program, so those cached for another would be wrong here.
    uniforms_.clear();
    return true;
}

GLint GlShader::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_, name);
    // A location of -1 is cached too, so a missing name is looked up in GL only once.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace sdl
