#pragma once

#include <array>

#include "platform/Math.h"

// The sky behind the world: the part of the screen whose view rays rise, on the far plane, each pixel
// coloured by how high its view ray points, from the camera's background colour at the horizon (where
// the fog meets it) to a deeper zenith. Below the horizon the sky is that background colour, which the
// screen is cleared to: the software renderer is not made to touch those pixels again. Drawn after the
// solid surfaces, so only the sky that shows is shaded. Needs its window's GL context current for
// Initialise, Draw and its destruction.
class GlSky {
public:
    GlSky() = default;
    GlSky(const GlSky&) = delete;
    GlSky& operator=(const GlSky&) = delete;
    ~GlSky();

    // False, with a log line, when the context cannot run its program; the world then draws over the
    // plain background colour.
    bool Initialise();
    // `width` x `height` is the viewport in pixels.
    void Draw(const Mat4& viewProjection, const Vec3& eye, const Vec3& horizon, const Vec3& zenith, int width,
              int height);

    // The corners, in normalised device coordinates (-1 to 1), of the part of the screen whose view rays
    // through the far plane point above the eye's height, widened by `marginPixels` of a `width` x `height`
    // viewport; `count` of them (0 when the view sees no sky), in order round the polygon.
    struct Region {
        std::array<Vec2, 8> corners{};
        int count = 0;
    };
    static Region Rising(const Mat4& viewProjection, const Vec3& eye, int width, int height,
                         float marginPixels);

private:
    unsigned m_program = 0;
    unsigned m_vertexArray = 0;
};
