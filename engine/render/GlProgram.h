#pragma once

#include <epoxy/gl.h>

#include <string>

namespace eng {

// A linked OpenGL shader program built from vertex and fragment source. Compile and link errors
// throw std::runtime_error with the driver's log and the program's name.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace eng
