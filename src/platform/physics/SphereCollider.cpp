/*
 * Holds a sphere's radius and reports each change through ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    return ColliderShape::Sphere(m_radius, center());
}
