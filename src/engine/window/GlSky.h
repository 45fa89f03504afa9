#pragma once

#include "platform/Math.h"

// The sky behind the world: one triangle over the whole screen on the far plane, each pixel coloured by
// how high its view ray points, from the camera's background colour at the horizon (where the fog meets
// it) to a deeper zenith. Drawn after the solid surfaces, so only the sky that shows is shaded. Needs its
// window's GL context current for Initialise, Draw and its destruction.
class GlSky {
public:
    GlSky() = default;
    GlSky(const GlSky&) = delete;
    GlSky& operator=(const GlSky&) = delete;
    ~GlSky();

    // False, with a log line, when the context cannot run its program; the world then draws over the
    // plain background colour.
    bool Initialise();
    void Draw(const Mat4& viewProjection, const Vec3& eye, const Vec3& horizon, const Vec3& zenith);

private:
    unsigned m_program = 0;
    unsigned m_vertexArray = 0;
};
