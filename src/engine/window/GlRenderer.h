#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/window/GlShadowPass.h"
#include "engine/window/GlSky.h"
#include "engine/window/GlTextureCache.h"
#include "engine/window/PrimitiveMeshes.h"
#include "engine/window/StaticBatches.h"
#include "platform/FrameSystem.h"
#include "platform/Math.h"

class Runtime;

class BlobShadow;
class Camera;
class LineDrawer;
class MapView;
class Material;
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
// What a view does not show is left out before it is drawn (its box against the view's frustum); the
// world's static blocks are drawn as merged meshes per material and cell of the ground (StaticBatches),
// nearest first, and repeated shapes as instanced draws. Once the scene has been seen, drawing a frame
// allocates nothing.
//
// Every map view that is shown gets one more pass of the same scene from straight above, orthographic and
// at the map's low resolution, into a texture of its own (an FBO), with its route drawn wide and the goal
// and the followed object marked; the UI painter paints that texture into the map's rectangle.
//
// Its files, by job: GlRenderer.cpp the frame (EndFrame) and the shadow map, GlRendererCollect.cpp what
// the scene draws, GlRendererOrder.cpp what a view shows and in which order, GlRendererSubmit.cpp the
// draws, GlRendererMaps.cpp the map views; GlWorldShaders and GlSky hold the programs.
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

    // What the last EndFrame did, for tests and benchmarks.
    struct Stats {
        std::size_t drawCalls = 0;
        std::size_t triangles = 0;
        std::size_t culled = 0;        // drawers of the main view left out as out of view
        std::size_t mergedCells = 0;   // merged static meshes held
        std::size_t mergedDrawers = 0; // static blocks they hold
        std::size_t merges = 0;        // cells merged anew this frame
    };

    Lighting& lighting() { return m_lighting; }
    // Meshes and lines drawn by the last EndFrame (a merged cell counts the drawers it holds).
    std::size_t drawnLastFrame() const { return m_drawnLastFrame; }
    // Meshes drawn into the shadow map by the last EndFrame (0 with it off).
    std::size_t shadowCastersLastFrame() const { return m_shadowPass ? m_shadowPass->castLastFrame() : 0; }
    const Stats& stats() const { return m_stats; }
    // The GL texture the last EndFrame drew `map` into (bottom row first, as GL keeps it); 0 when it was
    // not drawn.
    unsigned MapTexture(const MapView& map) const;

private:
    struct GpuMesh;
    struct Item;
    struct Caches;
    struct Instance;

    // The kinds of surface the world's program is built for, as bits of a variant's index.
    static constexpr int kTextured = 1;
    static constexpr int kWorldTile = 2;
    static constexpr int kUnlit = 4;
    static constexpr int kShadows = 8;
    static constexpr int kVariants = 16;
    struct Uniforms {
        int uvOffset, uvScale, worldTile, viewProjection, lightDirection, lightColour, ambient, eye,
            fogColour, fogRange, texture, shadowMap, shadowMatrix;
    };
    struct Variant {
        unsigned program = 0;
        Uniforms uniforms{};
        bool tried = false; // built, or failed to build: not tried again
    };
    // The program of a kind of surface, built when first drawn (the software renderer holds megabytes
    // for every program it has linked, and a level draws only a few kinds); nullptr when it cannot be.
    const Variant* VariantFor(int kind);

    void CollectMesh(const MeshDrawer& renderer);
    void CollectMerged();
    void PushMaterialItem(const GpuMesh& mesh, const Mat4& model, const Material* material,
                          const Bounds& bounds, std::uint32_t sources, bool merged, bool cull);
    // Fills m_solid and m_seeThrough with the items the view shows, in drawing order.
    void SortForView(const Mat4& viewProjection, const Vec3& eye, bool counted);
    void CollectLine(const LineDrawer& renderer, const Camera& camera);
    void CollectParticles(const ParticleEmitter& emitter);
    void CollectBlob(const BlobShadow& shadow);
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
    std::vector<Instance> m_instances;
    std::vector<MeshDrawer*> m_meshDrawers;
    std::vector<LineDrawer*> m_lineDrawers;
    std::vector<ParticleEmitter*> m_emitters;
    std::vector<BlobShadow*> m_shadows;
    std::vector<MapView*> m_maps;
    std::vector<Vec3> m_points;
    MeshData m_ribbon;
    StaticBatches m_static;
    std::array<Variant, kVariants> m_variants{};
    Stats m_stats;
    std::shared_ptr<const Picture> m_blobPicture;
    GlSky m_sky;
    std::unique_ptr<GlShadowPass> m_shadowPass;
    std::vector<GlShadowPass::Caster> m_casters;
    bool m_shadowing = false;           // the shadow map is aimed and drawn this frame
    bool m_shadowsFailed = false;       // it could not be made: not tried again
    bool m_instanceArraysTaken = false; // the shadow pass pointed the meshes' instance columns elsewhere
    unsigned m_program = 0;
    int m_width = 1280;
    int m_height = 720;
    std::size_t m_drawnLastFrame = 0;
};
