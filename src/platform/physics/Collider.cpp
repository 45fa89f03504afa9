/*
 * Keeps a collider's flags and offset and mirrors changes to the physics world while it is
 * registered there. PhysicsScene fills in the registration when OnEnable joins; setters then reach
 * the world through LiveWorld(), and otherwise only store the value for the next join.
 */
#include "platform/physics/Collider.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

// Registration fields keep their defaults, as a copied id would make two colliders claim one world
// handle.
Collider::Collider(const Collider& other)
    : Component(other), m_isTrigger(other.m_isTrigger), m_center(other.m_center) {}

Collider::~Collider() = default;

RigidBody* Collider::AttachedBody() const {
    return m_body.get();
}

PhysicsWorld* Collider::LiveWorld() const {
    // The world may have been uninstalled (and freed) since this collider joined it.
    PhysicsWorld* installed = Services::Get<PhysicsWorld>();
    // Compares pointers only; m_world may dangle here and must not be dereferenced before this
    // test passes.
    return m_id.valid() && installed == m_world ? m_world : nullptr;
}

void Collider::SetSensor(bool isSensor) {
    m_isTrigger = isSensor;
    if (PhysicsWorld* world = LiveWorld()) {
        world->SetColliderSensor(m_id, isSensor);
    }
}

void Collider::SetCenter(const Vec3& center) {
    m_center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* world = LiveWorld()) {
        world->SetColliderShape(m_id, Shape());
    }
}

Bounds Collider::bounds() const {
    Bounds b;
    const PhysicsWorld* world = LiveWorld();
    if (world == nullptr || !world->GetColliderBounds(m_id, b.min, b.max)) {
        b.min = b.max = object().transform().position();
    }
    // Cleared on both paths: outside a world the result is a zero-size box that is not flagged
    // empty.
    b.empty = false;
    return b;
}

void Collider::OnEnable() {
    PhysicsWorld* world = Services::Get<PhysicsWorld>();
    if (world == nullptr) {
        Log::Warning(object().name() + ": no physics world; the collider takes part in nothing");
        return;
    }
    world->scene().Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = LiveWorld()) {
        world->scene().Unregister(*this);
    }
    // Repeated here for the case where LiveWorld() was null and Unregister never ran.
    m_id = ColliderId{};
    m_world = nullptr;
    m_body = nullptr;
}
