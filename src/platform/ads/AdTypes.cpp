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
