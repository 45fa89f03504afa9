#pragma once

// What the renderer's files share: its GPU meshes, the items a frame draws and the caches kept between
// frames, and a few small helpers. Only the renderer's own files include this.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>

#include "engine/window/GlApi.h"

#include "engine/window/GlRenderer.h"
#include "engine/window/PrimitiveMeshes.h"
#include "platform/render/Bounds.h"

namespace glr {

inline bool IsFinite(const Mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) {
                return false;
            }
        }
    }
    return true;
}

inline Vec4 Clamp01(const Vec4& v) {
    Vec4 out;
    for (int i = 0; i < 4; ++i) {
        out[i] = std::isfinite(v[i]) ? std::clamp(v[i], 0.0f, 1.0f) : 0.0f;
    }
    return out;
}

// GL takes buffer offsets as pointers: its calling convention, not a pointer we make up.
inline const void* Offset(std::size_t bytes) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<const void*>(bytes);
}

// The box around `local` carried through `model` (its eight corners, worked out from the centre).
inline Bounds WorldBox(const Bounds& local, const Mat4& model) {
    if (local.empty) {
        return {};
    }
    const Vec3 centre(model * Vec4(local.center(), 1.0f));
    const Vec3 half = local.extents();
    const Vec3 reach = glm::abs(Vec3(model[0])) * half.x + glm::abs(Vec3(model[1])) * half.y +
                       glm::abs(Vec3(model[2])) * half.z;
    return {centre - reach, centre + reach, false};
}

} // namespace glr

struct GlRenderer::GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    Bounds local;                   // round the vertices, in the mesh's own space
    Vec3 halfSize{0.0f};            // of the vertices round the mesh's origin, along each axis
    mutable bool instanced = false; // its instance arrays point at the instance buffer

    void Upload(const MeshData& data, GLenum usage) {
        local = Bounds{};
        halfSize = Vec3(0.0f);
        for (const MeshVertex& v : data.vertices) {
            local.Encapsulate(v.position);
            halfSize = glm::max(halfSize, glm::abs(v.position));
        }
        if (vertexArray == 0) {
            glGenVertexArrays(1, &vertexArray);
            glGenBuffers(1, &vertexBuffer);
            glGenBuffers(1, &indexBuffer);
            glBindVertexArray(vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  glr::Offset(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  glr::Offset(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, glr::Offset(offsetof(MeshVertex, uv)));
        } else {
            glBindVertexArray(vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), usage);
        glBindVertexArray(0);
        indexCount = static_cast<GLsizei>(data.indices.size());
    }
    void Release() {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        vertexArray = vertexBuffer = indexBuffer = 0;
        instanced = false;
    }
};

struct GlRenderer::Item {
    Item(const GpuMesh* mesh, const Mat4& model, const Vec4& colour, GLuint texture, const Vec2& uvOffset,
         const Vec2& uvScale, bool unlit, const Vec3& centre)
        : mesh(mesh), model(model), colour(colour), texture(texture), uvOffset(uvOffset), uvScale(uvScale),
          unlit(unlit), centre(centre) {}

    const GpuMesh* mesh;
    Mat4 model;
    Vec4 colour;
    GLuint texture;
    Vec2 uvOffset;
    Vec2 uvScale;
    bool unlit;
    Vec3 centre; // for sorting see-through items
    float worldTile = 0.0f;
    Bounds bounds;              // in the world, for leaving out what a view does not show
    std::uint32_t sources = 1;  // drawers it stands for: more than one for a merged cell
    bool merged = false;        // a merged cell of static blocks
    bool cull = false;          // a solid wound outwards: its back faces are left out
    bool decal = false;         // a see-through mark lying on a surface (a blob shadow): blended without
                                // writing depth, so a mark it lies on or beside (a glow) still draws there
    bool turned = false;        // wound inwards, or mirrored by its transform: the other faces are left out
    int rank = 0;               // drawing order of the solids: 0 first, 2 the flat cells last
    float distance = 0.0f;      // squared, from the eye of the view being drawn
    mutable float order = 0.0f; // the distance it is drawn by: its batch's nearest item's
};

struct GlRenderer::Instance {
    Mat4 model;
    Vec4 colour;
    glm::mat3 normals; // worked out once here rather than at every vertex
};

// GPU copies of what the scene holds, kept between frames and dropped once their source is gone.
struct GlRenderer::Caches {
    struct Custom {
        const void* vertices = nullptr;
        std::size_t vertexCount = 0;
        const void* indices = nullptr;
        std::size_t indexCount = 0;
        GpuMesh mesh;
        bool closed = false; // closes round its inside, wound one way throughout (ClosedMesh)
        bool inward = false; // that way is inwards
        std::uint64_t seen = 0;
    };
    std::map<PrimitiveShape, GpuMesh> primitives;
    // Capsules keep round ends at any proportion: one mesh per length-to-width ratio, in steps of 1/20.
    std::map<int, GpuMesh> capsules;
    std::unordered_map<const MeshDrawer*, Custom> customs;
    // Reused every frame, one per line drawn. A deque: items point at these meshes, and adding one must
    // not move the others.
    std::deque<GpuMesh> lines;
    // One render target per map view, dropped once its map is no longer drawn.
    struct Map {
        GLuint framebuffer = 0;
        GLuint colour = 0;
        GLuint depth = 0;
        int size = 0;
        std::uint64_t seen = 0;
        void Release() {
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &colour);
            glDeleteRenderbuffers(1, &depth);
            framebuffer = colour = depth = 0;
        }
    };
    std::unordered_map<const MapView*, Map> maps;
    // The merged static cells on the GPU, by the cell's id; dropped once the cell is gone.
    struct Merged {
        GpuMesh mesh;
        std::uint64_t version = 0;
        std::uint64_t seen = 0;
    };
    std::unordered_map<std::uint64_t, Merged> merged;
    GLuint instanceBuffer = 0; // per-instance model matrices and colours of the draw at hand
    std::size_t linesUsed = 0;
    std::uint64_t frame = 0;
};
