#pragma once

#include "platform/physics/Collider.h"

// A sphere of `radius` around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);

    ColliderShape Shape() const override;

private:
    float m_radius = 0.5f;
};
