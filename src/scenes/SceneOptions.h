#pragma once

// Choices the host makes for the scene data before the first scene is built.
namespace scenes {

struct SceneOptions {
    // Adds developer controls to scenes (for example a button that completes the level), so scripted
    // sessions can reach every screen before every objective exists.
    bool developer = false;
};

SceneOptions& Options();

} // namespace scenes
