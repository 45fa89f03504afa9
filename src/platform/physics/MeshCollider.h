#pragma once

#include "platform/Math.h"
#include "platform/physics/Collider.h"

#include <cstdint>
#include <vector>

// A triangle mesh in the object's space (three vertex indices per triangle), for walls and floors. A
// mesh with no usable triangles takes part in nothing, with a log line. It cannot be a solid part of a
// dynamic body.
class MeshCollider : public Collider {
public:
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& triangles() const { return m_triangles; }
    void SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles);

    ColliderShape Shape() const override;

private:
    std::vector<Vec3> m_vertices;
    std::vector<std::uint32_t> m_triangles;
};
