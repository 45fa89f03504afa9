#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "engine/window/PrimitiveMeshes.h"
#include "platform/FrameSystem.h"
#include "platform/Math.h"

// Draws the world with OpenGL 3.3 core: the sky colour of the drawing camera, then lit, fogged meshes.
// Register it with Runtime::AddSystem; it draws in EndFrame, after every update of the frame, so what it
// shows is the state the frame ended with. Scene drawers (registered once) hand it the frame's meshes
// from the scene; Submit adds more for this frame only.
//
// Needs the GL context of its window current on the main thread for Initialise, every frame and its
// destruction: the owner destroys it before the context.
class GlRenderer : public FrameSystem {
public:
    struct Lighting {
        Vec3 lightDirection = glm::normalize(Vec3(0.38f, -0.77f, 0.51f)); // the way the light travels
        Vec3 lightColour{0.95f, 0.93f, 0.88f};
        Vec3 ambient{0.42f, 0.45f, 0.50f};
        float fogStart = 40.0f;
        float fogEnd = 320.0f;
    };
    using SceneDrawer = std::function<void(GlRenderer&)>;

    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer() override;

    // Compiles the shaders. False, with a log line, when the context cannot run them; the renderer then
    // only clears.
    bool Initialise();
    // Pixels of the default framebuffer; set on every resize.
    void SetViewport(int width, int height);

    void AddSceneDrawer(SceneDrawer drawer) { m_drawers.push_back(std::move(drawer)); }
    // A mesh for the frame being drawn. A model matrix that is not finite or flattens the mesh is skipped.
    // Colours with alpha below 1 are drawn see-through, after every solid mesh, farthest first.
    void Submit(PrimitiveShape shape, const Mat4& model, const Vec4& colour);

    void EndFrame(float deltaTime) override;

    Lighting& lighting() { return m_lighting; }
    // Meshes drawn by the last EndFrame.
    std::size_t drawnLastFrame() const { return m_drawnLastFrame; }

private:
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };
    struct Item {
        PrimitiveShape shape;
        Mat4 model;
        Vec4 colour;
    };

    const GpuMesh& MeshFor(PrimitiveShape shape);
    void DrawItems(const std::vector<const Item*>& items, const Mat4& viewProjection, const Vec3& eye,
                   const Vec3& fogColour);

    Lighting m_lighting;
    std::vector<SceneDrawer> m_drawers;
    std::vector<Item> m_items;
    std::map<PrimitiveShape, GpuMesh> m_meshes;
    unsigned m_program = 0;
    int m_width = 1280;
    int m_height = 720;
    std::size_t m_drawnLastFrame = 0;
};
