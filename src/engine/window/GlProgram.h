#pragma once

#include <string_view>

#include "engine/window/GlApi.h"

// Builds the GL program of one vertex and one fragment shader. Needs the GL context current on the calling
// thread; the caller owns the program it returns and deletes it with glDeleteProgram.
class GlProgram {
public:
    // The linked program, or 0 after one log line "<owner>: shader does not compile: ..." or
    // "<owner>: shaders do not link: ..." (nothing of a failed build is left behind).
    static GLuint Build(const char* vertexSource, const char* fragmentSource, std::string_view owner);
};
