/*
 * Keeps a body's settings and velocities in the component and forwards changes to the physics
 * world while the body is in it. OnEnable hands the component to the world's scene and OnDisable
 * takes it out. In between, a setter stores its value first and passes it on only if LiveWorld
 * answers. Without a live world the velocity getters fall back on the stored values, or on zero
 * for a kinematic body.
 */
#include "platform/physics/RigidBody.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

// Handle, world and sync state stay at their defaults, so a copy does not share the original's
// body and joins a world through its own OnEnable.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other), m_settings(other.m_settings), m_velocity(other.m_velocity),
      m_angularVelocity(other.m_angularVelocity) {}

RigidBody::~RigidBody() = default;

// Compares m_world with the installed world before anyone uses it, so a pointer to a replaced or
// removed world is not followed.
PhysicsWorld* RigidBody::LiveWorld() const {
    PhysicsWorld* installed = Services::Get<PhysicsWorld>();
    return m_id.valid() && installed == m_world ? m_world : nullptr;
}

void RigidBody::Apply() {
    if (PhysicsWorld* world = LiveWorld()) {
        world->SetBodySettings(m_id, m_settings);
        world->GetBodySettings(m_id, m_settings); // keeps the values the world repaired
    }
}

void RigidBody::SetMass(float mass) {
    m_settings.mass = mass;
    Apply();
}

void RigidBody::SetDrag(float drag) {
    m_settings.drag = drag;
    Apply();
}

void RigidBody::SetAngularDrag(float angularDrag) {
    m_settings.angularDrag = angularDrag;
    Apply();
}

void RigidBody::SetUsesGravity(bool usesGravity) {
    m_settings.usesGravity = usesGravity;
    Apply();
}

void RigidBody::SetKinematic(bool kinematic) {
    m_settings.type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
    // Clears the stored values as well, so a body outside a world does not regain its old speed
    // when it turns dynamic again.
    if (kinematic) {
        m_velocity = Vec3(0.0f);
        m_angularVelocity = Vec3(0.0f);
    }
    Apply();
}

void RigidBody::SetConstraints(std::uint32_t constraints) {
    m_settings.constraints = constraints;
    Apply();
}

Vec3 RigidBody::velocity() const {
    const PhysicsWorld* world = LiveWorld();
    return world != nullptr ? world->GetVelocity(m_id) : (IsKinematic() ? Vec3(0.0f) : m_velocity);
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    if (!math::IsFinite(velocity)) {
        Log::Warning(object().name() + ": ignored a velocity that is not finite");
        return;
    }
    m_velocity = velocity;
    if (PhysicsWorld* world = LiveWorld()) {
        world->SetVelocity(m_id, velocity);
    }
}

Vec3 RigidBody::angularVelocity() const {
    const PhysicsWorld* world = LiveWorld();
    return world != nullptr ? world->GetAngularVelocity(m_id)
                            : (IsKinematic() ? Vec3(0.0f) : m_angularVelocity);
}

void RigidBody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (!math::IsFinite(angularVelocity)) {
        Log::Warning(object().name() + ": ignored an angular velocity that is not finite");
        return;
    }
    m_angularVelocity = angularVelocity;
    if (PhysicsWorld* world = LiveWorld()) {
        world->SetAngularVelocity(m_id, angularVelocity);
    }
}

void RigidBody::OnEnable() {
    PhysicsWorld* world = Services::Get<PhysicsWorld>();
    if (world == nullptr) {
        Log::Warning(object().name() + ": no physics world; the body takes part in nothing");
        return;
    }
    world->scene().Register(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsWorld* world = LiveWorld()) {
        world->scene().Unregister(*this);
    }
    // Reset after LiveWorld has used them, and also when it answered null, so no stale handle
    // remains.
    m_id = BodyId{};
    m_world = nullptr;
}
