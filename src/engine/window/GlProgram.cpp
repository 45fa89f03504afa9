/*
 * Compiles the two shader stages, links them and reports a failure in the owner's name. Compile
 * puts the version header for the built GL dialect before the source, so shader texts are passed
 * in without one. Each way out deletes the GL objects that the caller does not receive.
 */
#include "engine/window/GlProgram.h"

#include <string>

#include "engine/window/GlShaderVersion.h"
#include "platform/Log.h"

namespace {

GLuint Compile(GLenum type, const char* written, std::string_view owner) {
    const std::string text = WithVersionHeader(written, BuildGlDialect());
    // Points into text, which therefore has to live until glShaderSource has copied it.
    const char* source = text.c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof(info), nullptr, info);
        Log::Error(std::string(owner) + ": shader does not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLuint GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string_view owner) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, owner);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, owner);
    // Both stages are compiled before either is checked, so errors in both get logged. The stage
    // that failed is 0, which glDeleteShader ignores.
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps what it linked; the shader objects are no longer needed.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof(info), nullptr, info);
        Log::Error(std::string(owner) + ": shaders do not link: " + info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}
