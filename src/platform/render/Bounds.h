/*
 * Builds a box from a centre and size, or grows one point by point; the `empty` flag, not the
 * corner values, tells a box without points from one at the origin.
 */
#pragma once

#include <algorithm>

#include "platform/Math.h"

// An axis-aligned box. A default box is empty: it holds no point until the first Encapsulate.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool empty = true;

    static Bounds FromCenterSize(const Vec3& center, const Vec3& size) {
        // The absolute value keeps min at or below max for a negative size: -2 gives a half of 1.
        const Vec3 half = glm::abs(size) * 0.5f;
        return {center - half, center + half, false};
    }

    void Encapsulate(const Vec3& point) {
        if (empty) {
            // The first point replaces the zero corners, which would otherwise pull the origin
            // into the box.
            min = max = point;
            empty = false;
            return;
        }
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Encapsulate(const Bounds& other) {
        if (!other.empty) {
            Encapsulate(other.min);
            Encapsulate(other.max);
        }
    }

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return size() * 0.5f; }
};
