#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Picture.h"

// Drawing into a Picture, for the pictures our own code makes (cards, notices, placeholders). Everything
// is clipped to the picture; nothing here can write outside it.
class PictureDraw {
public:
    struct Colour {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        std::uint8_t a = 255;
    };

    static void Fill(Picture& picture, Colour colour);
    static void FillRect(Picture& picture, int x, int y, int width, int height, Colour colour);
    // A frame `thickness` pixels wide along the inside of the rectangle.
    static void FrameRect(Picture& picture, int x, int y, int width, int height, int thickness,
                          Colour colour);
    // Text in a 5x7 pixel font, each font pixel `scale` picture pixels, from the top-left corner (x, y).
    // Letters are drawn in capitals; characters the font lacks are drawn as spaces.
    static void Text(Picture& picture, int x, int y, std::string_view text, int scale, Colour colour);
    // The width and height Text would cover.
    static int TextWidth(std::string_view text, int scale);
    static int TextHeight(int scale) { return 7 * scale; }
    // Text centred horizontally on the picture, top at y.
    static void CentredText(Picture& picture, int y, std::string_view text, int scale, Colour colour);
};
