/*
 * Keeps the mesh moved in by SetMesh; each Shape() call copies both arrays in full.
 */
#include "platform/physics/MeshCollider.h"

#include <utility>

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles) {
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    return ColliderShape::Mesh(m_vertices, m_triangles);
}
