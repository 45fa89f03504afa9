#pragma once

#include "platform/FrameSystem.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

#include <memory>

class BulletVehicles;
class btDiscreteDynamicsWorld;
class btRigidBody;

// The physics world on Bullet: a discrete dynamics world for dynamic bodies and solid contacts, its
// broadphase pair cache for trigger overlaps, and its ray and convex-sweep tests for queries.
//
// How colliders map onto Bullet: a static collider, every collider of a kinematic body and every
// trigger of a dynamic body is a collision object of its own; the solid colliders of a dynamic body are
// the children of one compound shape on the body's rigid body. A non-convex mesh cannot be part of a
// dynamic body: it is left out of the simulation (with a log line) until the body turns kinematic.
//
// Trigger overlaps are exact touch tests (distance <= 0) between the primitives, run only for the
// broadphase pairs that involve a trigger; Bullet's own contact generation runs only for solid pairs with
// a dynamic body. Layer rules for the solid colliders of one dynamic body apply to the body as a whole
// in the simulation (the union of its colliders' layers); events are filtered per collider.
//
// Main thread only. As a FrameSystem its PhysicsStep steps the world together with its components
// (PhysicsScene::Step: transforms in, step, poses out, events delivered).
class BulletPhysicsWorld final : public PhysicsWorld, public FrameSystem {
public:
    BulletPhysicsWorld();
    ~BulletPhysicsWorld() override;
    BulletPhysicsWorld(const BulletPhysicsWorld&) = delete;
    BulletPhysicsWorld& operator=(const BulletPhysicsWorld&) = delete;

    BodyId CreateBody(const BodySettings& settings, const Vec3& position, const Quat& rotation) override;
    void DestroyBody(BodyId body) override;
    void SetBodySettings(BodyId body, const BodySettings& settings) override;
    bool GetBodySettings(BodyId body, BodySettings& settings) const override;
    void SetBodyPose(BodyId body, const Vec3& position, const Quat& rotation) override;
    bool GetBodyPose(BodyId body, Vec3& position, Quat& rotation) const override;
    void SetVelocity(BodyId body, const Vec3& velocity) override;
    Vec3 GetVelocity(BodyId body) const override;
    void SetAngularVelocity(BodyId body, const Vec3& angularVelocity) override;
    Vec3 GetAngularVelocity(BodyId body) const override;

    ColliderId CreateCollider(const ColliderSettings& settings) override;
    void DestroyCollider(ColliderId collider) override;
    void SetColliderShape(ColliderId collider, const ColliderShape& shape) override;
    void SetColliderPose(ColliderId collider, const Vec3& position, const Quat& rotation,
                         const Vec3& scale) override;
    void AttachCollider(ColliderId collider, BodyId body, const Vec3& position,
                        const Quat& rotation) override;
    void SetColliderEnabled(ColliderId collider, bool enabled) override;
    void SetColliderSensor(ColliderId collider, bool isSensor) override;
    void SetColliderLayer(ColliderId collider, int layer) override;
    bool GetColliderSettings(ColliderId collider, ColliderSettings& settings) const override;
    bool GetColliderBounds(ColliderId collider, Vec3& min, Vec3& max) const override;
    Collider* GetColliderOwner(ColliderId collider) const override;

    void SetGravity(const Vec3& gravity) override;
    void SetLayerCollision(int layerA, int layerB, bool collide) override;
    bool GetLayerCollision(int layerA, int layerB) const override;

    void Step(float step) override;
    const std::vector<PhysicsEvent>& Events() const override;
    const std::vector<PhysicsContactPoint>& EventPoints() const override;

    bool Raycast(const Vec3& origin, const Vec3& direction, RayHit& hit, float maxDistance,
                 std::uint32_t layerMask) const override;
    std::vector<RayHit> RaycastHits(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    std::uint32_t layerMask) const override;
    bool SegmentCast(const Vec3& start, const Vec3& end, RayHit& hit, std::uint32_t layerMask) const override;
    std::vector<RayHit> SphereSweepHits(const Vec3& origin, float radius, const Vec3& direction,
                                        float maxDistance, std::uint32_t layerMask) const override;
    std::vector<RayHit> SphereCastFiltered(const Vec3& origin, float radius, const Vec3& direction,
                                           float maxDistance, const CastFilter& filter) const override;

    // Defined with the vehicles, in BulletVehicles.cpp.
    VehicleId CreateVehicle(BodyId body, const VehicleSettings& settings) override;
    void DestroyVehicle(VehicleId vehicle) override;
    void SetVehicleInput(VehicleId vehicle, const VehicleInput& input) override;
    bool GetWheelState(VehicleId vehicle, std::size_t wheel, WheelState& state) const override;

    void PhysicsStep(float step) override { scene().Step(step); }

    // The Bullet world and the records behind the handles, for the other files of this backend
    // (BulletPhysicsWorldImpl.h defines it).
    struct Impl;
    Impl& impl() { return *m_impl; }
    const Impl& impl() const { return *m_impl; }

private:
    friend class BulletVehicles;

    // For the vehicles: the Bullet world, and the rigid body of a dynamic body (nullptr otherwise).
    btDiscreteDynamicsWorld& DynamicsWorld();
    btRigidBody* RigidBodyOf(BodyId body);

    std::unique_ptr<Impl> m_impl;
    // Made by the first CreateVehicle; destroyed before the world it casts rays into.
    std::unique_ptr<BulletVehicles> m_vehicles;
};
