/*
 * Draws the interface's pictures in code: named icons, button faces and panel faces, each at the
 * pixel size asked for. An icon's name finds a drawing function in a table, and Get runs it with a
 * Pen that scales design units to pixels, first for the shadow unless the icon is flat, then in
 * the real colours. Finished pictures are kept in static maps, so a repeated request returns the
 * same shared, read-only picture. Entries are not evicted, so each distinct size asked for keeps
 * its memory until the program ends.
 */
#include "scenes/art/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

#include "platform/Log.h"
#include "platform/PictureDraw.h"

namespace {

using Colour = PictureDraw::Colour;
using Point = PictureDraw::Point;

constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kShadow{0, 0, 0, 80};
// How far the shadow lies below the icon, in design units.
constexpr float kShadowDrop = 2.5f;

// Draws in design units (the icon is 100 x 100 of them) onto a picture of any size. A pen that draws
// the shadow paints every shape in the shadow colour, moved down a little.
class Pen {
public:
    // The scale comes from the width alone, so the picture should be square, as Get makes it. At
    // 64 pixels the scale is 0.64 and the shadow's drop of 2.5 units becomes 1.6 pixels.
    Pen(Picture& picture, bool shadow)
        : m_picture(picture), m_scale(static_cast<float>(picture.width) / 100.0f), m_shadow(shadow),
          m_drop(shadow ? kShadowDrop : 0.0f) {}

    // The shadow pass replaces alpha as well as hue, so a see-through shape casts the same shadow
    // as a solid one.
    Colour C(Colour colour) const { return m_shadow ? kShadow : colour; }
    // For lengths, which must not get the drop; positions go through P, or add m_drop to y before
    // scaling.
    float S(float v) const { return v * m_scale; }
    Point P(float x, float y) const { return {S(x), S(y + m_drop)}; }

