#include "engine/window/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <tuple>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/window/GlProgram.h"
#include "engine/window/PrimitiveMeshes.h"
#include "platform/Picture.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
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
// ambient, linear fog towards the sky colour. Lines are unlit. With the shadow map on, the light is
// mostly taken away where the map has something nearer the sun, fading out towards the map's rim.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec3 vShadow;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform bool uTextured;
uniform float uWorldTile;
uniform bool uUnlit;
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
    if (uTextured) {
        vec2 uv = vUv;
        if (uWorldTile > 0.0) {
            // Flat along the face's main world axis, from what the fragment already has: nothing
            // more per vertex, which a software renderer pays for on every sphere.
            vec3 a = abs(vNormal);
            uv = (a.y >= a.x && a.y >= a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
            uv /= uWorldTile;
        }
        vec4 texel = texture(uTexture, uv * uUvScale + uUvOffset);
        // The last mip level is the picture's average: dividing by it leaves the colour the tint.
        if (uWorldTile > 0.0) texel.rgb /= max(textureLod(uTexture, vec2(0.5), 16.0).rgb, vec3(0.02));
        base *= texel;
    }
    vec3 toEye = uEye - vWorld;
    vec3 lit = base.rgb;
    if (!uUnlit) {
        vec3 n = normalize(vNormal);
        if (dot(n, toEye) < 0.0) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        if (uShadows && diffuse > 0.0) {
            // Full strength in the middle 0.8 of the square (GlShadowPass::kFullStrength).
            vec2 rim = abs(vShadow.xy - 0.5) * 2.0;
            float edge = max(rim.x, rim.y);
            if (edge < 1.0 && vShadow.z < 1.0) {
                float sun = texture(uShadowMap, vShadow);
                diffuse *= mix(1.0, 0.3 + 0.7 * sun, 1.0 - smoothstep(0.8, 1.0, edge));
            }
        }
        lit = base.rgb * (uAmbient + uLightColour * diffuse);
    }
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

PrimitiveShape PrimitiveOf(MeshDrawer::Shape shape) {
    switch (shape) {
    case MeshDrawer::Shape::Sphere:
        return PrimitiveShape::Sphere;
    case MeshDrawer::Shape::Capsule:
        return PrimitiveShape::Capsule;
    case MeshDrawer::Shape::Cylinder:
        return PrimitiveShape::Cylinder;
    case MeshDrawer::Shape::Plane:
        return PrimitiveShape::Plane;
    default:
        return PrimitiveShape::Box;
    }
}

// The primitive mesh's own size is 1 x 1 x 1, except the plane (10 x 10) and the Y-standing cylinder (2
// tall): this scale makes it `size`. (Capsules are made to their proportion and scaled evenly.)
Vec3 PrimitiveScale(MeshDrawer::Shape shape, const Vec3& size) {
    switch (shape) {
    case MeshDrawer::Shape::Plane:
        return {size.x / 10.0f, 1.0f, size.z / 10.0f};
    case MeshDrawer::Shape::Cylinder:
        return {size.x, size.y / 2.0f, size.x};
    default:
        return size;
    }
}

} // namespace

struct GlRenderer::GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    Vec3 halfSize{0.0f}; // of the vertices round the mesh's origin, along each axis

    void Upload(const MeshData& data, GLenum usage) {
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
        halfSize = Vec3(0.0f);
        for (const MeshVertex& vertex : data.vertices) {
            halfSize = glm::max(halfSize, glm::abs(vertex.position));
        }
    }
    void Release() {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        vertexArray = vertexBuffer = indexBuffer = 0;
    }
};

struct GlRenderer::Item {
    const GpuMesh* mesh;
    Mat4 model;
    Vec4 colour;
    GLuint texture;
    Vec2 uvOffset;
    Vec2 uvScale;
    bool unlit;
    Vec3 centre; // for sorting see-through items
    float worldTile = 0.0f;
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
    for (auto& [view, map] : m_caches->maps) {
        map.Release();
    }
    glDeleteBuffers(1, &m_caches->instanceBuffer);
    if (m_program != 0) {
        glDeleteProgram(m_program);
    }
    if (m_skyProgram != 0) {
        glDeleteProgram(m_skyProgram);
    }
    glDeleteVertexArrays(1, &m_skyVertexArray);
}

