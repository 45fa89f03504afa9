#pragma once

#include "platform/Math.h"

// A rectangle on the UI, from `min` (bottom left) to `max` (top right). Screen rectangles are in pixels
// from the bottom left of the screen, as touches and the pointer are.
struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Half-open, so a rectangle of no width or height (a window scaled to 0) contains nothing.
    bool Contains(const Vec2& point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
    bool operator==(const UiRect&) const = default;
};
