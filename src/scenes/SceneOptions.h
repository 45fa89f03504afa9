#pragma once

#include <filesystem>
#include <string>

// Choices the host makes for the scene data before the first scene is built.
namespace scenes {

struct SceneOptions {
    // Adds developer controls to scenes (for example a button that completes the level), so scripted
    // sessions can reach every screen before every objective exists.
    bool developer = false;
    // Where the cross-promotion reads its settings text, list and pictures (ending in "/"); empty: no
    // promotion server, so the fetch fails and the menu shows no icon.
    std::string promoServer;
    // Where the synthesised clips are kept between runs (ClipCache); empty: made afresh at every start.
    std::filesystem::path clipFolder;
    // The clips made with the game's build, read where clipFolder has none; empty: none.
    std::filesystem::path madeClipFolder;
    // Where the levels' files are read from while a designer works on them (the source tree's
    // data/levels): each level start reads its file there, so a changed placement shows at once. Empty:
    // the copies built into the game.
    std::filesystem::path levelFolder;
};

SceneOptions& Options();

} // namespace scenes
