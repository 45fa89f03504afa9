/*
 * Stores capsule dimensions unchecked. Each setter stores first and then calls ShapeChanged, which
 * reads all of them back through Shape().
 */
#include "platform/physics/CapsuleCollider.h"

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    m_direction = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
    return ColliderShape::Capsule(m_radius, m_height, center(), m_direction);
}
