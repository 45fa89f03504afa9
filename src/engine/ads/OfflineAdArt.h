#pragma once

#include <cstdint>
#include <string>

#include "platform/Picture.h"

// The look of our offline test ads: each card and banner advertises one of the studio's other (made up)
// games, drawn by code, and says plainly that it is a test ad. Which game is picked from a number (the
// ad's id), so a run shows them in turn.
class OfflineAdArt {
public:
    struct Close {
        int x = 0, y = 0, size = 0; // the close control's box in card pixels
    };

    static constexpr int kGameCount = 5;

    // A full-screen card: the game's art and pitch, a "TEST AD" badge with the ad's kind and unit, the
    // seconds left (when `seconds` >= 0) and the close control in `close`.
    static void DrawCard(Picture& card, std::uint64_t game, const std::string& kind, const std::string& unit,
                         int seconds, Close close);
    // A banner of the picture's size: the game's icon and name, "TEST AD" and a play button.
    static void DrawBanner(Picture& banner, std::uint64_t game, const std::string& unit);
    // The name of game `game` (modulo kGameCount), as the ads print it.
    static const char* GameName(std::uint64_t game);
};
