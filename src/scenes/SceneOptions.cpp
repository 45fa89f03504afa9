/*
 * Holds the options object shared by the whole program, built with its defaults on first use.
 */
#include "scenes/SceneOptions.h"

namespace scenes {

SceneOptions& Options() {
    static SceneOptions options;
    return options;
}

} // namespace scenes
