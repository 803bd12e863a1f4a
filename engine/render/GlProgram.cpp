/*
 * Builds a program from two GLSL sources and ties its life to one object. The constructor adapts
 * each source to the platform, compiles both, links them and lets the shader objects go, deleting
 * what it has made before it throws. A move leaves id 0 behind, so that one object at a time
 * deletes the program. Construction, and the destruction of an object that holds a program, need a
 * current GL context.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // The length counts the closing zero and is 0 when there is no log; one zeroed byte at least
    // keeps the result a valid empty string.
    std::vector<char> text(size_t(len > 1 ? len : 1));
    glGetShaderInfoLog(shader, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}

#ifdef __EMSCRIPTEN__
// WebGL2 speaks OpenGL ES 3.00: the same shaders under the ES version line, with the precision
// that desktop GLSL implies.
std::string ForThePlatform(const char* source) {
    static constexpr std::string_view kDesktop = "#version 330 core\n";
    std::string_view text(source);
    // GLSL ES wants its version line first, so the desktop one is taken off before the new header
    // goes in front. A source that begins otherwise is kept whole.
    if (text.substr(0, kDesktop.size()) == kDesktop) text.remove_prefix(kDesktop.size());
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2DShadow;\n" +
           std::string(text);
}
#else
std::string ForThePlatform(const char* source) {
    return source;
}
#endif

GLuint Compile(const std::string& name, GLenum kind, const char* original) {
    const std::string text = ForThePlatform(original);
    // Points into text, which must live until glShaderSource has copied it.
    const char* source = text.c_str();
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log goes with the shader, so it is fetched before the delete.
        const std::string log = ShaderLog(s);
        glDeleteShader(s);
        throw std::runtime_error("shader " + name +
                                 (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return s;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource,
                     const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the vertex shader is
        // deleted by hand.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Still attached, the shaders are only marked here and disappear together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(size_t(len > 1 ? len : 1));
        glGetProgramInfoLog(id_, GLsizei(text.size()), nullptr, text.data());
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error("shader " + name + " does not link: " + std::string(text.data()));
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this test a self-move would delete the program and keep its dead id.
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

}  // namespace eng
