/*
 * Checks and stores custom triangles, routes colour through the material in slot 0, and derives
 * the box for each shape.
 */
#include "platform/render/MeshDrawer.h"

#include <utility>

#include "platform/Log.h"
#include "platform/SceneObject.h"

bool MeshDrawer::SetTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    // All checks finish before any member changes. Later code, such as localBounds, indexes the
    // vertices without a range check and relies on this.
    bool ok = indices.size() % 3 == 0;
    for (std::uint32_t index : indices) {
        ok = ok && index < vertices.size();
    }
    for (const Vec3& v : vertices) {
        ok = ok && math::IsFinite(v);
    }
    if (!ok) {
        Log::Error("MeshDrawer on \"" + object().Path() + "\": refused a malformed triangle list");
        return false;
    }
    shape = Shape::Custom;
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    return true;
}

Vec4 MeshDrawer::color() const {
    return material() ? material()->color : Vec4(1.0f);
}

void MeshDrawer::SetColor(const Vec4& color) {
    if (!material()) {
        SetMaterial(Material::Make(object().name(), color));
    } else {
        material()->color = color;
    }
}

Bounds MeshDrawer::localBounds() const {
    if (shape == Shape::Custom) {
        Bounds bounds;
        // Only vertices that a triangle uses count, so a stray one does not widen the box; with no
        // indices it stays empty.
        for (std::uint32_t index : m_indices) {
            bounds.Encapsulate(m_vertices[index]);
        }
        return bounds;
    }
    Vec3 extent = size;
    if (shape == Shape::Plane) {
        extent.y = 0.0f;
    } else if (shape == Shape::Capsule || shape == Shape::Cylinder) {
        // Round shapes take their depth from the width: size (1, 2, 5) gives a box 1 by 2 by 1.
        extent.z = extent.x;
    }
    return Bounds::FromCenterSize(center, extent);
}
