#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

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

    // Antialiased shapes, in picture pixels from the top-left corner with y running down (pixel (x, y)
    // covers x..x+1, y..y+1). Each pixel is blended over what is there by the share of it the shape
    // covers (4 x 4 samples), times the colour's alpha; a shape lying partly outside is clipped.
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
    // True where a point lies inside the shape.
    using Inside = std::function<bool(float x, float y)>;
    // Any shape within the box (x0, y0)-(x1, y1), shaded from `top` at y0 to `bottom` at y1.
    static void FillShape(Picture& picture, float x0, float y0, float x1, float y1, const Inside& inside,
                          Colour top, Colour bottom);
    static void FillCircle(Picture& picture, float cx, float cy, float radius, Colour colour);
    // The band between two circles around one centre.
    static void FillRing(Picture& picture, float cx, float cy, float outer, float inner, Colour colour);
    static void FillRoundedRect(Picture& picture, float x, float y, float width, float height, float radius,
                                Colour colour);
    static void FillRoundedRect(Picture& picture, float x, float y, float width, float height, float radius,
                                Colour top, Colour bottom);
    // A polygon by its corners in order (either winding; self-crossing ones by the even-odd rule).
    static void FillPolygon(Picture& picture, const std::vector<Point>& corners, Colour colour);
    // A straight stroke with round ends.
    static void Line(Picture& picture, Point from, Point to, float width, Colour colour);
    // The corners of a five-point star around (cx, cy), its first point straight up; `inner` is the
    // radius of the notches as a share of `radius`.
    static std::vector<Point> StarCorners(float cx, float cy, float radius, float inner = 0.45f);
    // Text in the same 5x7 font drawn as smooth round strokes (each font pixel `scale` picture pixels),
    // for the bigger letters of drawn pictures.
    static void SmoothText(Picture& picture, float x, float y, std::string_view text, float scale,
                           Colour colour);
    static void CentredSmoothText(Picture& picture, float y, std::string_view text, float scale,
                                  Colour colour);
    static float SmoothTextWidth(std::string_view text, float scale);
    // Whether a point lies inside a polygon (even-odd rule).
    static bool InPolygon(const std::vector<Point>& corners, float x, float y);
};
