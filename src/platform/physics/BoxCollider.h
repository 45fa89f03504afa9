#pragma once

#include "platform/Math.h"
#include "platform/physics/Collider.h"

// A box of `size` (full edge lengths, in the object's space) around `center`.
class BoxCollider : public Collider {
public:
    Vec3 size() const { return m_size; }
    void SetSize(const Vec3& size);

    ColliderShape Shape() const override;

private:
    Vec3 m_size{1.0f};
};