bool GlRenderer::Initialise() {
    m_program = GlProgram::Build(kVertexShader, kFragmentShader, "renderer");
    if (m_program == 0) {
        return false;
    }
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
    const GpuMesh* mesh = nullptr;
    Mat4 model = renderer.transform().localToWorld();
    if (renderer.shape == MeshDrawer::Shape::Custom) {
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
    } else if (renderer.shape == MeshDrawer::Shape::Capsule) {
        const float width = renderer.size.x;
        const float ratio = std::abs(width) > 1e-6f ? renderer.size.y / width : 1.0f;
        const int key =
            std::isfinite(ratio) ? static_cast<int>(std::lround(std::clamp(ratio, 1.0f, 50.0f) * 20.0f)) : 20;
        GpuMesh& capsule = m_caches->capsules[key];
        if (capsule.vertexArray == 0) {
            capsule.Upload(PrimitiveMeshes::Capsule(static_cast<float>(key) / 20.0f), GL_STATIC_DRAW);
        }
        mesh = &capsule;
        model = glm::scale(glm::translate(model, renderer.center), Vec3(width));
    } else {
        const PrimitiveShape shape = PrimitiveOf(renderer.shape);
        GpuMesh& primitive = m_caches->primitives[shape];
        if (primitive.vertexArray == 0) {
            primitive.Upload(PrimitiveMeshes::Make(shape), GL_STATIC_DRAW);
        }
        mesh = &primitive;
        model =
            glm::scale(glm::translate(model, renderer.center), PrimitiveScale(renderer.shape, renderer.size));
    }
    if (!IsFinite(model) || std::abs(glm::determinant(model)) < 1e-12f) {
        return; // flattened to nothing, or a broken transform: nothing to see
    }
    const Material* material = renderer.material().get();
    Item item{mesh, model, Vec4(1.0f), 0, Vec2(0.0f), Vec2(1.0f), false, Vec3(model[3])};
    if (material) {
        item.colour = Clamp01(material->color);
        item.texture = m_textures.Get(material->texture);
        item.uvOffset = material->mainTextureOffset();
        item.uvScale = material->GetTextureScale();
        const float tile = material->worldTile;
        item.worldTile = std::isfinite(tile) && tile > 0.0f ? tile : 0.0f;
    }
    m_items.push_back(item);
}

