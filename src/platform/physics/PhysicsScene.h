#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/Contact.h"

#include <cstddef>
#include <vector>

class Collider;
class PhysicsWorld;
class RigidBody;

// The component side of a physics world: which Collider and RigidBody components take part, and the
// step that ties them to the world. Components join and leave it from their OnEnable and OnDisable.
//
// Step, on every fixed physics tick (after every component's OnPhysicsStep):
//   1. push moved transforms: a body whose object moved is set to the new pose (kinematic bodies follow,
//      dynamic ones are teleported); colliders whose object moved, turned, scaled or changed layer are
//      updated
//   2. step the world
//   3. write the poses of dynamic bodies into their objects' transforms
//   4. deliver the step's events, in the world's order, to every enabled component on each collider's
//      object and, when different, on its body's object: OnBodyEnter/Stay/Leave with the other collider,
//      OnContactBegin/Stay/End with a Contact seen from the receiving side
// A receiver may deactivate or destroy objects; events of colliders that left the world on the way are
// dropped, and no receiver is called after it was destroyed. Main thread only.
class PhysicsScene {
public:
    explicit PhysicsScene(PhysicsWorld& world);
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void Step(float step);

    std::size_t colliderCount() const { return m_colliders.size(); }
    std::size_t bodyCount() const { return m_bodies.size(); }

private:
    friend class Collider;
    friend class RigidBody;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);

    // The nearest body in the world on the collider's object or an ancestor.
    RigidBody* BodyFor(const Collider& collider) const;
    // Where the collider sits: relative to its body, or in the world.
    void PoseOf(const Collider& collider, const RigidBody* body, Vec3& position, Quat& rotation) const;
    void Attach(Collider& collider, RigidBody* body);
    // Sets the collider's body, keeping the body's list of colliders on its own object.
    void SetBodyOf(Collider& collider, RigidBody* body);
    void PushTransforms();
    void Push(RigidBody& body);
    void Push(Collider& collider);
    void PullPoses();
    void Deliver();

    PhysicsWorld& m_world;
    std::vector<Collider*> m_colliders;
    // The registered colliders that are not on their body's own object (static ones, ones on a child of
    // their body): the push walks these, and reaches the others through their bodies.
    std::vector<Collider*> m_looseColliders;
    std::vector<RigidBody*> m_bodies;
    // Scratch of Deliver, kept between steps.
    std::vector<Ref<Component>> m_receivers;
    Contact m_contact;
};
