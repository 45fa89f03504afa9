#include "engine/window/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <tuple>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/window/DrawerShape.h"
#include "engine/window/GlProgram.h"
#include "engine/window/PrimitiveMeshes.h"
#include "platform/Picture.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MapView.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEmitter.h"

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel; // per instance, locations 3 to 6
layout(location = 7) in vec4 iColour;
layout(location = 8) in mat3 iNormalMatrix; // per instance, locations 8 to 10
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
out vec3 vShadow;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vShadow = (uShadowMatrix * world).xyz;
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv;
    vColour = iColour;
    gl_Position = uViewProjection * world;
}
)";

// Lit from both sides (a plane or a wall seen from behind is not black), one directional light plus
// ambient, linear fog towards the sky colour. Lines are unlit. Built once per kind of surface (textured,
// laid by the metre, unlit) with the others' code left out: the software renderer runs both sides of
// every branch, so an untextured wall would otherwise pay for a texture lookup at every pixel. With the
// shadow map on, the light is mostly taken away where the map has something nearer the sun, fading out
// towards the map's rim.
constexpr const char* kFragmentShaderBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uWorldTile;
uniform sampler2D uTexture;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 oColour;
void main() {
    vec4 base = vColour;
#if TEXTURED
    vec2 uv = vUv;
#if WORLD_TILE
    // Flat along the face's main world axis, from what the fragment already has: nothing
    // more per vertex, which a software renderer pays for on every sphere.
    vec3 a = abs(vNormal);
    uv = (a.y >= a.x && a.y >= a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
    uv /= uWorldTile;
#endif
    vec4 texel = texture(uTexture, uv * uUvScale + uUvOffset);
#if WORLD_TILE
    // The last mip level is the picture's average: dividing by it leaves the colour the tint.
    texel.rgb /= max(textureLod(uTexture, vec2(0.5), 16.0).rgb, vec3(0.02));
#endif
    base *= texel;
#endif
    vec3 toEye = uEye - vWorld;
    vec3 lit = base.rgb;
#if !UNLIT
    vec3 n = normalize(vNormal);
    if (dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
#if SHADOWS
    if (diffuse > 0.0) {
        // Full strength in the middle 0.8 of the square (GlShadowPass::kFullStrength).
        vec2 rim = abs(vShadow.xy - 0.5) * 2.0;
        float edge = max(rim.x, rim.y);
        if (edge < 1.0 && vShadow.z < 1.0) {
            float sun = texture(uShadowMap, vShadow);
            diffuse *= mix(1.0, 0.3 + 0.7 * sun, 1.0 - smoothstep(0.8, 1.0, edge));
        }
    }
#endif
    lit = base.rgb * (uAmbient + uLightColour * diffuse);
#endif
    float fog = clamp((length(toEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    oColour = vec4(mix(lit, uFogColour, fog), base.a);
}
)";

// The sky: one triangle over the whole screen, each pixel coloured by how high its view ray points,
// from the camera's background colour at the horizon (where the fog meets it) to a deeper zenith.
constexpr const char* kSkyVertexShader = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vFar;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vFar = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0); // on the far plane: only where no surface was drawn
}
)";

constexpr const char* kSkyFragmentShader = R"(#version 330 core
in vec3 vFar;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 oColour;
void main() {
    vec3 ray = normalize(vFar - uEye);
    float up = smoothstep(0.0, 0.55, ray.y);
    oColour = vec4(mix(uHorizon, uZenith, up), 1.0);
}
)";

// The blob shadows' picture: black, opaque in the middle and fading smoothly to nothing at the rim.
std::shared_ptr<const Picture> BlobPicture() {
    constexpr int kSize = 64;
    auto picture = std::make_shared<Picture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            const float a = 1.0f - r * r * (3.0f - 2.0f * r);
            picture->Pixel(x, y)[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
        }
    }
    return picture;
}

bool IsFinite(const Mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) {
                return false;
            }
        }
    }
    return true;
}

Vec4 Clamp01(const Vec4& v) {
    Vec4 out;
    for (int i = 0; i < 4; ++i) {
        out[i] = std::isfinite(v[i]) ? std::clamp(v[i], 0.0f, 1.0f) : 0.0f;
    }
    return out;
}

// GL takes buffer offsets as pointers: its calling convention, not a pointer we make up.
const void* Offset(std::size_t bytes) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<const void*>(bytes);
}

// The box around `local` carried through `model` (its eight corners, worked out from the centre).
Bounds WorldBox(const Bounds& local, const Mat4& model) {
    if (local.empty) {
        return {};
    }
    const Vec3 centre(model * Vec4(local.center(), 1.0f));
    const Vec3 half = local.extents();
    const Vec3 reach = glm::abs(Vec3(model[0])) * half.x + glm::abs(Vec3(model[1])) * half.y +
                       glm::abs(Vec3(model[2])) * half.z;
    return {centre - reach, centre + reach, false};
}

