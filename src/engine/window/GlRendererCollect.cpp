/*
 * Turns the scene's drawers into items in m_items, which SortForView later culls and splits into
 * solid and see-through lists. Static meshes are first offered to m_static and come back from
 * CollectMerged as whole cells; other meshes go through PushMaterialItem one by one. Items hold
 * plain pointers to meshes in the caches, so a cached mesh has to stay put until the frame is
 * drawn. Lines, sparks and blobs are pushed without bounds, which must be filled in before
 * SortForView tests them.
 */
#include "engine/window/GlRenderer.h"

// What the scene draws this frame, as items: meshes (merged cells for the world's static blocks),
// lines as ribbons, particle sparks and blob shadows.

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/window/ClosedMesh.h"
#include "engine/window/DrawerShape.h"
#include "engine/window/GlRendererParts.h"
#include "platform/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEmitter.h"

using glr::Clamp01;
using glr::IsFinite;
using glr::Offset;
using glr::WorldBox;

void GlRenderer::CollectMesh(const MeshDrawer& renderer) {
    if (m_static.Offer(renderer)) {
        return; // a merged cell draws it
    }
    const GpuMesh* mesh = nullptr;
    bool closed = false;
    bool inward = false;
    const DrawerShape shape = DrawerShape::Of(renderer, renderer.transform().localToWorld());
    if (shape.kind == DrawerShape::Kind::Custom) {
        if (renderer.indices().empty()) {
            return;
        }
        Caches::Custom& custom = m_caches->customs[&renderer];
        custom.seen = m_caches->frame;
        const auto& vertices = renderer.vertices();
        const auto& indices = renderer.indices();
        // Only the arrays' addresses and lengths are compared, not their contents, so a change has
        // to show in one of these four values to be uploaded.
        if (custom.mesh.vertexArray == 0 || custom.vertices != vertices.data() ||
            custom.vertexCount != vertices.size() || custom.indices != indices.data() ||
            custom.indexCount != indices.size()) {
            // Flat shading: every triangle gets its own corners and its face normal.
            MeshData data;
            data.vertices.reserve(indices.size());
            // Stopping at i + 2 leaves out an incomplete last triangle: 7 indices give two
            // triangles.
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
            // A closed mesh wound one way throughout can leave out its faces turned away, by winding
            // alone; its corners stay in their order, so what shows is drawn exactly as before.
            const ClosedMesh shut = ClosedMesh::Of(vertices, indices);
            const auto turned = std::count(shut.inward.begin(), shut.inward.end(), true);
            // An item has one turned flag for its whole mesh, so a mix, say 1 inward flag out of
            // 3, counts as not closed and no faces are culled.
            custom.closed = shut.closed && (turned == 0 || turned == std::ssize(shut.inward));
            custom.inward = custom.closed && turned > 0;
            custom.vertices = vertices.data();
            custom.vertexCount = vertices.size();
            custom.indices = indices.data();
            custom.indexCount = indices.size();
        }
        mesh = &custom.mesh;
        closed = custom.closed;
        inward = custom.inward;
    } else if (shape.kind == DrawerShape::Kind::Capsule) {
        GpuMesh& capsule = m_caches->capsules[shape.capsuleKey];
        if (capsule.vertexArray == 0) {
            capsule.Upload(DrawerShape::CapsuleMesh(shape.capsuleKey), GL_STATIC_DRAW);
        }
        mesh = &capsule;
        closed = true;
    } else {
        mesh = Primitive(static_cast<int>(shape.primitive));
        closed = shape.Closed();
    }
    if (!shape.Visible()) {
        return; // flattened to nothing, or a broken transform: nothing to see
    }
    PushMaterialItem(*mesh, shape.model, renderer.material().get(), WorldBox(mesh->local, shape.model), 1,
                     false, closed);
    // Inward winding and a mirroring transform each swap front and back, so both together cancel
    // out. This relies on PushMaterialItem having just appended the item.
    m_items.back().turned = shape.Mirrored() != inward;
}

void GlRenderer::PushMaterialItem(const GpuMesh& mesh, const Mat4& model, const Material* material,
                                  const Bounds& bounds, std::uint32_t sources, bool merged, bool cull) {
    Item item{&mesh, model, Vec4(1.0f), 0, Vec2(0.0f), Vec2(1.0f), false, Vec3(model[3])};
    if (material) {
        item.colour = Clamp01(material->color);
        item.texture = m_textures.Get(material->texture);
        item.uvOffset = material->baseTextureOffset();
        item.uvScale = material->GetTextureScale();
        const float tile = material->worldTile;
        item.worldTile = std::isfinite(tile) && tile > 0.0f ? tile : 0.0f;
        item.unlit = material->shining;
    }
    item.bounds = bounds;
    item.sources = sources;
    item.merged = merged;
    item.cull = cull;
    if (merged) {
        // A merged cell's model is the identity, so the centre taken from its last column would be
        // the world's origin.
        item.centre = bounds.center();
        // Ground and floors hide little and are hidden by much: drawn after what stands on them.
        const Vec3 size = bounds.size();
        // A cell of 16 x 1 x 16 gets rank 2, as 1 is below 0.1 * 16 = 1.6; with a height of 2 it
        // gets rank 0.
        item.rank = size.y < 0.1f * std::max(size.x, size.z) ? 2 : 0;
    }
    m_items.push_back(item);
}

