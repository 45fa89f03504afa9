#include "engine/window/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kSegments = 24; // around the Y axis
constexpr int kRings = 16;    // pole to pole on a sphere

void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A latitude-longitude band of a sphere of `radius` around `centre`, from polar angle `from` to `to`
// (0 = top), with `rings` rows. Used for the sphere and for the capsule's end caps.
void AddSphereBand(MeshData& mesh, Vec3 centre, float radius, float from, float to, int rings, float vFrom,
                   float vTo) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = from + (to - from) * t;
        for (int s = 0; s <= kSegments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(kSegments);
            const float azimuth = u * 2.0f * math::kPi;
            const Vec3 normal(std::sin(polar) * std::sin(azimuth), std::cos(polar),
                              std::sin(polar) * std::cos(azimuth));
            mesh.vertices.push_back({centre + normal * radius, normal, Vec2(u, vFrom + (vTo - vFrom) * t)});
        }
    }
    const std::uint32_t row = kSegments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const std::uint32_t a =
                base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            AddQuad(mesh, a, a + 1, a + row + 1, a + row);
        }
    }
}

// The side of a cylinder of `radius` from y = bottom to y = top, normals straight out.
void AddTube(MeshData& mesh, float radius, float bottom, float top, float vBottom, float vTop) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(kSegments);
        const float azimuth = u * 2.0f * math::kPi;
        const Vec3 normal(std::sin(azimuth), 0.0f, std::cos(azimuth));
        mesh.vertices.push_back({Vec3(normal.x * radius, top, normal.z * radius), normal, Vec2(u, vTop)});
        mesh.vertices.push_back(
            {Vec3(normal.x * radius, bottom, normal.z * radius), normal, Vec2(u, vBottom)});
    }
    for (int s = 0; s < kSegments; ++s) {
        const std::uint32_t a = base + static_cast<std::uint32_t>(s) * 2;
        AddQuad(mesh, a, a + 2, a + 3, a + 1);
    }
}

void AddDisc(MeshData& mesh, float radius, float y, float normalY) {
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vec3 normal(0.0f, normalY, 0.0f);
    mesh.vertices.push_back({Vec3(0.0f, y, 0.0f), normal, Vec2(0.5f)});
    for (int s = 0; s <= kSegments; ++s) {
        const float azimuth = static_cast<float>(s) / static_cast<float>(kSegments) * 2.0f * math::kPi;
        const Vec2 dir(std::sin(azimuth), std::cos(azimuth));
        mesh.vertices.push_back({Vec3(dir.x * radius, y, dir.y * radius), normal, Vec2(0.5f) + dir * 0.5f});
    }
    for (int s = 0; s < kSegments; ++s) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
        mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
    }
}

// Every triangle wound so that its corners, in order, turn about its outward normal (the cross product of
// its first two edges points the way its vertex normals do): a solid's back faces can then be left out by
// winding alone. Triangles flat to nothing (at a sphere's poles) are left as they are.
MeshData FacingOut(MeshData mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) {
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        }
    }
    return mesh;
}

} // namespace

bool PrimitiveMeshes::Closed(PrimitiveShape shape) {
    return shape != PrimitiveShape::Plane;
}

MeshData PrimitiveMeshes::Make(PrimitiveShape shape) {
    switch (shape) {
    case PrimitiveShape::Box:
        return Box();
    case PrimitiveShape::Plane:
        return Plane();
    case PrimitiveShape::Sphere:
        return Sphere();
    case PrimitiveShape::Capsule:
        return Capsule();
    case PrimitiveShape::Cylinder:
        return Cylinder();
    }
    return Box();
}

MeshData PrimitiveMeshes::Box() {
    MeshData mesh;
    // Each face: its normal and two axes spanning it.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : faces) {
        const Vec3 n = face[0], u = face[1], v = face[2];
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            mesh.vertices.push_back({(n + u * c.x + v * c.y) * 0.5f, n, (c + Vec2(1.0f)) * 0.5f});
        }
        AddQuad(mesh, base, base + 1, base + 2, base + 3);
    }
    return FacingOut(std::move(mesh));
}

MeshData PrimitiveMeshes::Plane() {
    MeshData mesh;
    const Vec3 up(0.0f, 1.0f, 0.0f);
    mesh.vertices = {{{-5, 0, -5}, up, {0, 0}},
                     {{5, 0, -5}, up, {1, 0}},
                     {{5, 0, 5}, up, {1, 1}},
                     {{-5, 0, 5}, up, {0, 1}}};
    AddQuad(mesh, 0, 1, 2, 3);
    return FacingOut(std::move(mesh));
}

MeshData PrimitiveMeshes::Sphere() {
    MeshData mesh;
    AddSphereBand(mesh, Vec3(0.0f), 0.5f, 0.0f, math::kPi, kRings, 1.0f, 0.0f);
    return FacingOut(std::move(mesh));
}

MeshData PrimitiveMeshes::Capsule(float height) {
    MeshData mesh;
    const float half = std::isfinite(height) ? std::max(height, 1.0f) * 0.5f - 0.5f : 0.0f; // half the tube
    AddSphereBand(mesh, Vec3(0.0f, half, 0.0f), 0.5f, 0.0f, math::kPi * 0.5f, kRings / 2, 1.0f, 0.75f);
    AddTube(mesh, 0.5f, -half, half, 0.25f, 0.75f);
    AddSphereBand(mesh, Vec3(0.0f, -half, 0.0f), 0.5f, math::kPi * 0.5f, math::kPi, kRings / 2, 0.25f, 0.0f);
    return FacingOut(std::move(mesh));
}

MeshData PrimitiveMeshes::Cylinder() {
    MeshData mesh;
    AddTube(mesh, 0.5f, -1.0f, 1.0f, 0.0f, 1.0f);
    AddDisc(mesh, 0.5f, 1.0f, 1.0f);
    AddDisc(mesh, 0.5f, -1.0f, -1.0f);
    return FacingOut(std::move(mesh));
}
