/*
 * Turns a source's box or triangles into world-space geometry and counts sources coming and going.
 */
#include "platform/navigation/NavMeshSource.h"

#include "platform/Transform.h"

namespace {
std::uint64_t g_generation = 0;
}

NavGeometry NavMeshSource::WorldGeometry() const {
    NavGeometry geometry = mesh.indices.empty() ? NavGeometry::Box(kind, centre, size) : mesh;
    geometry.kind = kind;
    geometry.area = area;
    const Mat4 toWorld = transform().localToWorld();
    for (Vec3& v : geometry.vertices) {
        v = Vec3(toWorld * Vec4(v, 1.0f));
    }
    return geometry;
}

std::uint64_t NavMeshSource::generation() {
    return g_generation;
}

void NavMeshSource::OnCreate() {
    ++g_generation;
}

// Counts up here too, so one source destroyed and another created cannot cancel out.
void NavMeshSource::OnDestroy() {
    ++g_generation;
}
