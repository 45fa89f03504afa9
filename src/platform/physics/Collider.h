#pragma once

#include <cstddef>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsIds.h"
#include "platform/physics/TransformStamp.h"

class PhysicsWorld;
class RigidBody;

// A shape of the physics world on a scene object. It takes part while the component is enabled and its
// object is active: then it sits on the object's layer, follows the object's transform, and belongs to
// the nearest RigidBody on its object or an ancestor (without one it is static). A trigger reports
// bodies entering, staying in and leaving it (OnBodyEnter/Stay/Leave on the components of both sides);
// a solid collider blocks dynamic bodies and reports contacts (OnContactBegin/Stay/End).
//
// Disabling the component or deactivating its object ends its overlaps and contacts without leave or
// end reports; enabling it again reports what it overlaps as new entries. The body is found when the
// collider (or the body) joins; a collider moved under another body changes body when it is enabled
// again. Shape changes take effect at
// once; the transform and the layer are followed at every physics step. Main thread only; without an
// installed PhysicsWorld a collider takes part in nothing (one log line when it is first enabled).
class Collider : public Component {
public:
    Collider() = default;
    // A copy has the same shape and flags and takes part once its own object is active.
    Collider(const Collider& other);
    ~Collider() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetSensor(bool isSensor);
    // Offset of the shape from the object's origin, in the object's space.
    Vec3 center() const { return m_center; }
    void SetCenter(const Vec3& center);

    // The body this collider belongs to, or nullptr for a static collider (or one not in a world).
    RigidBody* AttachedBody() const;
    // The world box around the shape; a collider not in a world has empty bounds at its position.
    Bounds bounds() const;
    // The world's handle while the collider takes part, invalid otherwise.
    ColliderId id() const { return m_id; }

    void OnEnable() override;
    void OnDisable() override;

    // The shape as the world should build it.
    virtual ColliderShape Shape() const = 0;

protected:
    // Subclasses call this after changing their shape.
    void ShapeChanged();

private:
    friend class PhysicsScene;

    PhysicsWorld* LiveWorld() const;

    bool m_isTrigger = false;
    Vec3 m_center{0.0f};

    // Registration with the world, kept by PhysicsScene.
    PhysicsWorld* m_world = nullptr;
    ColliderId m_id;
    Ref<RigidBody> m_body;
    Vec3 m_syncedPosition{0.0f};
    Quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_syncedScale{1.0f};
    int m_syncedLayer = 0;
    TransformStamp m_syncedStamp; // the transforms the synced pose and scale were read from
    std::size_t m_sceneIndex = 0; // place in PhysicsScene's list
    bool m_onBodyObject = false;  // in its body's m_sameObjectColliders
    std::size_t m_looseIndex = static_cast<std::size_t>(-1); // place in PhysicsScene's loose list
};