// How far the eye is from a box's centre: solid surfaces are drawn nearest first, so what they hide
// fails the depth test before it is shaded.
float DistanceSquared(const Bounds& box, const Vec3& eye) {
    const Vec3 d = box.center() - eye;
    return glm::dot(d, d);
}

} // namespace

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
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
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

GlRenderer::GlRenderer() : m_caches(std::make_unique<Caches>()) {}

GlRenderer::~GlRenderer() {
    for (auto& [shape, mesh] : m_caches->primitives) {
        mesh.Release();
    }
    for (auto& [ratio, mesh] : m_caches->capsules) {
        mesh.Release();
    }
    for (auto& [renderer, custom] : m_caches->customs) {
        custom.mesh.Release();
    }
    for (GpuMesh& mesh : m_caches->lines) {
        mesh.Release();
    }
    for (auto& [id, cell] : m_caches->merged) {
        cell.mesh.Release();
    }
    for (auto& [view, map] : m_caches->maps) {
        map.Release();
    }
    glDeleteBuffers(1, &m_caches->instanceBuffer);
    for (const Variant& variant : m_variants) {
        if (variant.program != 0) {
            glDeleteProgram(variant.program);
        }
    }
    if (m_skyProgram != 0) {
        glDeleteProgram(m_skyProgram);
    }
    glDeleteVertexArrays(1, &m_skyVertexArray);
}

bool GlRenderer::Initialise() {
    for (int kind = 0; kind < kVariants; ++kind) {
        if (((kind & kWorldTile) != 0 && (kind & kTextured) == 0) ||
            ((kind & kShadows) != 0 && (kind & kUnlit) != 0)) {
            continue; // laid by the metre is a way of texturing; unlit surfaces take no light to shadow
        }
        const std::string source = std::string("#version 330 core\n#define TEXTURED ") +
                                   ((kind & kTextured) != 0 ? "1" : "0") + "\n#define WORLD_TILE " +
                                   ((kind & kWorldTile) != 0 ? "1" : "0") + "\n#define UNLIT " +
                                   ((kind & kUnlit) != 0 ? "1" : "0") + "\n#define SHADOWS " +
                                   ((kind & kShadows) != 0 ? "1" : "0") + "\n" + kFragmentShaderBody;
        Variant& variant = m_variants[static_cast<std::size_t>(kind)];
        variant.program = GlProgram::Build(kVertexShader, source.c_str(), "renderer");
        if (variant.program == 0) {
            return false;
        }
        const auto at = [&variant](const char* name) { return glGetUniformLocation(variant.program, name); };
        variant.uniforms = {
            at("uUvOffset"),       at("uUvScale"),     at("uWorldTile"), at("uViewProjection"),
            at("uLightDirection"), at("uLightColour"), at("uAmbient"),   at("uEye"),
            at("uFogColour"),      at("uFogRange"),    at("uTexture"),   at("uShadowMap"),
            at("uShadowMatrix")};
    }
    m_program = m_variants[0].program;
    glGenBuffers(1, &m_caches->instanceBuffer);
    // Without its sky the world still draws, over the plain background colour.
    m_skyProgram = GlProgram::Build(kSkyVertexShader, kSkyFragmentShader, "sky");
    glGenVertexArrays(1, &m_skyVertexArray);
    m_blobPicture = BlobPicture();
    return true;
}

void GlRenderer::SetViewport(int width, int height) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

void GlRenderer::CollectMesh(const MeshDrawer& renderer) {
    if (m_static.Offer(renderer)) {
        return; // a merged cell draws it
    }
    const GpuMesh* mesh = nullptr;
    const DrawerShape shape = DrawerShape::Of(renderer, renderer.transform().localToWorld());
    if (shape.kind == DrawerShape::Kind::Custom) {
        if (renderer.indices().empty()) {
            return;
        }
        Caches::Custom& custom = m_caches->customs[&renderer];
        custom.seen = m_caches->frame;
        const auto& vertices = renderer.vertices();
        const auto& indices = renderer.indices();
        if (custom.mesh.vertexArray == 0 || custom.vertices != vertices.data() ||
            custom.vertexCount != vertices.size() || custom.indices != indices.data() ||
            custom.indexCount != indices.size()) {
            // Flat shading: every triangle gets its own corners and its face normal.
            MeshData data;
            data.vertices.reserve(indices.size());
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                const Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]],
                           c = vertices[indices[i + 2]];
                Vec3 normal = glm::cross(b - a, c - a);
                const float length = glm::length(normal);
                normal = length > 1e-12f ? normal / length : Vec3(0.0f, 1.0f, 0.0f);
                for (const Vec3& p : {a, b, c}) {
                    data.indices.push_back(static_cast<std::uint32_t>(data.vertices.size()));
                    data.vertices.push_back({p, normal, Vec2(p.x, p.z)});
                }
            }
            custom.mesh.Upload(data, GL_STATIC_DRAW);
            custom.vertices = vertices.data();
            custom.vertexCount = vertices.size();
            custom.indices = indices.data();
            custom.indexCount = indices.size();
        }
        mesh = &custom.mesh;
    } else if (shape.kind == DrawerShape::Kind::Capsule) {
        GpuMesh& capsule = m_caches->capsules[shape.capsuleKey];
        if (capsule.vertexArray == 0) {
            capsule.Upload(DrawerShape::CapsuleMesh(shape.capsuleKey), GL_STATIC_DRAW);
        }
        mesh = &capsule;
    } else {
        mesh = Primitive(static_cast<int>(shape.primitive));
    }
    if (!shape.Visible()) {
        return; // flattened to nothing, or a broken transform: nothing to see
    }
    PushMaterialItem(*mesh, shape.model, renderer.material().get(), WorldBox(mesh->local, shape.model), 1,
                     false);
}

