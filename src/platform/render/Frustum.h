#pragma once

#include <array>

#include "platform/Math.h"
#include "platform/render/Bounds.h"

// The six planes of what a view-projection matrix shows (clip depth -1 to 1, as the cameras make it),
// for throwing away what lies wholly outside before it costs a draw. A box is kept when any part of it
// may be inside: boxes near a corner of the view can be kept though outside, never the other way.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);

    bool Intersects(const Bounds& box) const;

private:
    // a x + b y + c z + d >= 0 inside; (a, b, c) not normalised, which the sign test does not need.
    std::array<Vec4, 6> m_planes{};
};
