/*
 * Paints the test ads into pictures the caller supplies, with no image files: a table of five
 * games gives each its texts, colours and an icon painter, and a number taken modulo five picks
 * the game. Both painters look up the game first, then paint from back to front, since later
 * shapes cover or tint earlier ones. Positions and sizes are mostly shares of the picture's width
 * and height, so one layout serves several sizes. No drawing state is kept between calls. The
 * caller owns the picture and gives the place of a card's close control.
 */
#include "engine/ads/OfflineAdArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/PictureDraw.h"

namespace {

using Colour = PictureDraw::Colour;

constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kInk{24, 26, 34, 255};
constexpr Colour kBadge{255, 214, 64, 255};

// One advertised game. `icon` works in shares of the `size` it is given, so the same art fills 180
// pixels on a card 360 high and 40 on a banner 50 high.
struct Game {
    const char* name;
    const char* pitch;
    Colour top, bottom; // the ground
    Colour button;
    Colour text; // the name and pitch on the ground
    // The icon art in a square of `size` pixels at (x, y).
    std::function<void(Picture&, float x, float y, float size)> icon;
};

// Draws the shadow before the ground, because the ground must cover all of it but the edge that
// sticks out. That edge reaches 3% of the size past the right side and 5% below, so the art takes
// slightly more room than its square.
void IconGround(Picture& p, float x, float y, float s, Colour top, Colour bottom) {
    PictureDraw::FillRoundedRect(p, x + s * 0.03f, y + s * 0.05f, s, s, s * 0.2f, {0, 0, 0, 70});
    PictureDraw::FillRoundedRect(p, x, y, s, s, s * 0.2f, top, bottom);
}

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. The modulo makes every number valid: 1 gives PARKING MASTER, 5 wraps round to PIZZA DASH.
// Adding a game means raising kGameCount too, as the array takes its length from it.
const Game& GameAt(std::uint64_t index) {
    static const Game games[OfflineAdArt::kGameCount] = {
        {"PIZZA DASH",
         "HOT PIZZAS, FAST BIKES!",
         {255, 176, 72, 255},
         {226, 92, 36, 255},
         {46, 160, 72, 255},
         kWhite,
         [](Picture& p, float x, float y, float s) {
             IconGround(p, x, y, s, {255, 196, 90, 255}, {240, 120, 40, 255});
             // Crust, then a smaller sauce disc on the same centre, which leaves a ring 0.06 of
             // the size wide, then the toppings.
             PictureDraw::FillCircle(p, x + s * 0.5f, y + s * 0.5f, s * 0.36f, {244, 206, 120, 255});
             PictureDraw::FillCircle(p, x + s * 0.5f, y + s * 0.5f, s * 0.3f, {214, 52, 38, 255});
             for (const auto& [dx, dy] :
                  {std::pair{0.4f, 0.38f}, {0.62f, 0.42f}, {0.46f, 0.62f}, {0.64f, 0.6f}}) {
                 PictureDraw::FillCircle(p, x + s * dx, y + s * dy, s * 0.05f, {140, 24, 24, 255});
             }
         }},
        {"PARKING MASTER",
         "SQUEEZE IN. NO SCRATCHES!",
         {80, 150, 250, 255},
         {24, 64, 160, 255},
         {255, 150, 40, 255},
         kWhite,
         [](Picture& p, float x, float y, float s) {
             IconGround(p, x, y, s, {70, 140, 240, 255}, {26, 70, 160, 255});
             PictureDraw::FillRoundedRect(p, x + s * 0.22f, y + s * 0.16f, s * 0.56f, s * 0.68f, s * 0.08f,
                                          kWhite);
             // The text's x is its left edge, so it starts 0.13 of the size, two scale units of
             // 0.065, left of the centre.
             PictureDraw::SmoothText(p, x + s * 0.5f - s * 0.13f, y + s * 0.27f, "P", s * 0.065f,
                                     {26, 70, 160, 255});
         }},
        {"PET CLINIC",
         "EVERY PUPPY NEEDS A HUG!",
         {240, 246, 255, 255},
         {170, 200, 240, 255},
         {220, 50, 70, 255},
         {28, 48, 92, 255},
         [](Picture& p, float x, float y, float s) {
             IconGround(p, x, y, s, {250, 252, 255, 255}, {200, 220, 246, 255});
             const Colour red{218, 40, 56, 255};
             // An upright bar and a crossbar with swapped measures. Both are centred on 0.5 (0.4 +
             // 0.2 / 2 and 0.18 + 0.64 / 2), so they form an even cross.
             PictureDraw::FillRoundedRect(p, x + s * 0.4f, y + s * 0.18f, s * 0.2f, s * 0.64f, s * 0.05f,
                                          red);
             PictureDraw::FillRoundedRect(p, x + s * 0.18f, y + s * 0.4f, s * 0.64f, s * 0.2f, s * 0.05f,
                                          red);
         }},
        {"KICK-OFF CUP",
         "SCORE THE WINNING GOAL!",
         {90, 200, 90, 255},
         {20, 110, 40, 255},
         {250, 200, 40, 255},
         kWhite,
         [](Picture& p, float x, float y, float s) {
             IconGround(p, x, y, s, {96, 210, 96, 255}, {24, 120, 44, 255});
             const float cx = x + s * 0.5f, cy = y + s * 0.5f;
             PictureDraw::FillCircle(p, cx, cy, s * 0.32f, kWhite);
             PictureDraw::FillPolygon(p, PictureDraw::StarCorners(cx, cy, s * 0.12f, 0.8f), kInk);
             for (int k = 0; k < 5; ++k) {
                 // Five spots 72 degrees apart. The quarter turn taken off puts the first one
                 // straight above the centre, because y grows downwards: k = 0 gives (cx, cy -
                 // 0.26 s).
                 const float a = 6.2831853f * static_cast<float>(k) / 5.0f - 1.5707963f;
                 PictureDraw::FillCircle(p, cx + s * 0.26f * std::cos(a), cy + s * 0.26f * std::sin(a),
                                         s * 0.06f, kInk);
             }
         }},
        {"HAUNTED ATTIC",
         "WHO IS HIDING UPSTAIRS?",
         {96, 50, 130, 255},
         {24, 10, 40, 255},
         {130, 220, 90, 255},
         kWhite,
         [](Picture& p, float x, float y, float s) {
             IconGround(p, x, y, s, {90, 44, 120, 255}, {26, 10, 40, 255});
             const Colour ghost{236, 236, 250, 255};
             PictureDraw::FillCircle(p, x + s * 0.5f, y + s * 0.42f, s * 0.22f, ghost);
             // The body hangs from the middle of the head and is as wide as it: 0.28 is 0.5 - 0.22
             // and 0.44 is twice 0.22. It ends at 0.72, where the three round feet are centred.
             // FillRect takes whole pixels, hence the casts, which drop the fractions.
             PictureDraw::FillRect(p, static_cast<int>(x + s * 0.28f), static_cast<int>(y + s * 0.42f),
                                   static_cast<int>(s * 0.44f), static_cast<int>(s * 0.3f), ghost);
             for (const float dx : {0.34f, 0.5f, 0.66f}) {
                 PictureDraw::FillCircle(p, x + s * dx, y + s * 0.72f, s * 0.075f, ghost);
             }
             // The eyes come after head and body, which would otherwise paint over them.
             PictureDraw::FillCircle(p, x + s * 0.42f, y + s * 0.4f, s * 0.045f, {30, 12, 44, 255});
             PictureDraw::FillCircle(p, x + s * 0.58f, y + s * 0.4f, s * 0.045f, {30, 12, 44, 255});
         }},
    };
    return games[index % OfflineAdArt::kGameCount];
}

// The biggest whole-or-half scale at which `text` fits `width` pixels, at most `largest`.
float FitScale(const std::string& text, float width, float largest) {
    float scale = largest;
    // Goes down from `largest` in halves, such as 7.92, 7.42, 6.92, and stops at the first scale
    // that fits or is 1 or less. A start of 1 or less comes back unmeasured, so at the bottom end
    // the text may still be wider than `width`.
    while (scale > 1.0f && PictureDraw::SmoothTextWidth(text, scale) > width) {
        scale -= 0.5f;
    }
    return scale;
}

// Works on its own copy and changes only the letters a to z: "app-open" becomes "APP-OPEN", and
// digits, dashes and bytes outside ASCII stay as they are.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

// Points at a string literal, so the caller neither frees it nor has to copy it.
const char* OfflineAdArt::GameName(std::uint64_t game) {
    return GameAt(game).name;
}

// Repaints the whole card on each call, so the display can reuse one picture for every second of
// the countdown. `close` must be the same box that the display tests clicks against.
void OfflineAdArt::DrawCard(Picture& card, std::uint64_t game, const std::string& kind,
                            const std::string& unit, int seconds, Close close) {
    if (!card.valid() || card.empty()) {
        return;
    }
    const Game& g = GameAt(game);
    const float w = static_cast<float>(card.width);
    const float h = static_cast<float>(card.height);
    PictureDraw::Fill(card, {0, 0, 0, 255});
    // The shape test accepts every point, so the whole card gets the gradient from the game's top
    // colour to its bottom one.
    PictureDraw::FillShape(
        card, 0, 0, w, h, [](float, float) { return true; }, g.top, g.bottom);
    // Soft rays behind the icon.
    for (int k = 0; k < 8; ++k) {
        const float a0 = 6.2831853f * static_cast<float>(k) / 8.0f;
        // Eight wedges start every 0.785 radians and are 0.3 wide, leaving gaps of about 0.485.
        // Their length is the card's full width, enough to reach the right edge, 0.74 of the width
        // from their centre.
        const float a1 = a0 + 0.3f;
        const float cx = w * 0.26f, cy = h * 0.52f, r = w;
        PictureDraw::FillPolygon(card,
                                 {{cx, cy},
                                  {cx + r * std::cos(a0), cy + r * std::sin(a0)},
                                  {cx + r * std::cos(a1), cy + r * std::sin(a1)}},
                                 {255, 255, 255, 28});
    }
    const float icon = h * 0.5f;
    // Centred on the point the rays start from: on a 640 x 360 card the icon is 180 wide and its
    // corner lies at (76.4, 97.2).
    g.icon(card, w * 0.26f - icon * 0.5f, h * 0.52f - icon * 0.5f, icon);

    // The pitch on the right half.
    const float left = w * 0.5f;
    // Starting at half the width, this leaves a margin of 4% at the right edge.
    const float room = w * 0.46f;
    const float titleScale = FitScale(g.name, room, h * 0.022f);
    // The shadow, 2 pixels right and 3 down, has to come before the name itself.
    PictureDraw::SmoothText(card, left + 2, h * 0.3f + 3, g.name, titleScale, {0, 0, 0, 90});
    PictureDraw::SmoothText(card, left, h * 0.3f, g.name, titleScale, g.text);
    const float pitchScale = FitScale(g.pitch, room, h * 0.008f);
    // Text counts as seven scale units high throughout the layout. The pitch therefore moves up
    // when a long name is shrunk: with a title scale of 6 on a card 360 high it starts at 108 + 42
    // + 21.6 = 171.6.
    PictureDraw::SmoothText(card, left, h * 0.3f + titleScale * 7.0f + h * 0.06f, g.pitch, pitchScale,
                            g.text);
    const float buttonY = h * 0.62f;
    const float buttonW = room * 0.7f;
    const float buttonH = h * 0.15f;
    PictureDraw::FillRoundedRect(card, left, buttonY + h * 0.015f, buttonW, buttonH, buttonH * 0.45f,
                                 {0, 0, 0, 80});
    PictureDraw::FillRoundedRect(card, left, buttonY, buttonW, buttonH, buttonH * 0.45f, g.button, g.button);
    const float playScale = FitScale("PLAY FREE", buttonW * 0.8f, h * 0.011f);
    // Centred by measured width across and by the seven units down: at scale 3 the text is 21 high
    // in a button of 54, so it starts 16.5 below the button's top.
    PictureDraw::SmoothText(card,
                            left + (buttonW - PictureDraw::SmoothTextWidth("PLAY FREE", playScale)) * 0.5f,
                            buttonY + (buttonH - playScale * 7.0f) * 0.5f, "PLAY FREE", playScale, kWhite);

    // The test-ad marks: a badge in the top-left corner and the ad's kind and unit along the bottom.
    const float badgeScale = h * 0.009f;
    // The extra 0.06 is 0.03 of the height on either side, which is why the text starts at 0.06,
    // the badge's own 0.03 plus that padding. Change these together.
    const float badgeW = PictureDraw::SmoothTextWidth("TEST AD", badgeScale) + h * 0.06f;
    PictureDraw::FillRoundedRect(card, h * 0.03f, h * 0.03f, badgeW, badgeScale * 7.0f + h * 0.04f, h * 0.02f,
                                 kBadge);
    PictureDraw::SmoothText(card, h * 0.06f, h * 0.05f, "TEST AD", badgeScale, kInk);
    const std::string footer = "TEST AD - " + Upper(kind) + " - " + Upper(unit);
    const float footerScale = FitScale(footer, w * 0.9f, h * 0.006f);
    PictureDraw::FillShape(card, 0, h * 0.9f, w, h, [](float, float) { return true; }, {0, 0, 0, 130},
                           {0, 0, 0, 130});
    // 3.5 units is half the text's height, so the line is centred on 0.95, the middle of the dark
    // strip from 0.9 to the bottom.
    PictureDraw::CentredSmoothText(card, h * 0.95f - footerScale * 3.5f, footer, footerScale, kWhite);

    // A negative value means the card has no countdown; 0 is still printed.
    if (seconds >= 0) {
        const std::string count = std::to_string(seconds);
        const float countScale = h * 0.009f;
        // Left of the close box with a gap: for the box at x = 576, size 52, the centre is at
        // 534.4 and the radius is 26, which leaves 15.6 pixels between disc and box.
        const float cx = static_cast<float>(close.x) - static_cast<float>(close.size) * 0.8f;
        const float cy = static_cast<float>(close.y) + static_cast<float>(close.size) * 0.5f;
        PictureDraw::FillCircle(card, cx, cy, static_cast<float>(close.size) * 0.5f, {0, 0, 0, 120});
        PictureDraw::SmoothText(card, cx - PictureDraw::SmoothTextWidth(count, countScale) * 0.5f,
                                cy - countScale * 3.5f, count, countScale, kWhite);
    }
    const float s = static_cast<float>(close.size);
    const float x = static_cast<float>(close.x);
    const float y = static_cast<float>(close.y);
    // Drawn last so that nothing hides it, and also while the countdown still runs. The disc just
    // touches the sides of the box, while clicks count in the whole square.
    PictureDraw::FillCircle(card, x + s * 0.5f, y + s * 0.5f, s * 0.5f, {255, 255, 255, 235});
    PictureDraw::Line(card, {x + s * 0.3f, y + s * 0.3f}, {x + s * 0.7f, y + s * 0.7f}, s * 0.12f, kInk);
    PictureDraw::Line(card, {x + s * 0.7f, y + s * 0.3f}, {x + s * 0.3f, y + s * 0.7f}, s * 0.12f, kInk);
}

// Laid out from both ends: the icon from the left, badge and play button from the right, and the
// name gets what is left between them.
void OfflineAdArt::DrawBanner(Picture& banner, std::uint64_t game, const std::string& unit) {
    if (!banner.valid() || banner.empty()) {
        return;
    }
    (void)unit;
    const Game& g = GameAt(game);
    const float w = static_cast<float>(banner.width);
    const float h = static_cast<float>(banner.height);
    PictureDraw::Fill(banner, {0, 0, 0, 255});
    PictureDraw::FillShape(
        banner, 0, 0, w, h, [](float, float) { return true; }, g.top, g.bottom);
    // At least 2 pixels, so low banners keep an edge; a banner 50 high gets 5 and an icon of 40.
    const float pad = std::max(2.0f, h * 0.1f);
    const float icon = h - 2.0f * pad;
    g.icon(banner, pad, pad, icon);
    // "TEST AD" in a badge at the right, a round play button left of it, the name in between.
    const float badgeScale = std::max(1.0f, h * 0.032f);
    // Two scale units of padding on each side across, and one and a half above and below in the
    // next line.
    const float badgeW = PictureDraw::SmoothTextWidth("TEST AD", badgeScale) + badgeScale * 4.0f;
    const float badgeH = badgeScale * 7.0f + badgeScale * 3.0f;
    const float badgeX = w - pad - badgeW;
    PictureDraw::FillRoundedRect(banner, badgeX, (h - badgeH) * 0.5f, badgeW, badgeH, badgeH * 0.3f, kBadge);
    PictureDraw::SmoothText(banner, badgeX + badgeScale * 2.0f, (h - badgeScale * 7.0f) * 0.5f, "TEST AD",
                            badgeScale, kInk);
    // The radius, not the width: playX is the circle's centre, one radius and one pad left of the
    // badge.
    const float play = h * 0.3f;
    const float playX = badgeX - pad - play;
    PictureDraw::FillCircle(banner, playX, h * 0.5f, play, g.button);
    // The tip reaches further out than the flat side, which keeps the triangle's centre of mass
    // near the circle's: (-0.35 - 0.35 + 0.55) / 3 = -0.05 radii.
    PictureDraw::FillPolygon(banner,
                             {{playX - play * 0.35f, h * 0.5f - play * 0.5f},
                              {playX + play * 0.55f, h * 0.5f},
                              {playX - play * 0.35f, h * 0.5f + play * 0.5f}},
                             kWhite);
    const float nameX = pad * 2.0f + icon;
    // The room runs from one pad after the icon to one pad before the circle's left edge.
    const float nameScale = FitScale(g.name, playX - play - nameX - pad, h * 0.07f);
    PictureDraw::SmoothText(banner, nameX, (h - nameScale * 7.0f) * 0.5f, g.name, nameScale, kWhite);
    PictureDraw::FrameRect(banner, 0, 0, banner.width, banner.height, 1, {0, 0, 0, 120});
}