void GlRenderer::PushMaterialItem(const GpuMesh& mesh, const Mat4& model, const Material* material,
                                  const Bounds& bounds, std::uint32_t sources, bool merged) {
    Item item{&mesh, model, Vec4(1.0f), 0, Vec2(0.0f), Vec2(1.0f), false, Vec3(model[3])};
    if (material) {
        item.colour = Clamp01(material->color);
        item.texture = m_textures.Get(material->texture);
        item.uvOffset = material->mainTextureOffset();
        item.uvScale = material->GetTextureScale();
        const float tile = material->worldTile;
        item.worldTile = std::isfinite(tile) && tile > 0.0f ? tile : 0.0f;
    }
    item.bounds = bounds;
    item.sources = sources;
    item.merged = merged;
    if (merged) {
        item.centre = bounds.center();
        // Ground and floors hide little and are hidden by much: drawn after what stands on them.
        const Vec3 size = bounds.size();
        item.rank = size.y < 0.1f * std::max(size.x, size.z) ? 2 : 0;
    }
    m_items.push_back(item);
}

void GlRenderer::CollectMerged() {
    m_static.Finish();
    for (const StaticBatches::Cell* cell : m_static.cells()) {
        Caches::Merged& copy = m_caches->merged[cell->id];
        copy.seen = m_caches->frame;
        if (copy.mesh.vertexArray == 0 || copy.version != cell->version) {
            copy.mesh.Upload(cell->mesh, GL_STATIC_DRAW);
            copy.version = cell->version;
        }
        if (copy.mesh.indexCount > 0) {
            PushMaterialItem(copy.mesh, Mat4(1.0f), cell->material.get(), cell->bounds,
                             static_cast<std::uint32_t>(cell->members.size()), true);
        }
    }
}

const GlRenderer::GpuMesh* GlRenderer::Ribbon(const std::vector<Vec3>& points, float width, bool flat,
                                              float lift, const Vec3& eye) {
    if (points.size() < 2 || !std::isfinite(width) || width <= 0.0f) {
        return nullptr;
    }
    MeshData& data = m_ribbon; // kept between calls: no allocation once it has grown
    data.vertices.clear();
    data.indices.clear();
    const float half = width * 0.5f;
    const Vec3 up(0.0f, 1.0f, 0.0f);
    const Vec3 raise = up * (std::isfinite(lift) ? lift : 0.0f);
    float travelled = 0.0f;
    // One quad per segment: flat on the ground, or turned to face the camera.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 a = points[i] + (flat ? raise : Vec3(0.0f));
        const Vec3 b = points[i + 1] + (flat ? raise : Vec3(0.0f));
        const Vec3 along = b - a;
        const float length = glm::length(along);
        if (length < 1e-6f) {
            continue;
        }
        Vec3 side = flat ? glm::cross(up, along / length) : glm::cross(along / length, eye - (a + b) * 0.5f);
        const float sideLength = glm::length(side);
        side = sideLength > 1e-6f ? side / sideLength * half : Vec3(half, 0.0f, 0.0f);
        const auto base = static_cast<std::uint32_t>(data.vertices.size());
        data.vertices.push_back({a - side, up, Vec2(travelled, 0.0f)});
        data.vertices.push_back({a + side, up, Vec2(travelled, 1.0f)});
        travelled += length;
        data.vertices.push_back({b + side, up, Vec2(travelled, 1.0f)});
        data.vertices.push_back({b - side, up, Vec2(travelled, 0.0f)});
        for (const std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            data.indices.push_back(base + corner);
        }
    }
    if (data.indices.empty()) {
        return nullptr;
    }
    if (m_caches->linesUsed == m_caches->lines.size()) {
        m_caches->lines.emplace_back();
    }
    GpuMesh& mesh = m_caches->lines[m_caches->linesUsed++];
    mesh.Upload(data, GL_STREAM_DRAW);
    return &mesh;
}

const GlRenderer::GpuMesh* GlRenderer::Primitive(int shape) {
    const auto key = static_cast<PrimitiveShape>(shape);
    GpuMesh& primitive = m_caches->primitives[key];
    if (primitive.vertexArray == 0) {
        primitive.Upload(PrimitiveMeshes::Make(key), GL_STATIC_DRAW);
    }
    return &primitive;
}

