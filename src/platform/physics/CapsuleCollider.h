#pragma once

#include "platform/physics/Collider.h"

// A capsule around `center`: `height` is its whole length, caps included, along the axis `direction`
// (0 = X, 1 = Y, 2 = Z); a height below twice the radius makes it a sphere. A radius of zero or less is
// clamped by the world to a thin rod, with a log line.
class CapsuleCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    float height() const { return m_height; }
    void SetHeight(float height);
    int direction() const { return m_direction; }
    void SetDirection(int direction);

    ColliderShape Shape() const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};