    void Circle(float x, float y, float r, Colour c) {
        PictureDraw::FillCircle(m_picture, S(x), S(y + m_drop), S(r), C(c));
    }
    void Ring(float x, float y, float outer, float inner, Colour c) {
        PictureDraw::FillRing(m_picture, S(x), S(y + m_drop), S(outer), S(inner), C(c));
    }
    void Rect(float x, float y, float w, float h, float r, Colour c) {
        PictureDraw::FillRoundedRect(m_picture, S(x), S(y + m_drop), S(w), S(h), S(r), C(c));
    }
    // Both ends of the gradient pass through C, so in the shadow pass they become equal and the
    // shape is flat.
    void Rect(float x, float y, float w, float h, float r, Colour top, Colour bottom) {
        PictureDraw::FillRoundedRect(m_picture, S(x), S(y + m_drop), S(w), S(h), S(r), C(top), C(bottom));
    }
    void Line(float x0, float y0, float x1, float y1, float width, Colour c) {
        PictureDraw::Line(m_picture, P(x0, y0), P(x1, y1), S(width), C(c));
    }
    // Taken by value because the corners are converted to pixels in place.
    void Polygon(std::vector<Point> corners, Colour c) {
        for (Point& p : corners) {
            p = P(p.x, p.y);
        }
        PictureDraw::FillPolygon(m_picture, corners, C(c));
    }
    // `inner` is a fraction of r, not a length, so it is passed on unscaled: r 47 with 0.46 puts
    // the inner corners about 21.6 units from the centre.
    void Star(float x, float y, float r, float inner, Colour top, Colour bottom) {
        const std::vector<Point> corners = PictureDraw::StarCorners(S(x), S(y + m_drop), S(r), inner);
        PictureDraw::FillShape(
            m_picture, S(x - r), S(y + m_drop - r), S(x + r), S(y + m_drop + r),
            [&corners](float px, float py) { return PictureDraw::InPolygon(corners, px, py); }, C(top),
            C(bottom));
    }
    // The part of a ring between two angles (degrees, 0 pointing right, growing clockwise on screen).
    void Arc(float x, float y, float outer, float inner, float from, float to, Colour c) {
        const float cx = S(x), cy = S(y + m_drop), o2 = S(outer) * S(outer), i2 = S(inner) * S(inner);
        // The angles are compared with atan2's result, so they must lie within -180 to 180 with
        // `from` not above `to`. An arc across the left-hand side, say 170 to 190, needs two
        // calls.
        const float a0 = from * 3.14159265f / 180.0f, a1 = to * 3.14159265f / 180.0f;
        PictureDraw::FillShape(
            m_picture, cx - S(outer), cy - S(outer), cx + S(outer), cy + S(outer),
            [=](float px, float py) {
                // Squared distances avoid a root per pixel. In "sound-on", the point (64, 50) is
                // 16 from the centre (48, 50): 256 lies between 169 and 400 and its angle is 0, so
                // the inner wave covers it.
                const float d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
                const float a = std::atan2(py - cy, px - cx);
                return d2 <= o2 && d2 >= i2 && a >= a0 && a <= a1;
            },
            C(c), C(c));
    }

private:
    // Held by reference, so drawing must be finished before the picture is moved into its shared
    // pointer.
    Picture& m_picture;
    float m_scale;
    bool m_shadow;
    float m_drop;
};

using Drawing = std::function<void(Pen&)>;

// The box runs to x 30 and the cone starts at 26, an overlap that leaves no seam. Everything right
// of 48 stays free for the waves or the cross.
void Speaker(Pen& pen) {
    pen.Rect(12, 38, 18, 24, 3, kWhite);
    pen.Polygon({{26, 38}, {48, 18}, {48, 82}, {26, 62}}, kWhite);
}

// The beam ends flush with the stems: 40.5 - 3.5 gives 37 and 76.5 + 3.5 gives 80, so changing a
// stem's place or width means moving the beam's corners too.
void Notes(Pen& pen) {
    pen.Circle(32, 74, 11, kWhite);
    pen.Circle(68, 66, 11, kWhite);
    pen.Line(40.5f, 74, 40.5f, 26, 7, kWhite);
    pen.Line(76.5f, 66, 76.5f, 18, 7, kWhite);
    pen.Polygon({{37, 20}, {80, 10}, {80, 24}, {37, 34}}, kWhite);
}

// `x` is the car's left edge and the body is 66 wide. At 2 it ends at 68, leaving room for an
// arrow on the right; at 32 it ends at 98, leaving room on the left.
void Car(Pen& pen, float x) {
    pen.Polygon({{x + 12, 52}, {x + 20, 34}, {x + 46, 34}, {x + 56, 52}}, kWhite);
    pen.Rect(x, 48, 66, 24, 8, kWhite);
    pen.Circle(x + 16, 74, 9, {120, 120, 120, 255});
    pen.Circle(x + 50, 74, 9, {120, 120, 120, 255});
    pen.Rect(x + 22, 38, 9, 11, 2, {150, 170, 190, 255});
    pen.Rect(x + 35, 38, 9, 11, 2, {150, 170, 190, 255});
}

// The pointing hand, grown by `g` design units all round (for its dark outline).
void PointingHand(Pen& pen, float g, Colour c) {
    // Strokes widen by 2 * g because width counts both sides; the palm's corner moves out by g
    // while its size grows by 2 * g. With g 4 the palm goes from 30..74 to 26..78 across.
    pen.Line(46, 14, 46, 52, 15 + 2 * g, c);
    pen.Rect(30 - g, 44 - g, 44 + 2 * g, 44 + 2 * g, 14 + g, c);
    pen.Line(57, 50, 57, 56, 12 + 2 * g, c);
    pen.Line(67, 52, 67, 58, 11 + 2 * g, c);
    pen.Line(34, 70, 20, 56, 12 + 2 * g, c);
}

// Built on the first call. The transparent std::less<> lets Get search by string_view without
// making a string. A new icon needs just an entry here, plus its name in Flat if it should cast no
// shadow.
const std::map<std::string, Drawing, std::less<>>& Drawings() {
    static const std::map<std::string, Drawing, std::less<>> drawings = {
        {"pause",
         [](Pen& p) {
             p.Rect(26, 18, 18, 64, 6, kWhite);
             p.Rect(56, 18, 18, 64, 6, kWhite);
         }},
        {"back",
         [](Pen& p) {
             p.Polygon({{14, 50}, {46, 18}, {46, 38}, {84, 38}, {84, 62}, {46, 62}, {46, 82}}, kWhite);
         }},
        {"left",
         [](Pen& p) {
             p.Polygon({{16, 50}, {72, 16}, {62, 50}, {72, 84}}, kWhite);
         }},
        {"right",
         [](Pen& p) {
             p.Polygon({{84, 50}, {28, 16}, {38, 50}, {28, 84}}, kWhite);
         }},
        {"throttle",
         [](Pen& p) {
             p.Rect(30, 8, 40, 84, 10, kWhite);
             // Ribs start at y 18, 32, 46, 60 and 74; the last ends at 79, inside the pedal's 8 to
             // 92.
             for (int k = 0; k < 5; ++k) {
                 p.Rect(38, 18 + 14.0f * static_cast<float>(k), 24, 5, 2, {140, 140, 140, 255});
             }
         }},
        {"brake",
         [](Pen& p) {
             p.Rect(14, 28, 72, 46, 10, kWhite);
             for (int k = 0; k < 4; ++k) {
                 p.Rect(24 + 15.0f * static_cast<float>(k), 36, 6, 30, 2, {140, 140, 140, 255});
             }
         }},
        {"leave-car",
         [](Pen& p) {
             Car(p, 2);
             p.Polygon({{72, 32}, {82, 32}, {82, 20}, {98, 40}, {82, 60}, {82, 48}, {72, 48}}, kWhite);
         }},
        {"enter-car",
         [](Pen& p) {
             Car(p, 32);
             // The same arrow as in "leave-car", moved 70 to the left, so it points at the car
             // instead of away from it.
             p.Polygon({{2, 32}, {12, 32}, {12, 20}, {28, 40}, {12, 60}, {12, 48}, {2, 48}}, kWhite);
         }},
        {"hand",
         [](Pen& p) {
             p.Rect(26, 44, 46, 44, 15, kWhite);
             p.Line(33, 50, 33, 24, 11, kWhite);
             p.Line(45, 48, 45, 14, 11, kWhite);
             p.Line(57, 48, 57, 16, 11, kWhite);
             p.Line(68, 52, 68, 28, 10, kWhite);
             p.Line(29, 72, 14, 52, 12, kWhite);
         }},
        {"punch",
         [](Pen& p) {
             p.Rect(28, 30, 52, 46, 12, kWhite);
             // Knuckles at 37, 49.5, 62 and 74.5 are closer together than their diameter of 18, so
             // they merge into one bumpy edge.
             for (int k = 0; k < 4; ++k) {
                 p.Circle(37 + 12.5f * static_cast<float>(k), 32, 9, kWhite);
             }
             p.Line(34, 58, 60, 58, 8, {170, 170, 170, 255});
             p.Rect(38, 72, 32, 18, 4, kWhite);
             p.Line(6, 40, 18, 40, 5, kWhite);
             p.Line(3, 53, 18, 53, 5, kWhite);
             p.Line(6, 66, 18, 66, 5, kWhite);
         }},
        {"kick",
         [](Pen& p) {
             p.Line(30, 8, 38, 48, 18, kWhite);
             p.Line(38, 48, 54, 70, 16, kWhite);
             p.Polygon({{46, 64}, {78, 66}, {86, 74}, {84, 84}, {46, 84}}, kWhite);
             p.Star(82, 34, 14, 0.45f, kWhite, kWhite);
         }},
        {"music-on", [](Pen& p) { Notes(p); }},
        {"music-off",
         [](Pen& p) {
             Notes(p);
             // Drawn last so that the stroke lies over the notes.
             p.Line(14, 14, 86, 86, 10, {235, 70, 60, 255});
         }},
        {"sound-on",
         [](Pen& p) {
             Speaker(p);
             p.Arc(48, 50, 20, 13, -55, 55, kWhite);
             p.Arc(48, 50, 36, 29, -55, 55, kWhite);
         }},
        {"sound-off",
         [](Pen& p) {
             Speaker(p);
             p.Line(60, 36, 86, 64, 9, {235, 70, 60, 255});
             p.Line(86, 36, 60, 64, 9, {235, 70, 60, 255});
         }},
        {"padlock",
         [](Pen& p) {
             // The half ring's radii of 16 and 26 about x 50 end at 24..34 and 66..76, exactly
             // where the two legs continue it downwards. The body, drawn afterwards from y 48,
             // covers the legs' lower ends.
             p.Arc(50, 42, 26, 16, -180, 0, {205, 210, 220, 255});
             p.Rect(24, 40, 10, 16, 0, {205, 210, 220, 255});
             p.Rect(66, 40, 10, 16, 0, {205, 210, 220, 255});
             p.Rect(16, 48, 68, 46, 10, {252, 208, 80, 255}, {212, 146, 28, 255});
             p.Circle(50, 64, 7, {90, 60, 20, 255});
             p.Polygon({{46, 66}, {54, 66}, {57, 84}, {43, 84}}, {90, 60, 20, 255});
         }},
        {"star-filled",
         [](Pen& p) {
             p.Star(50, 53, 47, 0.46f, {196, 120, 16, 255}, {170, 96, 10, 255});
             p.Star(50, 53, 39, 0.46f, {255, 232, 110, 255}, {250, 168, 28, 255});
         }},
        {"star-empty",
         [](Pen& p) {
             // Same centre and radii as "star-filled", so exchanging the two icons changes colours
             // without shifting the shape.
             p.Star(50, 53, 47, 0.46f, {150, 156, 172, 255}, {120, 126, 142, 255});
             p.Star(50, 53, 39, 0.46f, {58, 64, 82, 255}, {44, 50, 66, 255});
         }},
        {"hand-cursor",
         [](Pen& p) {
             // The grown dark hand goes first; the white one over it leaves the outline showing
             // around the edge.
             PointingHand(p, 4, {40, 40, 60, 255});
             PointingHand(p, 0, kWhite);
         }},
        {"close",
         [](Pen& p) {
             p.Circle(50, 50, 44, {255, 255, 255, 255});
             // A square of 80 with corner radius 40 is a circle, drawn this way because Rect takes
             // a gradient and Circle does not. The white disc of radius 44 beneath shows as a rim
             // 4 wide.
             p.Rect(10, 10, 80, 80, 40, {236, 84, 72, 255}, {186, 38, 38, 255});
             p.Line(34, 34, 66, 66, 11, kWhite);
             p.Line(66, 34, 34, 66, 11, kWhite);
         }},
        {"sparkle",
         [](Pen& p) {
             p.Polygon({{50, 4}, {60, 40}, {96, 50}, {60, 60}, {50, 96}, {40, 60}, {4, 50}, {40, 40}},
                       kWhite);
         }},
        {"swipe",
         [](Pen& p) {
             p.Polygon({{4, 50},
                        {26, 30},
                        {26, 42},
                        {74, 42},
                        {74, 30},
                        {96, 50},
                        {74, 70},
                        {74, 58},
                        {26, 58},
                        {26, 70}},
                       kWhite);
         }},
        {"joystick-base",
         [](Pen& p) {
             p.Circle(50, 50, 47, {20, 24, 36, 70});
             p.Ring(50, 50, 48, 45, {255, 255, 255, 150});
             p.Polygon({{50, 8}, {58, 18}, {42, 18}}, {255, 255, 255, 170});
             p.Polygon({{50, 92}, {58, 82}, {42, 82}}, {255, 255, 255, 170});
             p.Polygon({{8, 50}, {18, 42}, {18, 58}}, {255, 255, 255, 170});
             p.Polygon({{92, 50}, {82, 42}, {82, 58}}, {255, 255, 255, 170});
         }},
        {"joystick-knob",
         [](Pen& p) {
             p.Rect(4, 4, 92, 92, 46, {252, 252, 255, 240}, {186, 196, 214, 240});
             p.Ring(50, 50, 46, 42, {255, 255, 255, 255});
             p.Circle(50, 50, 20, {150, 160, 180, 120});
         }},
    };
    return drawings;
}

// Icons that lie flat (no shadow): the joystick's parts are see-through already.
bool Flat(std::string_view name) {
    return name == "joystick-base" || name == "joystick-knob" || name == "swipe";
}

// There is one map per Key type, not per caller. Icons, button faces and panel faces stay apart
// because their keys differ in type; another kind of picture keyed by pair<int, int> would share
// entries with the panels.
template <class Key> std::map<Key, std::shared_ptr<const Picture>>& CacheOf() {
    static std::map<Key, std::shared_ptr<const Picture>> cache;
    return cache;
}

} // namespace