const GlRenderer::GpuMesh* GlRenderer::Ribbon(const std::vector<Vec3>& points, float width, bool flat,
                                              float lift, const Vec3& eye) {
    if (points.size() < 2 || !std::isfinite(width) || width <= 0.0f) {
        return nullptr;
    }
    MeshData data;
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
        data.indices.insert(data.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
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
    std::vector<Vec3> points = local;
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

    for (const MeshDrawer* renderer : runtime->FindComponents<MeshDrawer>()) {
        if (renderer->enabled()) {
            CollectMesh(*renderer);
        }
    }
    const std::size_t meshItems = m_items.size();
    for (const LineDrawer* renderer : runtime->FindComponents<LineDrawer>()) {
        if (renderer->enabled()) {
            CollectLine(*renderer, *camera);
        }
    }
    for (const ParticleEmitter* emitter : runtime->FindComponents<ParticleEmitter>()) {
        if (emitter->enabled()) {
            CollectParticles(*emitter);
        }
    }
    for (const BlobShadow* shadow : runtime->FindComponents<BlobShadow>()) {
        if (shadow->enabled()) {
            CollectBlob(*shadow);
        }
    }

    const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
    const Mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    const Vec3 eye = camera->transform().position();
    m_solid.clear();
    m_seeThrough.clear();
    for (const Item& item : m_items) {
        (item.colour.a < 1.0f ? m_seeThrough : m_solid).push_back(&item);
    }
    std::sort(m_seeThrough.begin(), m_seeThrough.end(), [&eye](const Item* a, const Item* b) {
        return glm::distance(a->centre, eye) > glm::distance(b->centre, eye);
    });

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
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);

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
    std::vector<const MapView*> views;
    for (const MapView* view : runtime.FindComponents<MapView>()) {
        if (view->Shown() && view->follow) {
            views.push_back(view);
        }
    }
    if (views.empty()) {
        return;
    }
    // The map shows the world's meshes as they are; lines turned to the main camera are drawn anew below.
    const std::vector<Item> scene(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(sceneItems));
    const Lighting lighting = m_lighting;
    m_lighting.fogStart = 1e6f; // no fog from above
    m_lighting.fogEnd = 2e6f;
    for (const MapView* view : views) {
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

        m_items = scene;
        if (const LineDrawer* route = view->route.get(); route != nullptr && route->pointCount() >= 2) {
            std::vector<Vec3> points = route->positions();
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

        std::vector<const Item*> solid;
        std::vector<const Item*> seeThrough;
        for (const Item& item : m_items) {
            (item.colour.a < 1.0f ? seeThrough : solid).push_back(&item);
        }
        glUseProgram(m_program);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        DrawItems(solid, viewProjection, eye, Vec3(ground), false);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawItems(seeThrough, viewProjection, eye, Vec3(ground), true);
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
    const GLint textured = glGetUniformLocation(m_program, "uTextured");
    const GLint unlit = glGetUniformLocation(m_program, "uUnlit");
    const GLint uvOffset = glGetUniformLocation(m_program, "uUvOffset");
    const GLint uvScale = glGetUniformLocation(m_program, "uUvScale");
    const GLint worldTile = glGetUniformLocation(m_program, "uWorldTile");
    glUniformMatrix4fv(glGetUniformLocation(m_program, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(glGetUniformLocation(m_program, "uLightDirection"), 1,
                 glm::value_ptr(m_lighting.lightDirection));
    glUniform3fv(glGetUniformLocation(m_program, "uLightColour"), 1, glm::value_ptr(m_lighting.lightColour));
    glUniform3fv(glGetUniformLocation(m_program, "uAmbient"), 1, glm::value_ptr(m_lighting.ambient));
    glUniform3fv(glGetUniformLocation(m_program, "uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(glGetUniformLocation(m_program, "uFogColour"), 1, glm::value_ptr(fogColour));
    glUniform2f(glGetUniformLocation(m_program, "uFogRange"), m_lighting.fogStart, m_lighting.fogEnd);
    glUniform1i(glGetUniformLocation(m_program, "uTexture"), 0);
    // Its own unit even when unused: two sampler kinds on one unit would refuse every draw.
    glUniform1i(glGetUniformLocation(m_program, "uShadowMap"), 1);
    glUniform1i(glGetUniformLocation(m_program, "uShadows"), m_shadowing ? 1 : 0);
    if (m_shadowing) {
        glUniformMatrix4fv(glGetUniformLocation(m_program, "uShadowMatrix"), 1, GL_FALSE,
                           glm::value_ptr(m_shadowPass->textureMatrix()));
    }
    glActiveTexture(GL_TEXTURE0);

    // Solid items that share a mesh and a look are one instanced draw (a software renderer pays for
    // every draw call); see-through ones are drawn one by one, in the order given (farthest first).
    auto sameBatch = [](const Item* a, const Item* b) {
        return a->mesh == b->mesh && a->texture == b->texture && a->unlit == b->unlit &&
               a->uvOffset == b->uvOffset && a->uvScale == b->uvScale && a->worldTile == b->worldTile;
    };
    std::vector<const Item*>& order = m_order;
    order.assign(items.begin(), items.end());
    if (!seeThrough) {
        std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
            return std::tie(a->mesh, a->texture, a->unlit, a->worldTile) <
                   std::tie(b->mesh, b->texture, b->unlit, b->worldTile);
        });
    }
    std::vector<Instance>& instances = m_instances;
    for (std::size_t begin = 0; begin < order.size();) {
        std::size_t end = begin + 1;
        while (!seeThrough && end < order.size() && sameBatch(order[begin], order[end])) {
            ++end;
        }
        instances.clear();
        for (std::size_t i = begin; i < end; ++i) {
            instances.push_back({order[i]->model, order[i]->colour,
                                 glm::transpose(glm::inverse(glm::mat3(order[i]->model)))});
        }
        const Item& first = *order[begin];
        glUniform1i(textured, first.texture != 0 ? 1 : 0);
        glUniform1i(unlit, first.unlit ? 1 : 0);
        glUniform2fv(uvOffset, 1, glm::value_ptr(first.uvOffset));
        glUniform2fv(uvScale, 1, glm::value_ptr(first.uvScale));
        glUniform1f(worldTile, first.worldTile);
        glBindTexture(GL_TEXTURE_2D, first.texture);
        glBindVertexArray(first.mesh->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_caches->instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                     instances.data(), GL_STREAM_DRAW);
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
        m_drawnLastFrame += end - begin;
        begin = end;
    }
}
