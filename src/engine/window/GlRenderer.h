#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/window/GlShadowPass.h"
#include "engine/window/GlTextureCache.h"
#include "platform/FrameSystem.h"
#include "platform/Math.h"

class Runtime;

class BlobShadow;
class Camera;
class LineDrawer;
class MapView;
class MeshDrawer;
class ParticleEmitter;

// Draws the world with OpenGL 3.3 core: the sky colour of the drawing camera, then every enabled mesh
// renderer and line renderer on an active object and the sparks of every playing particle emitter, lit by one
// directional light plus ambient and fogged with distance, over a sky that deepens from the camera's
// background colour at the horizon upwards, with a soft blob shadow under every running BlobShadow (or, with
// the lighting's shadowMap on, the sun's shadow of everything standing round the camera, GlShadowPass,
// and blob shadows only beyond it). It draws
// what the scene holds at the end of the frame and nothing else: a renderer switched off, a camera switched
// over or a material recoloured shows in that very frame. Materials with a colour alpha below 1 are
// see-through: drawn after every solid mesh, farthest first, each showing only its nearest surface.
//
// Every map view that is shown gets one more pass of the same scene from straight above, orthographic and
// at the map's low resolution, into a texture of its own (an FBO), with its route drawn wide and the goal
// and the followed object marked; the UI painter paints that texture into the map's rectangle.
//
// Register it with Runtime::AddSystem; it draws in EndFrame. It needs the GL context of its window
// current on the main thread for Initialise, every frame and its destruction: the owner destroys it
// before the context.
class GlRenderer : public FrameSystem {
public:
    struct Lighting {
        Vec3 lightDirection = glm::normalize(Vec3(0.38f, -0.77f, 0.51f)); // the way the light travels
        Vec3 lightColour{0.95f, 0.93f, 0.88f};
        Vec3 ambient{0.42f, 0.45f, 0.50f};
        float fogStart = 40.0f;
        float fogEnd = 320.0f;
        // The sky's top: the drawing camera's background colour (its horizon) times this.
        Vec3 zenithShade{0.45f, 0.62f, 0.92f};
        // The sun's shadow map round the camera instead of blob shadows there. Off by default: on Mesa's
        // software renderer its depth pass and lookups cost more than the frame budget allows.
        bool shadowMap = false;
        // Metres across the square the shadow map covers, and its pixels each way.
        float shadowSpan = GlShadowPass::kDefaultSpan;
        int shadowResolution = GlShadowPass::kDefaultResolution;
    };

    GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer() override;

    // Compiles the shaders. False, with a log line, when the context cannot run them; the renderer then
    // only clears.
    bool Initialise();
    // Pixels of the default framebuffer; set on every resize.
    void SetViewport(int width, int height);

    void EndFrame(float frameStep) override;

    Lighting& lighting() { return m_lighting; }
    // Meshes and lines drawn by the last EndFrame.
    std::size_t drawnLastFrame() const { return m_drawnLastFrame; }
    // Meshes drawn into the shadow map by the last EndFrame (0 with it off).
    std::size_t shadowCastersLastFrame() const { return m_shadowPass ? m_shadowPass->castLastFrame() : 0; }
    // The GL texture the last EndFrame drew `map` into (bottom row first, as GL keeps it); 0 when it was
    // not drawn.
    unsigned MapTexture(const MapView& map) const;

private:
    struct GpuMesh;
    struct Item;
    struct Caches;
    struct Instance;

    void CollectMesh(const MeshDrawer& renderer);
    void CollectLine(const LineDrawer& renderer, const Camera& camera);
    void CollectParticles(const ParticleEmitter& emitter);
    void CollectBlob(const BlobShadow& shadow);
    void DrawSky(const Mat4& viewProjection, const Vec3& eye, const Vec3& horizon);
    // A ribbon through `points`, `width` wide, flat on the ground or turned towards `eye`; nullptr when
    // there is nothing to draw.
    const GpuMesh* Ribbon(const std::vector<Vec3>& points, float width, bool flat, float lift,
                          const Vec3& eye);
    const GpuMesh* Primitive(int shape);
    void DrawMaps(Runtime& runtime, std::size_t sceneItems);
    void DrawItems(const std::vector<const Item*>& items, const Mat4& viewProjection, const Vec3& eye,
                   const Vec3& fogColour, bool seeThrough);
    // Aims the shadow map for this frame when the lighting asks for it (made on first use); false when
    // it is off or cannot be had.
    bool AimShadows(const Camera& camera);
    // The depth pass over the first `meshItems` items, and the map bound for the world's shader.
    void RenderShadows(std::size_t meshItems);

    Lighting m_lighting;
    std::unique_ptr<Caches> m_caches;
    GlTextureCache m_textures;
    std::vector<Item> m_items;
    // Kept between frames so that drawing allocates nothing once the scene has been seen.
    std::vector<const Item*> m_solid;
    std::vector<const Item*> m_seeThrough;
    std::vector<const Item*> m_order;
    std::vector<Instance> m_instances;
    std::shared_ptr<const Picture> m_blobPicture;
    std::unique_ptr<GlShadowPass> m_shadowPass;
    std::vector<GlShadowPass::Caster> m_casters;
    bool m_shadowing = false;     // the shadow map is aimed and drawn this frame
    bool m_shadowsFailed = false; // it could not be made: not tried again
    unsigned m_program = 0;
    unsigned m_skyProgram = 0;
    unsigned m_skyVertexArray = 0;
    int m_width = 1280;
    int m_height = 720;
    std::size_t m_drawnLastFrame = 0;
};
