/*
 * Turns banner positions into readable names and pixel coordinates. Both switches leave a value
 * outside the enumerators to the line after them, so an unexpected number still gives a defined
 * result.
 */
#include "platform/ads/AdTypes.h"

const char* BannerPositionName(BannerPosition position) {
    switch (position) {
    case BannerPosition::Top:
        return "top";
    case BannerPosition::Bottom:
        return "bottom";
    case BannerPosition::TopLeft:
        return "top-left";
    case BannerPosition::TopRight:
        return "top-right";
    case BannerPosition::BottomLeft:
        return "bottom-left";
    case BannerPosition::BottomRight:
        return "bottom-right";
    case BannerPosition::Center:
        return "centre";
    }
    return "unknown";
}

void BannerCorner(BannerSize size, BannerPosition position, int screenWidth, int screenHeight, float& x,
                  float& y) {
    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    const float sw = static_cast<float>(screenWidth);
    const float sh = static_cast<float>(screenHeight);
    // Goes negative when the banner is wider than the screen, which cuts off both sides equally.
    const float centreX = (sw - w) * 0.5f;
    switch (position) {
    case BannerPosition::Top:
        x = centreX, y = 0.0f;
        return;
    case BannerPosition::Bottom:
        // A 320x50 banner on a 1080x1920 screen gets x = (1080 - 320) * 0.5 = 380 and y = 1920 -
        // 50 = 1870.
        x = centreX, y = sh - h;
        return;
    case BannerPosition::TopLeft:
        x = 0.0f, y = 0.0f;
        return;
    case BannerPosition::TopRight:
        x = sw - w, y = 0.0f;
        return;
    case BannerPosition::BottomLeft:
        x = 0.0f, y = sh - h;
        return;
    case BannerPosition::BottomRight:
        x = sw - w, y = sh - h;
        return;
    case BannerPosition::Center:
        x = centreX, y = (sh - h) * 0.5f;
        return;
    }
    // Any other value is placed like Top, so x and y are set on every path.
    x = centreX, y = 0.0f;
}
