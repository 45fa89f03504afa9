/*
 * Draws shapes and text straight into the bytes of a Picture, clipped to its edges. Fill,
 * FillRect, FrameRect and Text overwrite whole pixels, alpha included, while the smooth shapes
 * blend over what is there by the share of each pixel they cover. That share comes from one of two
 * fillers: FillShape asks an inside test at sample points, and FillByDistance evaluates a signed
 * distance once at the pixel's centre. Both kinds of text read the same glyph table, one as
 * squares and the other as joined strokes.
 */
#include "platform/PictureDraw.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

// Rows run from top to bottom. The drawing loops read columns 0 to 4 without checking a length, so
// each string has to hold five characters.
struct Glyph {
    char c;
    std::array<const char*, 7> rows;
};

// A 5x7 font: '#' marks a lit pixel.
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {',', {"     ", "     ", "     ", "     ", "  #  ", "  #  ", " #   "}},
    {'\'', {"  #  ", "  #  ", "     ", "     ", "     ", "     ", "     "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
};

// Lower-case letters share the upper-case glyphs. The cast to unsigned char is needed because
// toupper is undefined for negative values other than EOF. A character without a glyph, the space
// among them, gives nullptr; callers then draw nothing but still move on by one cell.
const Glyph* Find(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.c == upper) {
            return &glyph;
        }
    }
    return nullptr;
}

constexpr int kAdvance = 6; // five columns and one of space

} // namespace

// Replaces alpha as well, so filling with a fully transparent colour clears the picture.
void PictureDraw::Fill(Picture& picture, Colour colour) {
    FillRect(picture, 0, 0, picture.width, picture.height, colour);
}

void PictureDraw::FillRect(Picture& picture, int x, int y, int width, int height, Colour colour) {
    // Pixel checks no bounds, so a picture whose byte count does not match its size must be turned
    // away before anything is written.
    if (!picture.valid() || picture.empty()) {
        return;
    }
    // Clips to the picture: x = -3 with width 10 gives x0 = 0 and x1 = 7 on a wide enough picture,
    // so seven columns are filled. A negative width or height counts as 0 and leaves the loops
    // empty.
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(picture.width, x + std::max(0, width));
    const int y1 = std::min(picture.height, y + std::max(0, height));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            std::uint8_t* p = picture.Pixel(px, py);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    }
}

// The border lies inside the rectangle as long as thickness fits its sides: with y = 0, height 20
// and thickness 2 the bottom strip starts at row 18. The strips overlap at the corners, which does
// not show because FillRect overwrites instead of blending.
void PictureDraw::FrameRect(Picture& picture, int x, int y, int width, int height, int thickness,
                            Colour colour) {
    FillRect(picture, x, y, width, thickness, colour);
    FillRect(picture, x, y + height - thickness, width, thickness, colour);
    FillRect(picture, x, y, thickness, height, colour);
    FillRect(picture, x + width - thickness, y, thickness, height, colour);
}

// (x, y) is the top-left corner of the first character's cell. Each lit font pixel becomes a
// square of scale by scale pixels, and parts outside the picture are clipped by FillRect.
void PictureDraw::Text(Picture& picture, int x, int y, std::string_view text, int scale, Colour colour) {
    scale = std::max(1, scale);
    int penX = x;
    for (const char c : text) {
        if (const Glyph* glyph = Find(c)) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (glyph->rows[static_cast<std::size_t>(row)][col] == '#') {
                        FillRect(picture, penX + col * scale, y + row * scale, scale, scale, colour);
                    }
                }
            }
        }
        // Runs for characters without a glyph too, so they leave a blank cell and the text stays
        // as wide as TextWidth says. At scale 2 the pen moves 12 pixels.
        penX += kAdvance * scale;
    }
}

int PictureDraw::TextWidth(std::string_view text, int scale) {
    if (text.empty()) {
        return 0;
    }
    // The blank column after the last character is left out: "AB" at scale 2 is (2 * 6 - 1) * 2 =
    // 22 pixels. Bytes are counted, as in Text, so a multi-byte character takes one cell per byte.
    return (static_cast<int>(text.size()) * kAdvance - 1) * std::max(1, scale);
}

// Text wider than the picture gets a negative start and is cut off at both sides.
void PictureDraw::CentredText(Picture& picture, int y, std::string_view text, int scale, Colour colour) {
    Text(picture, (picture.width - TextWidth(text, scale)) / 2, y, text, scale, colour);
}