std::shared_ptr<const Picture> UiIcons::Get(std::string_view name, int size) {
    const auto& drawings = Drawings();
    const auto found = drawings.find(name);
    // Sizes 8 to 1024 are accepted, both ends included. Others are refused rather than clamped, so
    // callers must be ready for null; a refusal is not cached and logs again each time.
    if (found == drawings.end() || size < 8 || size > 1024) {
        Log::Error("UiIcons: no icon \"" + std::string(name) + "\" at size " + std::to_string(size));
        return nullptr;
    }
    auto& cache = CacheOf<std::pair<std::string, int>>();
    const std::pair<std::string, int> key(name, size);
    if (const auto hit = cache.find(key); hit != cache.end()) {
        return hit->second;
    }
    Picture picture(size, size);
    // The same drawing runs twice, shadow first, so that the icon's own shapes cover all but the
    // part that sticks out below.
    if (!Flat(name)) {
        Pen shadow(picture, true);
        found->second(shadow);
    }
    Pen pen(picture, false);
    found->second(pen);
    auto shared = std::make_shared<const Picture>(std::move(picture));
    cache.emplace(key, shared);
    return shared;
}

// Follows the map's order, so the names come sorted, and is built once from the same table Get
// searches.
const std::vector<std::string>& UiIcons::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, drawing] : Drawings()) {
            list.push_back(name);
        }
        return list;
    }();
    return names;
}

