#pragma once

#include "platform/Math.h"
#include "platform/physics/BodySettings.h"
#include "platform/physics/CastFilter.h"
#include "platform/physics/ColliderSettings.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsEvent.h"
#include "platform/physics/PhysicsIds.h"
#include "platform/physics/RayHit.h"
#include "platform/physics/VehicleSettings.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class Collider;
class PhysicsScene;

// The physics world as the engine offers it: bodies and colliders behind handles, one step at a time,
// with the events of each step and scene queries. Installed in Services by the host; game code reaches
// it through the collider and body components and the Physics query facade.
//
// Main thread only. Nothing here may be called from inside a Step. Every call on a stale handle is
// ignored (getters answer false or an empty result). Bad input (NaN poses, empty meshes, non-positive
// sizes, layers outside 0..31) writes one log line and leaves a defined state: a NaN pose is refused and
// the old pose kept, a degenerate shape is clamped to a small positive size, a mesh with no triangles
// takes part in nothing.
class PhysicsWorld {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    virtual ~PhysicsWorld();

    // The collider and body components in this world. A host steps the world through it
    // (PhysicsScene::Step), so that transforms, poses and component events go with every step.
    PhysicsScene& scene() { return *m_scene; }

    // --- bodies ---------------------------------------------------------------------------------
    virtual BodyId CreateBody(const BodySettings& settings, const Vec3& position, const Quat& rotation) = 0;
    // Destroys the body; its colliders stay, as static colliders at their current world pose, and their
    // overlaps and contacts end without leave or end events.
    virtual void DestroyBody(BodyId body) = 0;
    // Switching a dynamic body to kinematic freezes it where it stands (velocities cleared).
    virtual void SetBodySettings(BodyId body, const BodySettings& settings) = 0;
    virtual bool GetBodySettings(BodyId body, BodySettings& settings) const = 0;
    // Kinematic bodies stay at the pose set here; dynamic ones are teleported (velocities kept).
    virtual void SetBodyPose(BodyId body, const Vec3& position, const Quat& rotation) = 0;
    virtual bool GetBodyPose(BodyId body, Vec3& position, Quat& rotation) const = 0;
    virtual void SetVelocity(BodyId body, const Vec3& velocity) = 0;
    virtual Vec3 GetVelocity(BodyId body) const = 0;
    // Radians per second about each world axis.
    virtual void SetAngularVelocity(BodyId body, const Vec3& angularVelocity) = 0;
    virtual Vec3 GetAngularVelocity(BodyId body) const = 0;

    // --- colliders ------------------------------------------------------------------------------
    virtual ColliderId CreateCollider(const ColliderSettings& settings) = 0;
    // Ends the collider's overlaps and contacts without leave or end events.
    virtual void DestroyCollider(ColliderId collider) = 0;
    virtual void SetColliderShape(ColliderId collider, const ColliderShape& shape) = 0;
    // Relative to the collider's body, or world coordinates for a static collider; `scale` is the
    // collider's world scale.
    virtual void SetColliderPose(ColliderId collider, const Vec3& position, const Quat& rotation,
                                 const Vec3& scale) = 0;
    // Moves the collider to another body (or none: static, with `position` and `rotation` in world
    // coordinates). Overlaps and contacts in progress carry on.
    virtual void AttachCollider(ColliderId collider, BodyId body, const Vec3& position,
                                const Quat& rotation) = 0;
    // Disabling ends the collider's overlaps and contacts without leave or end events; enabling again
    // reports the overlaps found by the next step as new. Switching between trigger and solid does the
    // same: the trigger reports stop, and the contacts of the solid collider begin anew.
    virtual void SetColliderEnabled(ColliderId collider, bool enabled) = 0;
    virtual void SetColliderSensor(ColliderId collider, bool isSensor) = 0;
    virtual void SetColliderLayer(ColliderId collider, int layer) = 0;
    virtual bool GetColliderSettings(ColliderId collider, ColliderSettings& settings) const = 0;
    // The axis-aligned world box around the collider's shape at its current pose.
    virtual bool GetColliderBounds(ColliderId collider, Vec3& min, Vec3& max) const = 0;
    // The owner given at creation, or nullptr for a stale handle: this is how event receivers learn
    // that a collider was destroyed by an earlier receiver of the same step.
    virtual Collider* GetColliderOwner(ColliderId collider) const = 0;

    // --- vehicles -------------------------------------------------------------------------------
    // Wheels with suspension under a body, held up by rays cast down from each wheel's connection and
    // driven by VehicleInput. The vehicle acts only while its body is dynamic: a kinematic body stays
    // where it stands, and a destroyed body leaves a vehicle that does nothing until it is destroyed too.
    // A world without vehicles answers with an invalid handle and one log line.
    virtual VehicleId CreateVehicle(BodyId body, const VehicleSettings& settings);
    virtual void DestroyVehicle(VehicleId vehicle);
    // Non-finite values count as 0; the brake is never negative.
    virtual void SetVehicleInput(VehicleId vehicle, const VehicleInput& input);
    virtual bool GetWheelState(VehicleId vehicle, std::size_t wheel, WheelState& state) const;

    // --- world ----------------------------------------------------------------------------------
    virtual void SetGravity(const Vec3& gravity) = 0;
    virtual void SetLayerCollision(int layerA, int layerB, bool collide) = 0;
    virtual bool GetLayerCollision(int layerA, int layerB) const = 0;

    // One simulation step of `step` seconds (non-positive or non-finite steps do nothing). Afterwards
    // Events() holds what this step found, in this order: leaves and contact ends, then enters and
    // contact begins, then stays, each group sorted by collider handle. The lists stay valid until the
    // next Step.
    virtual void Step(float step) = 0;
    virtual const std::vector<PhysicsEvent>& Events() const = 0;
    virtual const std::vector<PhysicsContactPoint>& EventPoints() const = 0;

    // --- queries --------------------------------------------------------------------------------
    // A ray from `origin` along `direction` (any length, it is normalised) up to `maxDistance`, which may
    // be kUnlimited. Only colliders whose layer is in `layerMask` are seen; triggers are seen too. A ray
    // that starts inside a shape does not hit that shape. Answers are ordered by distance.
    virtual bool Raycast(const Vec3& origin, const Vec3& direction, RayHit& hit, float maxDistance,
                         std::uint32_t layerMask) const = 0;
    virtual std::vector<RayHit> RaycastHits(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask) const = 0;
    // The nearest hit on the segment from `start` to `end`.
    virtual bool SegmentCast(const Vec3& start, const Vec3& end, RayHit& hit,
                             std::uint32_t layerMask) const = 0;
    // Every collider that a sphere swept from `origin` along `direction` touches, one hit per collider;
    // as with rays, a shape the sphere starts in is not reported.
    virtual std::vector<RayHit> SphereSweepHits(const Vec3& origin, float radius, const Vec3& direction,
                                                float maxDistance, std::uint32_t layerMask) const = 0;
    // SphereSweepHits with the layers, triggers and colliders `filter` leaves out. This answer filters the
    // hits of SphereSweepHits; a backend that can pass over the left-out colliders before testing their
    // shapes overrides it, with the same hits.
    virtual std::vector<RayHit> SphereCastFiltered(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, const CastFilter& filter) const;

private:
    std::unique_ptr<PhysicsScene> m_scene;
};