namespace {

// to - from is computed as int, so a falling channel works as well: 200 to 100 at share 0.25 gives
// 175. The share has to stay within 0..1 for the result to fit a byte.
std::uint8_t Mix(std::uint8_t from, std::uint8_t to, float share) {
    return static_cast<std::uint8_t>(
        std::lround(static_cast<float>(from) + static_cast<float>(to - from) * share));
}

// Source-over blending of `colour` with `coverage` (0..1) onto one pixel.
void Blend(std::uint8_t* p, const PictureDraw::Colour& colour, float coverage) {
    // Coverage and the colour's own alpha multiply: a half-covered pixel in a colour of alpha 128
    // is blended at about 0.25.
    const float a = coverage * static_cast<float>(colour.a) / 255.0f;
    if (a <= 0.0f) {
        return;
    }
    // Most pixels of a shape are inside it, opaque, or on a clear picture; the sums below give exactly
    // the colour (and there, its own alpha), so they are skipped.
    if (a >= 1.0f) {
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        p[3] = 255;
        return;
    }
    if (p[3] == 0) {
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        p[3] = static_cast<std::uint8_t>(std::clamp(std::lround(a * 255.0f), 0L, 255L));
        return;
    }
    const float dstA = static_cast<float>(p[3]) / 255.0f;
    const float outA = a + dstA * (1.0f - a);
    if (outA <= 0.0f) {
        return;
    }
    // Pixels hold colour that is not multiplied by alpha, so the weighted sum is divided by the
    // resulting alpha. Red 255 at a = 0.5 over an opaque red 0 has outA = 1 and gives 127.5,
    // rounded to 128.
    const auto channel = [&](std::uint8_t dst, std::uint8_t src) {
        const float v = (static_cast<float>(src) * a + static_cast<float>(dst) * dstA * (1.0f - a)) / outA;
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    p[0] = channel(p[0], colour.r);
    p[1] = channel(p[1], colour.g);
    p[2] = channel(p[2], colour.b);
    p[3] = static_cast<std::uint8_t>(std::clamp(std::lround(outA * 255.0f), 0L, 255L));
}

// Samples along each side of a pixel: an edge pixel is tested at 4 * 4 = 16 points, so its
// coverage moves in steps of 1/16.
constexpr int kSamples = 4;

// Projects p onto the line through a and b, with t as the share of the way, and clamps t so that a
// point past an end is measured to that end. With a = (0, 0), b = (10, 0) and p = (13, 4), t is
// 1.3, clamped to 1, and the distance is 5. When a equals b the division is skipped and the
// distance to that one point results; SmoothText relies on this for its dots.
float SegmentDistance(PictureDraw::Point p, PictureDraw::Point a, PictureDraw::Point b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    float t = length2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

// The box bounds the pixels that are visited, so parts of the shape outside it are not drawn. It
// also sets the span of the gradient from top to bottom.
void PictureDraw::FillShape(Picture& picture, float x0, float y0, float x1, float y1, const Inside& inside,
                            Colour top, Colour bottom) {
    // The sizes are tested as !(x1 > x0) so that a NaN bound ends here too, since comparisons with
    // NaN are false.
    if (!picture.valid() || picture.empty() || !inside || !(x1 > x0) || !(y1 > y0)) {
        return;
    }
    // Rounds outwards so that partly covered pixels are visited: x0 = 2.3 and x1 = 5.1 give pixels
    // 2 to 5. The other ends are then cut to the picture.
    const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int px1 = std::min(picture.width, static_cast<int>(std::ceil(x1)));
    const int py1 = std::min(picture.height, static_cast<int>(std::ceil(y1)));
    // A box wholly to the left or right of the picture would make px1 - px0 negative, and the cast
    // below would turn that into a huge vector size.
    if (px1 <= px0) {
        return;
    }
    // Pixel corners are shared by four pixels: each row of them is asked once and kept for the next row.
    const std::size_t corners = static_cast<std::size_t>(px1 - px0) + 1;
    // One flag per corner, so a row of 4 pixels has 5. While row py is drawn, upper holds the
    // corners at y = py and lower those at y = py + 1.
    std::vector<char> upper(corners);
    std::vector<char> lower(corners);
    const auto cornerRow = [&](std::vector<char>& row, float fy) {
        for (std::size_t i = 0; i < corners; ++i) {
            row[i] = inside(static_cast<float>(px0 + static_cast<int>(i)), fy) ? 1 : 0;
        }
    };
    // The loop only fills lower, so the top corners of the first row have to be there beforehand.
    if (py0 < py1) {
        cornerRow(upper, static_cast<float>(py0));
    }
    for (int py = py0; py < py1; ++py) {
        // Measured at the row's centre against the unclipped box, so a shape cut off by the
        // picture's edge keeps its gradient. For a box from 0 to 10, row 0 has t = 0.05 and row 9
        // has t = 0.95.
        const float t = std::clamp((static_cast<float>(py) + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f);
        const Colour colour{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t),
                            Mix(top.a, bottom.a, t)};
        cornerRow(lower, static_cast<float>(py) + 1.0f);
        for (int px = px0; px < px1; ++px) {
            // The centre and the four corners agreeing settle the pixel (shapes here are wider than a
            // pixel); only pixels an edge runs through are sampled finely.
            const float fx = static_cast<float>(px);
            const float fy = static_cast<float>(py);
            const bool centre = inside(fx + 0.5f, fy + 0.5f);
            const std::size_t i = static_cast<std::size_t>(px - px0);
            const char c = centre ? 1 : 0;
            if (upper[i] == c && upper[i + 1] == c && lower[i] == c && lower[i + 1] == c) {
                if (centre) {
                    Blend(picture.Pixel(px, py), colour, 1.0f);
                }
                continue;
            }
            int hits = 0;
            // The samples sit in the middle of a 4 by 4 grid, at 0.125, 0.375, 0.625 and 0.875 of
            // the pixel in each direction. Six hits give a coverage of 6/16 = 0.375.
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    hits += inside(static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples,
                                   static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples)
                                ? 1
                                : 0;
                }
            }
            if (hits > 0) {
                Blend(picture.Pixel(px, py), colour, static_cast<float>(hits) / (kSamples * kSamples));
            }
        }
        // The bottom corners of this row are the top corners of the next; the old upper row is
        // overwritten by the next cornerRow call.
        upper.swap(lower);
    }
}

namespace {

// A shape given by its signed distance (negative inside, in pixels): each pixel is covered by
// 0.5 - distance at its centre, clamped, which is the exact share for a straight edge and close to it
// for the gentle curves drawn here. One evaluation per pixel.
template <class Distance>
void FillByDistance(Picture& picture, float x0, float y0, float x1, float y1, const Distance& distance,
                    PictureDraw::Colour top, PictureDraw::Colour bottom) {
    if (!picture.valid() || picture.empty() || !(x1 > x0) || !(y1 > y0)) {
        return;
    }
    const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int px1 = std::min(picture.width, static_cast<int>(std::ceil(x1)));
    const int py1 = std::min(picture.height, static_cast<int>(std::ceil(y1)));
    for (int py = py0; py < py1; ++py) {
        const float t = std::clamp((static_cast<float>(py) + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f);
        const PictureDraw::Colour colour{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t),
                                         Mix(top.b, bottom.b, t), Mix(top.a, bottom.a, t)};
        for (int px = px0; px < px1; ++px) {
            // A distance of -0.5 or less covers the pixel fully, 0 covers half of it, and 0.5 or
            // more leaves it untouched. The soft edge reaches half a pixel beyond the outline, so
            // the box given by the caller must leave room for it.
            const float cover = std::clamp(
                0.5f - distance(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f), 0.0f, 1.0f);
            if (cover > 0.0f) {
                Blend(picture.Pixel(px, py), colour, cover);
            }
        }
    }
}

// Folds the point into one quadrant by symmetry; qx and qy then tell how far it lies beyond the
// rectangle shrunk by radius on each side. For a 100 by 40 box at (0, 0) with radius 10, the point
// (95, 35) has qx = qy = 5, so the distance is 7.07 - 10 = -2.93, inside the corner arc.
float RoundedRectDistance(float px, float py, float x, float y, float width, float height, float radius) {
    const float qx = std::abs(px - (x + width * 0.5f)) - (width * 0.5f - radius);
    const float qy = std::abs(py - (y + height * 0.5f)) - (height * 0.5f - radius);
    // Only the corners' pixels are off both sides; elsewhere the distance is along one axis.
    const float outside = qx <= 0.0f ? std::max(qy, 0.0f) : qy <= 0.0f ? qx : std::hypot(qx, qy);
    // The min term only counts within the shrunken rectangle, where both values are negative, and
    // lets the distance keep falling towards the middle.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

} // namespace

// The box is one pixel larger than the circle on each side, so the soft edge is not cut off.
void PictureDraw::FillCircle(Picture& picture, float cx, float cy, float radius, Colour colour) {
    FillByDistance(
        picture, cx - radius - 1.0f, cy - radius - 1.0f, cx + radius + 1.0f, cy + radius + 1.0f,
        [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, colour, colour);
}

void PictureDraw::FillRing(Picture& picture, float cx, float cy, float outer, float inner, Colour colour) {
    FillByDistance(
        picture, cx - outer - 1.0f, cy - outer - 1.0f, cx + outer + 1.0f, cy + outer + 1.0f,
        [=](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            // The larger of two distances keeps what lies in both shapes: within outer and beyond
            // inner. With outer 10 and inner 6, d = 8 gives -2, in the ring, and d = 5 gives 1, in
            // the hole.
            return std::max(d - outer, inner - d);
        },
        colour, colour);
}

void PictureDraw::FillRoundedRect(Picture& picture, float x, float y, float width, float height, float radius,
                                  Colour colour) {
    FillRoundedRect(picture, x, y, width, height, radius, colour, colour);
}

void PictureDraw::FillRoundedRect(Picture& picture, float x, float y, float width, float height, float radius,
                                  Colour top, Colour bottom) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return;
    }
    // A radius above half the shorter side would turn the shrunken rectangle inside out: 100 by 40
    // with radius 30 is drawn with 20, giving half-round ends. The size check above must come
    // first, because std::clamp needs its upper limit not to be below the lower one.
    radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    // The box needs no margin here: a straight side only covers pixels it reaches into, and
    // rounding outwards already includes those.
    FillByDistance(
        picture, x, y, x + width, y + height,
        [=](float px, float py) { return RoundedRectDistance(px, py, x, y, width, height, radius); }, top,
        bottom);
}

// Even-odd rule: each edge crossed by a ray from the point towards +x flips the answer, so an area
// the outline encloses twice counts as outside.
bool PictureDraw::InPolygon(const std::vector<Point>& corners, float x, float y) {
    bool inside = false;
    const std::size_t n = corners.size();
    // j trails i by one and starts at the last corner, which closes the outline. For an empty list
    // n - 1 wraps round, but the loop never runs and the result is false.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& a = corners[i];
        const Point& b = corners[j];
        // Exactly one end must lie below y in the sense of the strict comparison. A corner shared
        // by two edges is thus not counted twice when the outline passes through it, and
        // horizontal edges are skipped, so the division never has a zero divisor.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

void PictureDraw::FillPolygon(Picture& picture, const std::vector<Point>& corners, Colour colour) {
    if (corners.size() < 3) {
        return;
    }
    // The bounding box of the corners limits how many pixels FillShape has to test.
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    FillShape(
        picture, x0, y0, x1, y1, [&corners](float x, float y) { return InPolygon(corners, x, y); }, colour,
        colour);
}

// Covers everything within half the width of the segment, so the ends are round and reach half the
// width past from and to. Equal ends give a round dot.
void PictureDraw::Line(Picture& picture, Point from, Point to, float width, Colour colour) {
    const float half = width * 0.5f;
    FillByDistance(
        picture, std::min(from.x, to.x) - half - 1.0f, std::min(from.y, to.y) - half - 1.0f,
        std::max(from.x, to.x) + half + 1.0f, std::max(from.y, to.y) + half + 1.0f,
        [=](float x, float y) {
            return SegmentDistance({x, y}, from, to) - half;
        },
        colour, colour);
}

// Even corners are the tips and odd ones the notches; inner is a share of radius, not a length.
// The corners follow each other in steps of 36 degrees, in outline order as FillPolygon needs
// them. With y pointing down, the start at -90 degrees is straight up: radius 10 around (0, 0)
// begins at (0, -10).
std::vector<PictureDraw::Point> PictureDraw::StarCorners(float cx, float cy, float radius, float inner) {
    std::vector<Point> corners;
    corners.reserve(10);
    for (int k = 0; k < 10; ++k) {
        const float r = k % 2 == 0 ? radius : radius * inner;
        const float angle = -1.5707963f + 3.14159265f * static_cast<float>(k) / 5.0f;
        corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return corners;
}

void PictureDraw::SmoothText(Picture& picture, float x, float y, std::string_view text, float scale,
                             Colour colour) {
    scale = std::max(1.0f, scale);
    // The lit font pixels of the whole text as stroke segments between neighbours, so the letters are
    // drawn in one pass and overlapping strokes do not darken where they meet.
    std::vector<std::pair<Point, Point>> strokes;
    float penX = x;
    for (const char c : text) {
        if (const Glyph* glyph = Find(c)) {
            const auto lit = [glyph](int row, int col) {
                return row >= 0 && row < 7 && col >= 0 && col < 5 &&
                       glyph->rows[static_cast<std::size_t>(row)][col] == '#';
            };
            const auto centre = [&](int row, int col) {
                return Point{penX + (static_cast<float>(col) + 0.5f) * scale,
                             y + (static_cast<float>(row) + 0.5f) * scale};
            };
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (!lit(row, col)) {
                        continue;
                    }
                    // A stroke of no length draws a dot, so a lit pixel without neighbours, such
                    // as the one at the foot of '!', still appears.
                    strokes.emplace_back(centre(row, col), centre(row, col));
                    // Neighbours are only looked for to the right and below, so each join is added
                    // once.
                    if (lit(row, col + 1)) {
                        strokes.emplace_back(centre(row, col), centre(row, col + 1));
                    }
                    if (lit(row + 1, col)) {
                        strokes.emplace_back(centre(row, col), centre(row + 1, col));
                    }
                    // Diagonals only where no straight step joins the two pixels already.
                    if (lit(row + 1, col + 1) && !lit(row, col + 1) && !lit(row + 1, col)) {
                        // The arms of 'X' are joined like this, where the row "#   #" meets " # #
                        // ".
                        strokes.emplace_back(centre(row, col), centre(row + 1, col + 1));
                    }
                    if (lit(row + 1, col - 1) && !lit(row, col - 1) && !lit(row + 1, col)) {
                        strokes.emplace_back(centre(row, col), centre(row + 1, col - 1));
                    }
                }
            }
        }
        penX += kAdvance * scale;
    }
    if (strokes.empty()) {
        return;
    }
    // Strokes are 1.1 font pixels wide, so each reaches 0.05 * scale past the cells of its lit
    // pixels.
    const float half = scale * 0.55f;
    const float width = SmoothTextWidth(text, scale);
    FillByDistance(
        picture, x - half - 1.0f, y - half - 1.0f, x + width + half + 1.0f, y + 7.0f * scale + half + 1.0f,
        [&](float px, float py) {
            // Far enough to give no coverage: scale is at least 1, so a pixel with no stroke near
            // it keeps a distance of 2 or more.
            float nearest = scale * 2.0f;
            for (const auto& [a, b] : strokes) {
                // The ends of a stroke are at most one column apart, so a point this far sideways
                // from both is over 1.6 * scale from all of it. Less the half width, that leaves
                // more than 1.05 * scale, which covers nothing; skipping saves the distance
                // computation.
                if (std::abs(px - a.x) > scale * 1.6f && std::abs(px - b.x) > scale * 1.6f) {
                    continue;
                }
                nearest = std::min(nearest, SegmentDistance({px, py}, a, b) - half);
            }
            return nearest;
        },
        colour, colour);
}

// Counts cells as TextWidth does, but keeps fractions: "AB" at scale 1.5 is 11 * 1.5 = 16.5 pixels
// wide. Scales below 1 count as 1, as in SmoothText, so that the two agree.
float PictureDraw::SmoothTextWidth(std::string_view text, float scale) {
    if (text.empty()) {
        return 0.0f;
    }
    return (static_cast<float>(text.size()) * kAdvance - 1.0f) * std::max(1.0f, scale);
}

void PictureDraw::CentredSmoothText(Picture& picture, float y, std::string_view text, float scale,
                                    Colour colour) {
    // The start may fall on a fraction of a pixel, which the blended edges can show.
    SmoothText(picture, (static_cast<float>(picture.width) - SmoothTextWidth(text, scale)) * 0.5f, y, text,
               scale, colour);
}
