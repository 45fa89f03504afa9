#pragma once

#include <cstddef>
#include <vector>

#include "platform/Math.h"

// The sun's shadow over the ground round the player: one depth pass, from the light's direction, of
// what stands in a square `span` metres across in front of the camera, into a small depth texture that
// the world's shader reads (four taps, hardware-filtered) to take the light away where something stands
// between the sun and the surface. Outside the square nothing is shadowed by it.
//
// Main thread, with the window's GL context current for Initialise, Render and destruction.
class GlShadowPass {
public:
    // What casts: a mesh of the world (its vertex array and indices as the renderer uploaded them) at
    // `model`, whose own vertices lie within `halfSize` of its origin along each axis.
    struct Caster {
        unsigned vertexArray;
        int indexCount;
        const Mat4* model;
        Vec3 halfSize;
    };

    static constexpr int kDefaultResolution = 1024;
    static constexpr float kDefaultSpan = 56.0f;

    GlShadowPass() = default;
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;
    ~GlShadowPass();

    // The depth texture of `resolution` pixels square and the depth program; false, with a log line,
    // when the context cannot give them (the world is then drawn without this shadow).
    bool Initialise(int resolution = kDefaultResolution);
    bool ready() const { return m_program != 0 && m_framebuffer != 0; }
    int resolution() const { return m_resolution; }

    // Places the square for this frame: centred ahead of `eye` along `forward` (flattened onto the
    // ground), lit along `lightDirection` (the way the light travels).
    void Aim(const Vec3& eye, const Vec3& forward, const Vec3& lightDirection, float span = kDefaultSpan);
    // Whether a ball at `centre` of `radius` reaches into this frame's square, or into its middle
    // `share` (0..1 of the square's width) where the shadow is drawn at full strength.
    bool Covers(const Vec3& centre, float radius, float share = 1.0f) const;
    // The middle share of the square drawn at full strength; the shadow fades out beyond it.
    static constexpr float kFullStrength = 0.8f;
    // Whether a caster reaches into the light's box and is tall enough to throw a shadow worth its cost
    // (flat slabs, roads and floors only receive).
    bool Casts(const Caster& caster) const;

    // Draws every caster's depth into the texture (the casters are reordered to batch them), then binds
    // the default framebuffer again; the caller sets its viewport back.
    void Render(std::vector<Caster>& casters);

    // World to shadow-texture coordinates (x, y in 0..1, z the depth to compare with), for the shader.
    const Mat4& textureMatrix() const { return m_textureMatrix; }
    unsigned depthTexture() const { return m_depth; }
    // Casters drawn by the last Render.
    std::size_t castLastFrame() const { return m_cast; }

private:
    Mat4 m_lightViewProjection{1.0f};
    Mat4 m_textureMatrix{1.0f};
    Vec3 m_centre{0.0f};
    float m_half = kDefaultSpan * 0.5f;
    Vec3 m_lightDirection{0.0f, -1.0f, 0.0f};
    int m_resolution = 0;
    unsigned m_program = 0;
    unsigned m_framebuffer = 0;
    unsigned m_depth = 0;
    unsigned m_instanceBuffer = 0;
    std::vector<Mat4> m_models; // kept between frames: no allocation once the scene has been seen
    std::size_t m_cast = 0;
};