void GlRenderer::CollectLine(const LineDrawer& renderer, const Camera& camera) {
    const auto& local = renderer.positions();
    if (local.size() < 2) {
        return;
    }
    std::vector<Vec3>& points = m_points;
    points.assign(local.begin(), local.end());
    if (!renderer.worldSpace) {
        const Mat4 toWorld = renderer.transform().localToWorld();
        for (Vec3& p : points) {
            p = Vec3(toWorld * Vec4(p, 1.0f));
        }
    }
    const GpuMesh* mesh = Ribbon(points, renderer.width, renderer.alongGround, renderer.groundLift,
                                 camera.transform().position());
    if (mesh == nullptr) {
        return;
    }
    Vec4 colour = Clamp01(renderer.color);
    GLuint texture = 0;
    Vec2 offset(0.0f), scale(1.0f);
    if (const Material* material = renderer.material().get()) {
        colour *= Clamp01(material->color);
        texture = m_textures.Get(material->texture);
        offset = material->mainTextureOffset();
        scale = material->GetTextureScale();
    }
    Bounds centreBox = renderer.worldBounds();
    m_items.push_back({mesh, Mat4(1.0f), colour, texture, offset, scale, true,
                       centreBox.empty ? points.front() : centreBox.center()});
}

void GlRenderer::CollectParticles(const ParticleEmitter& emitter) {
    if (!emitter.IsPlaying()) {
        return;
    }
    const int count = std::clamp(emitter.count, 0, 256);
    const float radius = std::isfinite(emitter.radius) ? std::abs(emitter.radius) : 0.0f;
    const float life = std::isfinite(emitter.lifetime) && emitter.lifetime > 0.01f ? emitter.lifetime : 0.6f;
    const float size = std::isfinite(emitter.size) && emitter.size > 0.0f ? emitter.size : 0.08f;
    const float age = std::max(0.0f, emitter.age());
    const Vec3 centre = emitter.transform().position();
    const GpuMesh* cube = Primitive(static_cast<int>(PrimitiveShape::Box));
    const Vec4 base = Clamp01(emitter.color);
    for (int i = 0; i < count; ++i) {
        // Each spark flies out along its own fixed direction, restarting every `life` seconds, staggered
        // so that the burst stays full; it fades and shrinks as it goes.
        const float fi = static_cast<float>(i);
        const float z = 1.0f - 2.0f * std::fmod(fi * 0.618034f + 0.5f, 1.0f);
        const float angle = fi * 2.399963f;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 direction(ring * std::cos(angle), z, ring * std::sin(angle));
        const float phase = std::fmod(age / life + fi / static_cast<float>(std::max(count, 1)), 1.0f);
        const Vec3 at = centre + direction * (radius * phase) + Vec3(0.0f, 0.3f * radius * phase, 0.0f);
        const float scale = size * (1.0f - 0.6f * phase);
        Vec4 colour = base;
        colour.a *= 1.0f - phase;
        const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), at), Vec3(scale));
        m_items.push_back({cube, model, colour, 0, Vec2(0.0f), Vec2(1.0f), true, at});
    }
}

