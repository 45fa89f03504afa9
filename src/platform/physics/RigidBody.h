#pragma once

#include <cstddef>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/BodySettings.h"
#include "platform/physics/PhysicsIds.h"
#include "platform/physics/TransformStamp.h"

#include <vector>

class PhysicsWorld;

// Makes its object a body of the physics world: the colliders on the object and its descendants (down
// to the next RigidBody) form its shape. A dynamic body is moved by the simulation and writes its pose
// into the object's transform after every physics step; moving the transform teleports it. A kinematic
// body follows its transform and pushes dynamic bodies aside. Switching to kinematic freezes the body
// where it stands. Values set while the body is not in a world are kept and applied when it joins one.
// Main thread only.
class Collider;

class RigidBody : public Component {
public:
    RigidBody() = default;
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass() const { return m_settings.mass; }
    void SetMass(float mass);
    float drag() const { return m_settings.drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_settings.angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool UsesGravity() const { return m_settings.usesGravity; }
    void SetUsesGravity(bool usesGravity);
    bool IsKinematic() const { return m_settings.type == BodyType::Kinematic; }
    void SetKinematic(bool kinematic);
    // BodyConstraints flags.
    std::uint32_t constraints() const { return m_settings.constraints; }
    void SetConstraints(std::uint32_t constraints);

    // Metres per second; a kinematic body reads zero.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);

    BodyId id() const { return m_id; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;

    PhysicsWorld* LiveWorld() const;
    void Apply();

    BodySettings m_settings;
    Vec3 m_velocity{0.0f};
    Vec3 m_angularVelocity{0.0f};

    PhysicsWorld* m_world = nullptr;
    BodyId m_id;
    Vec3 m_syncedPosition{0.0f};
    Quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    TransformStamp m_syncedStamp; // the transforms the synced pose was read from
    std::size_t m_sceneIndex = 0; // place in PhysicsScene's list
    // The colliders on this body's own object, which PhysicsScene updates together with the body, while
    // their object is at hand.
    std::vector<Collider*> m_sameObjectColliders;
};