std::shared_ptr<const Picture> UiIcons::ButtonFace(int width, int height, bool pressed) {
    // Clamped before the key is made, so widths 0 and 1 share one entry and an oversized request
    // yields the 2048 picture. Unlike Get, this does not return null.
    width = std::clamp(width, 1, 2048);
    height = std::clamp(height, 1, 2048);
    auto& cache = CacheOf<std::tuple<int, int, bool>>();
    const std::tuple<int, int, bool> key(width, height, pressed);
    if (const auto hit = cache.find(key); hit != cache.end()) {
        return hit->second;
    }
    Picture picture(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Both follow the height up to a cap: 84 gives a radius of 25.2 and a lip of 5.88, while 110
    // would give 33 and 7.7 and is held to 26 and 7.
    const float radius = std::min(h * 0.3f, 26.0f);
    const float lip = std::clamp(h * 0.07f, 2.0f, 7.0f);
    if (pressed) {
        // The pressed face sits lower by the lip, where the raised button has its dark base, so it
        // appears to sink without the picture changing size.
        PictureDraw::FillRoundedRect(picture, 0, lip, w, h - lip, radius, {190, 190, 190, 255},
                                     {228, 228, 228, 255});
    } else {
        // The base goes down first; the face on top ends one lip higher, leaving a dark strip
        // along the bottom edge.
        PictureDraw::FillRoundedRect(picture, 0, lip, w, h - lip, radius, {150, 150, 150, 255});
        PictureDraw::FillRoundedRect(picture, 0, 0, w, h - lip, radius, {246, 246, 246, 255},
                                     {206, 206, 206, 255});
        // A soft gloss over the upper half.
        PictureDraw::FillRoundedRect(picture, radius * 0.4f, h * 0.06f, w - radius * 0.8f, (h - lip) * 0.42f,
                                     radius * 0.8f, {255, 255, 255, 70}, {255, 255, 255, 0});
    }
    auto shared = std::make_shared<const Picture>(std::move(picture));
    cache.emplace(key, shared);
    return shared;
}

std::shared_ptr<const Picture> UiIcons::PanelFace(int width, int height) {
    width = std::clamp(width, 1, 2048);
    height = std::clamp(height, 1, 2048);
    auto& cache = CacheOf<std::pair<int, int>>();
    const std::pair<int, int> key(width, height);
    if (const auto hit = cache.find(key); hit != cache.end()) {
        return hit->second;
    }
    Picture picture(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Uses the shorter side, so a long thin panel keeps modest corners: 860 x 400 is capped at 22,
    // while 200 x 50 gets 10.
    const float radius = std::min(std::min(w, h) * 0.2f, 22.0f);
    PictureDraw::FillRoundedRect(picture, 0, 0, w, h, radius, {255, 255, 255, 255});
    // Inset by 3 on each side, with the radius cut by the same 3 so that the white border keeps
    // its width around the corners.
    PictureDraw::FillRoundedRect(picture, 3, 3, w - 6, h - 6, radius - 3, {236, 236, 236, 255},
                                 {212, 212, 212, 255});
    auto shared = std::make_shared<const Picture>(std::move(picture));
    cache.emplace(key, shared);
    return shared;
}