void GlRenderer::CollectBlob(const BlobShadow& shadow) {
    const Transform& transform = shadow.transform();
    Vec3 forward = transform.forward();
    forward.y = 0.0f;
    const float length = glm::length(forward);
    forward = length > 1e-4f && std::isfinite(length) ? forward / length : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 right(forward.z, 0.0f, -forward.x);
    const Vec3 at = transform.position() + right * shadow.offset.x + forward * shadow.offset.y +
                    Vec3(0.0f, std::isfinite(shadow.lift) ? shadow.lift : 0.0f, 0.0f);
    // Where the shadow map is at full strength the figure or car throws its own shadow; towards its rim,
    // where the map fades out, the blob stays.
    if (m_shadowing && m_shadowPass->Covers(at, 0.0f, GlShadowPass::kFullStrength)) {
        return;
    }
    const Vec2 size = glm::max(shadow.size, Vec2(0.0f)) / 10.0f; // the plane is 10 x 10
    Mat4 model(1.0f);
    model[0] = Vec4(right * size.x, 0.0f);
    model[1] = Vec4(0.0f, 1.0f, 0.0f, 0.0f);
    model[2] = Vec4(forward * size.y, 0.0f);
    model[3] = Vec4(at, 1.0f);
    if (!IsFinite(model) || size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const float darkness = std::isfinite(shadow.darkness) ? std::clamp(shadow.darkness, 0.0f, 0.99f) : 0.0f;
    m_items.push_back({Primitive(static_cast<int>(PrimitiveShape::Plane)), model,
                       Vec4(0.0f, 0.0f, 0.0f, darkness), m_textures.Get(m_blobPicture), Vec2(0.0f),
                       Vec2(1.0f), true, at});
}

void GlRenderer::DrawSky(const Mat4& viewProjection, const Vec3& eye, const Vec3& horizon) {
    if (m_skyProgram == 0) {
        return;
    }
    const Mat4 inverse = glm::inverse(viewProjection);
    if (!IsFinite(inverse)) {
        return;
    }
    const Vec3 zenith = horizon * glm::clamp(m_lighting.zenithShade, Vec3(0.0f), Vec3(1.0f));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(m_skyProgram);
    glUniformMatrix4fv(glGetUniformLocation(m_skyProgram, "uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverse));
    glUniform3fv(glGetUniformLocation(m_skyProgram, "uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(glGetUniformLocation(m_skyProgram, "uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(glGetUniformLocation(m_skyProgram, "uZenith"), 1, glm::value_ptr(zenith));
    glBindVertexArray(m_skyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::EndFrame(float /*frameStep*/) {
    ++m_caches->frame;
    m_caches->linesUsed = 0;
    m_drawnLastFrame = 0;
    m_stats = {};
    m_items.clear();
    glViewport(0, 0, m_width, m_height);
    const Camera* camera = Camera::Drawing();
    const Vec4 sky = camera ? Clamp01(camera->backgroundColor) : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Runtime* runtime = Runtime::Current();
    if (!camera || m_program == 0 || !runtime) {
        return;
    }
    m_shadowing = AimShadows(*camera);

    // Everything the scene would draw, whatever the view: the map's pass from above shares it.
    m_static.Begin();
    runtime->FindComponents(m_meshDrawers);
    for (const MeshDrawer* renderer : m_meshDrawers) {
        if (renderer->enabled()) {
            CollectMesh(*renderer);
        }
    }
    CollectMerged();
    const std::size_t meshItems = m_items.size();
    runtime->FindComponents(m_lineDrawers);
    for (const LineDrawer* renderer : m_lineDrawers) {
        if (renderer->enabled()) {
            CollectLine(*renderer, *camera);
        }
    }
    runtime->FindComponents(m_emitters);
    for (const ParticleEmitter* emitter : m_emitters) {
        if (emitter->enabled()) {
            CollectParticles(*emitter);
        }
    }
    runtime->FindComponents(m_shadows);
    for (const BlobShadow* shadow : m_shadows) {
        if (shadow->enabled()) {
            CollectBlob(*shadow);
        }
    }
    for (Item& item : m_items) {
        if (item.bounds.empty) {
            item.bounds = WorldBox(item.mesh->local, item.model);
        }
    }

    const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
    const Mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    const Vec3 eye = camera->transform().position();
    SortForView(viewProjection, eye, true);

    RenderShadows(meshItems);

    glUseProgram(m_program);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const Lighting lighting = m_lighting;
    if (camera->fogRange.y > camera->fogRange.x && camera->fogRange.x >= 0.0f) {
        m_lighting.fogStart = camera->fogRange.x;
        m_lighting.fogEnd = camera->fogRange.y;
    }
    DrawItems(m_solid, viewProjection, eye, Vec3(sky), false);
    // After the solid surfaces, so the software renderer shades only the sky that shows; before the
    // see-through ones, which blend over it.
    DrawSky(viewProjection, eye, Vec3(sky));
    glUseProgram(m_program);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawItems(m_seeThrough, viewProjection, eye, Vec3(sky), true);
    m_lighting = lighting;
    m_shadowing = false; // the maps are seen from above, without it
    m_instanceArraysTaken = false;
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    m_stats.mergedCells = m_static.cells().size();
    m_stats.mergedDrawers = m_static.mergedDrawers();
    m_stats.merges = m_static.mergesLastFrame();

    DrawMaps(*runtime, meshItems);

    // Forget the GPU copies of renderers and pictures that were not drawn this frame: their sources
    // may be gone, and a new one at the same address must not find a stale copy.
    for (auto it = m_caches->customs.begin(); it != m_caches->customs.end();) {
        if (it->second.seen != m_caches->frame) {
            it->second.mesh.Release();
            it = m_caches->customs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_caches->merged.begin(); it != m_caches->merged.end();) {
        if (it->second.seen != m_caches->frame) {
            it->second.mesh.Release();
            it = m_caches->merged.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_caches->maps.begin(); it != m_caches->maps.end();) {
        if (it->second.seen != m_caches->frame) {
            it->second.Release();
            it = m_caches->maps.erase(it);
        } else {
            ++it;
        }
    }
    m_textures.Sweep();
}

void GlRenderer::SortForView(const Mat4& viewProjection, const Vec3& eye, bool counted) {
    const Frustum frustum(viewProjection);
    m_solid.clear();
    m_seeThrough.clear();
    for (Item& item : m_items) {
        if (!frustum.Intersects(item.bounds)) {
            if (counted) {
                m_stats.culled += item.sources;
            }
            continue;
        }
        item.distance = DistanceSquared(item.bounds, eye);
        (item.colour.a < 1.0f ? m_seeThrough : m_solid).push_back(&item);
    }
    std::sort(m_seeThrough.begin(), m_seeThrough.end(), [&eye](const Item* a, const Item* b) {
        const float da = glm::distance(a->centre, eye);
        const float db = glm::distance(b->centre, eye);
        return da != db ? da > db : a < b; // ties in the order collected: the same frame draws the same
    });
    // Nearest first, so that what they hide fails the depth test before it is shaded: the standing
    // cells and the instanced batches (each at its nearest item, its items kept together in the order
    // collected), then the flat cells, which hide little and are hidden by much. (std::sort with a total
    // order: a stable sort would allocate every frame.)
    const auto sameLook = [](const Item* a, const Item* b) {
        return std::tie(a->mesh, a->texture, a->unlit, a->worldTile) <
               std::tie(b->mesh, b->texture, b->unlit, b->worldTile);
    };
    std::sort(m_solid.begin(), m_solid.end(), [&sameLook](const Item* a, const Item* b) {
        if (a->merged != b->merged) {
            return b->merged;
        }
        if (sameLook(a, b) || sameLook(b, a)) {
            return sameLook(a, b);
        }
        return a < b;
    });
    for (std::size_t begin = 0; begin < m_solid.size();) {
        std::size_t end = begin + 1;
        float nearest = m_solid[begin]->distance;
        while (!m_solid[begin]->merged && end < m_solid.size() && !m_solid[end]->merged &&
               !sameLook(m_solid[begin], m_solid[end]) && !sameLook(m_solid[end], m_solid[begin])) {
            nearest = std::min(nearest, m_solid[end]->distance);
            ++end;
        }
        for (std::size_t i = begin; i < end; ++i) {
            m_solid[i]->order = nearest;
        }
        begin = end;
    }
    std::sort(m_solid.begin(), m_solid.end(), [&sameLook](const Item* a, const Item* b) {
        if (a->rank != b->rank) {
            return a->rank < b->rank;
        }
        if (a->order != b->order) {
            return a->order < b->order;
        }
        if (sameLook(a, b) || sameLook(b, a)) {
            return sameLook(a, b);
        }
        return a < b;
    });
}

bool GlRenderer::AimShadows(const Camera& camera) {
    if (!m_lighting.shadowMap || m_shadowsFailed) {
        return false;
    }
    const int resolution = std::clamp(m_lighting.shadowResolution, 64, 4096);
    if (!m_shadowPass || m_shadowPass->resolution() != resolution) {
        m_shadowPass = std::make_unique<GlShadowPass>();
        if (!m_shadowPass->Initialise(resolution)) {
            m_shadowPass.reset();
            m_shadowsFailed = true;
            return false;
        }
    }
    const Transform& eye = camera.transform();
    m_shadowPass->Aim(eye.position(), eye.forward(), m_lighting.lightDirection, m_lighting.shadowSpan);
    return true;
}

void GlRenderer::RenderShadows(std::size_t meshItems) {
    if (!m_shadowing) {
        return;
    }
    m_casters.clear();
    for (std::size_t i = 0; i < meshItems && i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.unlit || item.colour.a < 1.0f) {
            continue; // glass and glowing markers let the sun through
        }
        const GlShadowPass::Caster caster{item.mesh->vertexArray, item.mesh->indexCount, &item.model,
                                          item.mesh->halfSize};
        if (m_shadowPass->Casts(caster)) {
            m_casters.push_back(caster);
        }
    }
    m_shadowPass->Render(m_casters);
    // It points the meshes' instance columns at its own buffer: the world's draws set them again.
    m_instanceArraysTaken = true;
    glViewport(0, 0, m_width, m_height);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowPass->depthTexture());
    glActiveTexture(GL_TEXTURE0);
}

unsigned GlRenderer::MapTexture(const MapView& map) const {
    const auto it = m_caches->maps.find(&map);
    return it != m_caches->maps.end() && it->second.seen == m_caches->frame ? it->second.colour : 0u;
}

void GlRenderer::DrawMaps(Runtime& runtime, std::size_t sceneItems) {
    runtime.FindComponents(m_maps);
    m_maps.erase(std::remove_if(m_maps.begin(), m_maps.end(),
                                [](const MapView* view) { return !view->Shown() || !view->follow; }),
                 m_maps.end());
    if (m_maps.empty()) {
        return;
    }
    const Lighting lighting = m_lighting;
    m_lighting.fogStart = 1e6f; // no fog from above
    m_lighting.fogEnd = 2e6f;
    for (const MapView* view : m_maps) {
        Caches::Map& map = m_caches->maps[view];
        map.seen = m_caches->frame;
        const int size = std::clamp(view->resolution, 32, 1024);
        if (map.framebuffer == 0 || map.size != size) {
            map.Release();
            map.size = size;
            glGenTextures(1, &map.colour);
            glBindTexture(GL_TEXTURE_2D, map.colour);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenRenderbuffers(1, &map.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, map.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
            glGenFramebuffers(1, &map.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, map.colour, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, map.depth);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
        glViewport(0, 0, size, size);
        const Vec4 ground = Clamp01(view->backgroundColor);
        glDepthMask(GL_TRUE);
        glClearColor(ground.r, ground.g, ground.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        const Transform& followed = view->follow->transform();
        const Vec3 centre = followed.position();
        Vec3 heading = view->turnWithFollow ? followed.forward() : Vec3(0.0f, 0.0f, 1.0f);
        heading.y = 0.0f;
        heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : Vec3(0.0f, 0.0f, 1.0f);
        const float height = 400.0f;
        const Vec3 eye = centre + Vec3(0.0f, height, 0.0f);
        const float half = std::isfinite(view->span) && view->span > 1.0f ? view->span * 0.5f : 60.0f;
        const Mat4 viewProjection = glm::orthoLH_NO(-half, half, -half, half, 1.0f, height * 2.0f) *
                                    glm::lookAtLH(eye, centre, heading);

        // The map shows the world's meshes as they are; lines turned to the main camera are drawn anew.
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(sceneItems), m_items.end());
        if (const LineDrawer* route = view->route.get(); route != nullptr && route->pointCount() >= 2) {
            std::vector<Vec3>& points = m_points;
            points.assign(route->positions().begin(), route->positions().end());
            if (!route->worldSpace) {
                for (Vec3& p : points) {
                    p = route->transform().ToWorldPoint(p);
                }
            }
            if (const GpuMesh* mesh = Ribbon(points, view->routeWidth, true, 0.5f, eye)) {
                m_items.push_back({mesh, Mat4(1.0f), Clamp01(view->routeColor), 0, Vec2(0.0f), Vec2(1.0f),
                                   true, points.front()});
            }
        }
        const GpuMesh* cube = Primitive(static_cast<int>(PrimitiveShape::Box));
        const float marker = half * 0.08f;
        Vec3 goal;
        if (view->GoalPosition(goal) && math::IsFinite(goal)) {
            const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), goal + Vec3(0.0f, 20.0f, 0.0f)),
                                          Vec3(marker, 1.0f, marker));
            m_items.push_back({cube, model, Clamp01(view->goalColor), 0, Vec2(0.0f), Vec2(1.0f), true, goal});
        }
        // The followed object: a bar along its heading, longer than wide.
        const Mat4 self = glm::scale(glm::translate(Mat4(1.0f), centre + Vec3(0.0f, 25.0f, 0.0f)) *
                                         glm::mat4_cast(followed.rotation()),
                                     Vec3(marker * 0.6f, 1.0f, marker * 1.2f));
        m_items.push_back({cube, self, Clamp01(view->followColor), 0, Vec2(0.0f), Vec2(1.0f), true, centre});

        for (std::size_t i = sceneItems; i < m_items.size(); ++i) {
            m_items[i].bounds = WorldBox(m_items[i].mesh->local, m_items[i].model);
        }
        SortForView(viewProjection, eye, false);
        glUseProgram(m_program);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        DrawItems(m_solid, viewProjection, eye, Vec3(ground), false);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawItems(m_seeThrough, viewProjection, eye, Vec3(ground), true);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
    }
    m_lighting = lighting;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_width, m_height);
}

void GlRenderer::DrawItems(const std::vector<const Item*>& items, const Mat4& viewProjection, const Vec3& eye,
                           const Vec3& fogColour, bool seeThrough) {
    if (items.empty()) {
        return;
    }
    // Each kind of surface has a program of its own; the frame's values go into each as it is first used.
    unsigned ready = 0;
    int current = -1;
    const Uniforms* uniforms = nullptr;
    glActiveTexture(GL_TEXTURE0);

    // Solid items that share a mesh and a look are one instanced draw (a software renderer pays for
    // every draw call); see-through ones are drawn one by one, in the order given (farthest first).
    auto sameBatch = [](const Item* a, const Item* b) {
        return a->mesh == b->mesh && a->texture == b->texture && a->unlit == b->unlit &&
               a->uvOffset == b->uvOffset && a->uvScale == b->uvScale && a->worldTile == b->worldTile;
    };
    // In the order given: SortForView put the batches together.
    const std::vector<const Item*>& order = items;
    struct State {
        bool valid = false;
        Vec2 uvOffset{0.0f};
        Vec2 uvScale{1.0f};
        float worldTile = 0.0f;
        GLuint texture = 0;
    } state;
    // What a merged mesh draws with in place of instance data.
    for (GLuint column = 0; column < 4; ++column) {
        Vec4 identity(0.0f);
        identity[static_cast<int>(column)] = 1.0f;
        glVertexAttrib4fv(3 + column, glm::value_ptr(identity));
    }
    for (GLuint column = 0; column < 3; ++column) {
        Vec3 identity(0.0f);
        identity[static_cast<int>(column)] = 1.0f;
        glVertexAttrib3fv(8 + column, glm::value_ptr(identity));
    }
    std::vector<Instance>& instances = m_instances;
    for (std::size_t begin = 0; begin < order.size();) {
        std::size_t end = begin + 1;
        while (!seeThrough && end < order.size() && sameBatch(order[begin], order[end])) {
            ++end;
        }
        const Item& first = *order[begin];
        const int kind = (first.texture != 0 ? kTextured : 0) |
                         (first.texture != 0 && first.worldTile > 0.0f ? kWorldTile : 0) |
                         (first.unlit ? kUnlit : 0) | (m_shadowing && !first.unlit ? kShadows : 0);
        if (kind != current) {
            const Variant& variant = m_variants[static_cast<std::size_t>(kind)];
            glUseProgram(variant.program);
            uniforms = &variant.uniforms;
            if ((ready & (1u << kind)) == 0) {
                glUniformMatrix4fv(uniforms->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
                glUniform3fv(uniforms->lightDirection, 1, glm::value_ptr(m_lighting.lightDirection));
                glUniform3fv(uniforms->lightColour, 1, glm::value_ptr(m_lighting.lightColour));
                glUniform3fv(uniforms->ambient, 1, glm::value_ptr(m_lighting.ambient));
                glUniform3fv(uniforms->eye, 1, glm::value_ptr(eye));
                glUniform3fv(uniforms->fogColour, 1, glm::value_ptr(fogColour));
                glUniform2f(uniforms->fogRange, m_lighting.fogStart, m_lighting.fogEnd);
                glUniform1i(uniforms->texture, 0);
                // Its own unit even when unused: two sampler kinds on one unit would refuse every draw.
                glUniform1i(uniforms->shadowMap, 1);
                if ((kind & kShadows) != 0) {
                    glUniformMatrix4fv(uniforms->shadowMatrix, 1, GL_FALSE,
                                       glm::value_ptr(m_shadowPass->textureMatrix()));
                }
                ready |= 1u << kind;
            }
            current = kind;
            state.valid = false; // uniforms belong to their program
        }
        // Uniforms and bindings only where they change: every change costs the software renderer a new
        // look at its state before the next draw.
        if ((kind & kTextured) != 0) {
            if (!state.valid || state.uvOffset != first.uvOffset) {
                glUniform2fv(uniforms->uvOffset, 1, glm::value_ptr(first.uvOffset));
            }
            if (!state.valid || state.uvScale != first.uvScale) {
                glUniform2fv(uniforms->uvScale, 1, glm::value_ptr(first.uvScale));
            }
            if (!state.valid || state.texture != first.texture) {
                glBindTexture(GL_TEXTURE_2D, first.texture);
            }
        }
        if ((kind & kWorldTile) != 0) {
            if (!state.valid || state.worldTile != first.worldTile) {
                glUniform1f(uniforms->worldTile, first.worldTile);
            }
        }
        state = {true, first.uvOffset, first.uvScale, first.worldTile, first.texture};
        glBindVertexArray(first.mesh->vertexArray);
        if (first.merged) {
            // One mesh in world space, its colour the current one of its material: no instance data,
            // the identity matrices stay as set above.
            if (m_instanceArraysTaken) {
                for (GLuint location = 3; location <= 10; ++location) {
                    glDisableVertexAttribArray(location);
                }
            }
            glVertexAttrib4fv(7, glm::value_ptr(first.colour));
            glDrawElements(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            m_drawnLastFrame += first.sources;
            ++m_stats.drawCalls;
            m_stats.triangles += static_cast<std::size_t>(first.mesh->indexCount / 3);
            begin = end;
            continue;
        }
        instances.clear();
        for (std::size_t i = begin; i < end; ++i) {
            instances.push_back({order[i]->model, order[i]->colour,
                                 glm::transpose(glm::inverse(glm::mat3(order[i]->model)))});
        }
        glBindBuffer(GL_ARRAY_BUFFER, m_caches->instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                     instances.data(), GL_STREAM_DRAW);
        if (!first.mesh->instanced || m_instanceArraysTaken) {
            // The instance buffer keeps its name when refilled, so a mesh's arrays point at it for good.
            const auto stride = static_cast<GLsizei>(sizeof(Instance));
            for (GLuint column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(3 + column);
                glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                      Offset(offsetof(Instance, model) + column * sizeof(Vec4)));
                glVertexAttribDivisor(3 + column, 1);
            }
            glEnableVertexAttribArray(7);
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Instance, colour)));
            glVertexAttribDivisor(7, 1);
            for (GLuint column = 0; column < 3; ++column) {
                glEnableVertexAttribArray(8 + column);
                glVertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, stride,
                                      Offset(offsetof(Instance, normals) + column * sizeof(Vec3)));
                glVertexAttribDivisor(8 + column, 1);
            }
            first.mesh->instanced = true;
        }
        const auto count = static_cast<GLsizei>(instances.size());
        if (seeThrough) {
            // Depth first, then colour where that depth is: only the nearest surface of a see-through
            // object blends, so a glass box is not twice as opaque where its back shows through.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_TRUE);
            glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_FALSE);
        }
        glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        for (std::size_t i = begin; i < end; ++i) {
            m_drawnLastFrame += order[i]->sources;
        }
        ++m_stats.drawCalls;
        m_stats.triangles += static_cast<std::size_t>(first.mesh->indexCount / 3) * (end - begin);
        begin = end;
    }
}