// Has to run after the frame's CollectMesh calls, whose offers fill the cells. A cell is uploaded
// again only when its version has changed.
void GlRenderer::CollectMerged() {
    m_static.Finish();
    for (const StaticBatches::Cell* cell : m_static.cells()) {
        Caches::Merged& copy = m_caches->merged[cell->id];
        copy.seen = m_caches->frame;
        if (copy.mesh.vertexArray == 0 || copy.version != cell->version) {
            copy.mesh.Upload(cell->mesh, GL_STATIC_DRAW);
            copy.version = cell->version;
            m_static.Uploaded(*cell); // the driver keeps its own copy
        }
        if (copy.mesh.indexCount > 0) {
            PushMaterialItem(copy.mesh, Mat4(1.0f), cell->material.get(), cell->bounds,
                             static_cast<std::uint32_t>(cell->members.size()), true, cell->closed);
        }
    }
}

// Builds one mesh of quads through world-space points, or returns null when there is nothing to
// draw. A flat ribbon ignores eye; any other is turned towards it, so that mesh suits only the one
// viewpoint.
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
        // Coinciding points give no direction, and dividing by their length would make the corners
        // non-finite.
        if (length < 1e-6f) {
            continue;
        }
        // The cross product points across the segment. For a flat one along +z it is +x, so a
        // width of 2 puts the edges 1 unit to either side.
        Vec3 side = flat ? glm::cross(up, along / length) : glm::cross(along / length, eye - (a + b) * 0.5f);
        const float sideLength = glm::length(side);
        // The product vanishes when a flat segment runs straight up or the eye is in line with the
        // segment; the x axis then keeps the quad from collapsing.
        side = sideLength > 1e-6f ? side / sideLength * half : Vec3(half, 0.0f, 0.0f);
        const auto base = static_cast<std::uint32_t>(data.vertices.size());
        // The first texture coordinate is the distance covered so far: segments of 3 and 5 units
        // run from 0 to 3 and from 3 to 8, so the picture does not stretch with a segment's
        // length.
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
    // Each ribbon takes the next unused slot, since items collected earlier in the frame still
    // point at the meshes before it.
    if (m_caches->linesUsed == m_caches->lines.size()) {
        m_caches->lines.emplace_back();
    }
    GpuMesh& mesh = m_caches->lines[m_caches->linesUsed++];
    mesh.Upload(data, GL_STREAM_DRAW);
    return &mesh;
}

// Uploads a shape on first use and returns the same mesh afterwards. Later insertions into a
// std::map do not move its entries, so items may keep the pointer.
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
        // Both factors lie in 0 to 1, so the product does too: two alphas of 0.5 give 0.25.
        colour *= Clamp01(material->color);
        texture = m_textures.Get(material->texture);
        offset = material->baseTextureOffset();
        scale = material->GetTextureScale();
    }
    Bounds centreBox = renderer.worldBounds();
    m_items.push_back({mesh, Mat4(1.0f), colour, texture, offset, scale, true,
                       centreBox.empty ? points.front() : centreBox.center()});
}

// Works out each spark afresh from the emitter's age, so nothing is stored per spark and equal
// ages give equal pictures.
void GlRenderer::CollectParticles(const ParticleEmitter& emitter) {
    if (!emitter.IsPlaying()) {
        return;
    }
    const int count = std::clamp(emitter.count, 0, 256);
    const float radius = std::isfinite(emitter.radius) ? std::abs(emitter.radius) : 0.0f;
    const float life = std::isfinite(emitter.lifetime) && emitter.lifetime > 0.01f ? emitter.lifetime : 0.6f;
    const float size = std::isfinite(emitter.size) && emitter.size > 0.0f ? emitter.size : 0.08f;
    // With 0 as the first argument, std::max also turns a NaN age into 0.
    const float age = std::max(0.0f, emitter.age());
    const Vec3 centre = emitter.transform().position();
    const GpuMesh* cube = Primitive(static_cast<int>(PrimitiveShape::Box));
    const Vec4 base = Clamp01(emitter.color);
    for (int i = 0; i < count; ++i) {
        // Each spark flies out along its own fixed direction, restarting every `life` seconds, staggered
        // so that the burst stays full; it fades and shrinks as it goes.
        const float fi = static_cast<float>(i);
        // Here z is the height of a unit direction and ring its level radius, so their squares add
        // up to 1. Spark 0 gets 1 - 2 * 0.5 = 0, spark 1 gets 1 - 2 * 0.118 = 0.764.
        const float z = 1.0f - 2.0f * std::fmod(fi * 0.618034f + 0.5f, 1.0f);
        const float angle = fi * 2.399963f;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 direction(ring * std::cos(angle), z, ring * std::sin(angle));
        // With age 0.3, life 0.6 and 4 sparks, spark 1 is at 0.5 + 0.25 = 0.75, keeping a quarter
        // of its alpha and 0.55 of its size. Spark 2 reaches 1 and wraps to 0, back at the centre.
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
    // Facing straight up or down leaves no heading, so +z stands in; a NaN length fails the
    // comparison and ends up there too.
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
    // A non-finite size or position ends up in the matrix, so one check on it catches both.
    if (!IsFinite(model) || size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    // Alpha stays below 1 so that SortForView puts the blob among the see-through items and not
    // the solids.
    const float darkness = std::isfinite(shadow.darkness) ? std::clamp(shadow.darkness, 0.0f, 0.99f) : 0.0f;
    m_items.push_back({Primitive(static_cast<int>(PrimitiveShape::Plane)), model,
                       Vec4(0.0f, 0.0f, 0.0f, darkness), m_textures.Get(m_blobPicture), Vec2(0.0f),
                       Vec2(1.0f), true, at});
    m_items.back().decal = true;
}
