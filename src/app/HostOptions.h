#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/RandomGenerator.h"

// The program's command line. The game itself has no configuration flags; these are tool flags of the
// host (which backends, where files go, what drives the session).
struct HostOptions {
    bool headless = false;
    std::optional<std::string> playScript; // a file, or "-" for standard input
    std::filesystem::path dataDir;
    float frameStep = 1.0f / 60.0f;
    // The shortest --frame-step taken: a thousand frames a second is already finer than anything in the
    // game needs, and below it every wait of the game's (a splash, a countdown) is millions of frames.
    static constexpr float kShortestFrameStep = 0.001f;
    std::uint32_t seed = RandomGenerator::kDefaultSeed; // --seed: where the game's random numbers start
    bool fullscreen = false;
    bool shadowMap = false; // --shadow-map: the window draws the sun's shadow map round the camera
    std::optional<std::string> screenshot; // a PNG of the last frame of the --play script
    std::optional<std::string> record;     // --record FILE: the window session's input as a script
    bool developer = false;                // --dev: developer controls in the scenes
    bool verbose = false;                  // --verbose: debug lines on the terminal and in the overlay
    bool autoplay = false;                 // --autoplay: the bot plays the levels
    std::vector<int> levels;               // --levels: which ones (default every level)
    int rounds = 1;                        // --rounds: how many times over
    std::string adsConfig; // --ads: how the offline ad networks answer (empty: their defaults)
    // --promo-server URL: where the cross-promotion reads settings.txt, games.txt and games/<line>;
    // always ends in "/". Without it the game reads its embedded promotion folder.
    std::optional<std::string> promoServer;
    bool help = false;
    std::vector<std::string> errors;

    static HostOptions Parse(const std::vector<std::string>& arguments);
    // The user's data folder: $XDG_DATA_HOME/family-errands, else ~/.local/share/family-errands.
    static std::filesystem::path DefaultDataDir();
    static const char* Usage();
    // The promotion address of this run: promoServer when given, else EmbeddedPromoFolder().
    std::string PromoServer() const;
    // The promotion folder the build made, as a file:// address ending in "/": the installed copy next to
    // the program (<prefix>/share/family-errands/promo) when there is one, else the build tree's.
    static std::string EmbeddedPromoFolder();
    // A file:// address of an absolute folder, percent-encoded, ending in "/".
    static std::string FolderAddress(const std::filesystem::path& folder);
};
