/*
 * Stores the edge lengths, then has ShapeChanged send the rebuilt shape.
 */
#include "platform/physics/BoxCollider.h"

void BoxCollider::SetSize(const Vec3& size) {
    m_size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    return ColliderShape::Box(m_size, center());
}
