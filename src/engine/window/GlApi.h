#pragma once

// The GL entry points: OpenGL 3.3 core through libepoxy in the window, OpenGL ES 3.0 (WebGL2) from the
// toolchain in the browser. The renderer keeps to what both have.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
