#include "support/SanitizerQuiet.h"

#include <initializer_list>

#include <dlfcn.h>

// SDL loads the GL and X extension libraries itself and unloads them when video stops; whatever those
// libraries keep for the life of the process then shows up as leaks in unknown modules. Kept loaded
// (RTLD_NODELETE), their memory stays reachable and the leak check sees only our code.
void KeepGraphicsLibrariesLoaded() {
    static const bool loaded = [] {
        for (const char* library :
             {"libGL.so.1", "libEGL.so.1", "libGLX_mesa.so.0", "libX11.so.6", "libXext.so.6", "libXi.so.6",
              "libXrandr.so.2", "libXcursor.so.1", "libXss.so.1", "libXfixes.so.3", "libXinerama.so.1",
              "libxkbcommon.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
        return true;
    }();
    (void)loaded;
}

// D-Bus (opened by SDL for the screen saver and input methods) keeps a buffer for the life of the
// process by design.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
