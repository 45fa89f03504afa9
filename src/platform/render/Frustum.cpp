#include "platform/render/Frustum.h"

#include <cmath>

Frustum::Frustum(const Mat4& viewProjection) {
    // Rows of the matrix (GLM keeps columns): a point is inside where -w <= x, y, z <= w in clip space.
    const Mat4 t = glm::transpose(viewProjection);
    m_planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
}

bool Frustum::Intersects(const Bounds& box) const {
    if (box.empty) {
        return false;
    }
    const Vec3 centre = box.center();
    const Vec3 half = box.extents();
    for (const Vec4& plane : m_planes) {
        const Vec3 normal(plane);
        // The box's farthest reach along the plane's normal: outside only when even that is behind it.
        const float reach = glm::dot(glm::abs(normal), half);
        const float distance = glm::dot(normal, centre) + plane.w;
        if (!(distance + reach >= 0.0f) && std::isfinite(distance)) {
            return false;
        }
    }
    return true;
}
