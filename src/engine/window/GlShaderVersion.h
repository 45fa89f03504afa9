#pragma once

#include <string>
#include <string_view>

// The GL dialects the renderer's programs are written once for: OpenGL 3.3 core in the window, OpenGL ES
// 3.0 (WebGL2) in the browser.
enum class GlDialect { Core33, Es30 };

// The dialect of this build.
GlDialect BuildGlDialect();

// The shader `source` (written for OpenGL 3.3 core, its first line "#version 330 core") with the version
// header of `dialect`: unchanged for the core profile; for ES 3.0 "#version 300 es" and the precisions ES
// requires a fragment shader to state. Any other source is returned as it is, for the compiler to judge.
std::string WithVersionHeader(std::string_view source, GlDialect dialect);
