#include "engine/physics/BulletVehicles.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletPhysicsWorld.h"
#include "platform/Log.h"

namespace {

float FiniteOr0(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

float Positive(float v, float fallback) {
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}

// Where the segment from `from` to `to` enters the box of half extents `half` at `pose`, as a fraction of
// the segment, with the world normal of the face it enters; false if it misses or starts inside.
bool EnterBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
              btScalar& fraction, btVector3& normal) {
    const btTransform inverse = pose.inverse();
    const btVector3 a = inverse(from);
    const btVector3 d = inverse(to) - a;
    btScalar enter = 0.0f;
    btScalar leave = 1.0f;
    int axis = -1;
    btScalar sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (a[i] < -half[i] || a[i] > half[i]) {
                return false;
            }
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i];
        btScalar t1 = (half[i] - a[i]) / d[i];
        btScalar s = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    if (axis < 0) {
        return false;
    }
    btVector3 local(0.0f, 0.0f, 0.0f);
    local[axis] = sign;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

// The wheels' rays see every solid object except the car itself; trigger volumes are not ground. Bullet's
// ray test against a box is an iterative convex cast whose error grows with the box (centimetres on a
// ground plate a few hundred metres wide, enough to make a car hop), so boxes are hit exactly here.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    explicit WheelRaycaster(btCollisionWorld& world) : m_world(world) {}

    void SetChassis(const btCollisionObject* chassis) { m_chassis = chassis; }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback final : public btCollisionWorld::RayResultCallback {
            Callback(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
                : from(from), to(to), chassis(chassis) {}
            // Boxes (alone or in a compound) are tested here and never handed to Bullet's narrow phase,
            // which misses some rays altogether on a large box.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (object == chassis || !object->hasContactResponse() ||
                    !RayResultCallback::needsCollision(proxy)) {
                    return false;
                }
                const btCollisionShape* shape = object->getCollisionShape();
                const btTransform& pose = object->getWorldTransform();
                if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                    Box(object, pose, *static_cast<const btBoxShape*>(shape));
                    return false;
                }
                if (!shape->isCompound()) {
                    return true;
                }
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                bool others = false;
                for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                    const btCollisionShape* child = compound->getChildShape(i);
                    if (child->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                        Box(object, pose * compound->getChildTransform(i),
                            *static_cast<const btBoxShape*>(child));
                    } else {
                        others = true;
                    }
                }
                return others;
            }
            void Box(const btCollisionObject* object, const btTransform& pose, const btBoxShape& box) const {
                btScalar fraction = 0.0f;
                btVector3 normal;
                if (EnterBox(pose, box.getHalfExtentsWithMargin(), from, to, fraction, normal) &&
                    fraction < best) {
                    best = fraction;
                    hit = object;
                    hitNormal = normal;
                }
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
                const btCollisionObject* object = r.m_collisionObject;
                if (r.m_localShapeInfo != nullptr && object->getCollisionShape()->isCompound()) {
                    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
                    const int child = r.m_localShapeInfo->m_triangleIndex;
                    if (child >= 0 && child < compound->getNumChildShapes() &&
                        compound->getChildShape(child)->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                        return best; // already tested exactly
                    }
                }
                if (r.m_hitFraction < best) {
                    best = r.m_hitFraction;
                    hit = object;
                    hitNormal = normalInWorldSpace
                                    ? r.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                }
                m_closestHitFraction = best;
                return best;
            }
            btVector3 from;
            btVector3 to;
            // The nearest hit so far; written by the box tests, which Bullet calls through a const hook.
            mutable btScalar best = 1.0f;
            mutable const btCollisionObject* hit = nullptr;
            mutable btVector3 hitNormal{0.0f, 1.0f, 0.0f};
            const btCollisionObject* chassis;
        };
        Callback callback(from, to, m_chassis);
        m_world.rayTest(from, to, callback);
        if (callback.hit == nullptr) {
            return nullptr;
        }
        auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(callback.hit));
        if (body == nullptr) {
            return nullptr;
        }
        const btScalar f = callback.best;
        result.m_hitPointInWorld = from + (to - from) * f;
        result.m_hitNormalInWorld = callback.hitNormal.normalized();
        result.m_distFraction = f;
        return body;
    }

private:
    btCollisionWorld& m_world;
    const btCollisionObject* m_chassis = nullptr;
};

} // namespace

struct BulletVehicles::Record {
    std::uint32_t generation = 0;
    bool alive = false;
    BodyId body;
    VehicleSettings settings;
    VehicleInput input;
    btRigidBody* chassis = nullptr; // the rigid body the wheels were built on
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

BulletVehicles::BulletVehicles(BulletPhysicsWorld& world) : m_world(world) {}

BulletVehicles::~BulletVehicles() = default;

BulletVehicles::Record* BulletVehicles::Find(VehicleId id) {
    if (!id.valid() || id.slot >= m_records.size()) {
        return nullptr;
    }
    Record& r = *m_records[id.slot];
    return r.alive && r.generation == id.generation ? &r : nullptr;
}

VehicleId BulletVehicles::Create(BodyId body, const VehicleSettings& settings) {
    if (!body.valid()) {
        Log::Warning("Physics: a vehicle needs a body");
        return {};
    }
    VehicleSettings clean = settings;
    clean.wheels.erase(std::remove_if(clean.wheels.begin(), clean.wheels.end(),
                                      [](const WheelSettings& w) {
                                          return !std::isfinite(w.connection.x) ||
                                                 !std::isfinite(w.connection.y) ||
                                                 !std::isfinite(w.connection.z);
                                      }),
                       clean.wheels.end());
    if (clean.wheels.size() != settings.wheels.size()) {
        Log::Warning("Physics: vehicle wheels with a position that is not finite were left out");
    }
    for (WheelSettings& w : clean.wheels) {
        w.radius = Positive(w.radius, 0.35f);
    }
    clean.suspensionRest = Positive(clean.suspensionRest, 0.3f);
    clean.suspensionTravel = Positive(clean.suspensionTravel, 0.25f);
    clean.suspensionStiffness = Positive(clean.suspensionStiffness, 22.0f);
    clean.compressionDamping = Positive(clean.compressionDamping, 2.8f);
    clean.relaxationDamping = Positive(clean.relaxationDamping, 4.2f);
    clean.grip = Positive(clean.grip, 1.6f);
    clean.rollInfluence = std::clamp(FiniteOr0(clean.rollInfluence), 0.0f, 1.0f);

    std::uint32_t slot = 0;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_records.size());
        m_records.push_back(std::make_unique<Record>());
    }
    Record& r = *m_records[slot];
    const std::uint32_t generation = r.generation + 1;
    r = Record{};
    r.generation = generation;
    r.alive = true;
    r.body = body;
    r.settings = std::move(clean);
    return {slot, generation};
}

void BulletVehicles::Destroy(VehicleId id) {
    Record* r = Find(id);
    if (r == nullptr) {
        return;
    }
    const std::uint32_t generation = r->generation;
    *r = Record{};
    r->generation = generation;
    m_free.push_back(id.slot);
}

void BulletVehicles::SetInput(VehicleId id, const VehicleInput& input) {
    if (Record* r = Find(id)) {
        r->input.engineForce = FiniteOr0(input.engineForce);
        r->input.brakeForce = std::max(0.0f, FiniteOr0(input.brakeForce));
        r->input.steerAngle = FiniteOr0(input.steerAngle);
    }
}

bool BulletVehicles::Bind(Record& r) {
    btRigidBody* rigid = m_world.RigidBodyOf(r.body);
    if (rigid == nullptr) {
        r.vehicle.reset();
        r.chassis = nullptr;
        return false;
    }
    if (rigid == r.chassis && r.vehicle) {
        return true;
    }
    r.chassis = rigid;
    r.raycaster = std::make_unique<WheelRaycaster>(m_world.DynamicsWorld());
    r.raycaster->SetChassis(rigid);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = r.settings.suspensionStiffness;
    tuning.m_suspensionCompression = r.settings.compressionDamping;
    tuning.m_suspensionDamping = r.settings.relaxationDamping;
    tuning.m_maxSuspensionTravelCm = r.settings.suspensionTravel * 100.0f;
    tuning.m_frictionSlip = r.settings.grip;
    // The spring force is reckoned per unit of mass and multiplied by it afterwards; the cap must follow
    // the body's mass or a heavy car would sag to the stops.
    const float mass = rigid->getInvMass() > 0.0f ? 1.0f / rigid->getInvMass() : 1.0f;
    tuning.m_maxSuspensionForce = mass * 9.81f * 4.0f;
    r.vehicle = std::make_unique<btRaycastVehicle>(tuning, rigid, r.raycaster.get());
    // Our axes: +X right, +Y up, +Z forward.
    r.vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0.0f, -1.0f, 0.0f);
    // Forward is up x axle, so the axle points to -X for a car that drives along +Z.
    const btVector3 axle(-1.0f, 0.0f, 0.0f);
    for (const WheelSettings& w : r.settings.wheels) {
        btWheelInfo& info =
            r.vehicle->addWheel(btVector3(w.connection.x, w.connection.y, w.connection.z), down, axle,
                                r.settings.suspensionRest, w.radius, tuning, w.steered);
        info.m_rollInfluence = r.settings.rollInfluence;
        // Bullet leaves what the suspension's cast finds unset until the first step casts it: a wheel
        // read before then (the frame a car is placed) would hang wherever the heap's old bytes put it,
        // which differs from run to run with what other threads allocated. Until then it hangs at rest.
        info.m_raycastInfo.m_suspensionLength = r.settings.suspensionRest;
        info.m_raycastInfo.m_isInContact = false;
        info.m_raycastInfo.m_groundObject = nullptr;
        info.m_raycastInfo.m_contactPointWS = info.m_raycastInfo.m_hardPointWS;
        info.m_raycastInfo.m_contactNormalWS = -info.m_raycastInfo.m_wheelDirectionWS;
        info.m_clippedInvContactDotSuspension = 1.0f;
        info.m_suspensionRelativeVelocity = 0.0f;
        info.m_wheelsSuspensionForce = 0.0f;
        info.m_skidInfo = 1.0f;
    }
    // A sleeping chassis would ignore the engine.
    rigid->setActivationState(DISABLE_DEACTIVATION);
    return true;
}

void BulletVehicles::Update(float step) {
    if (!std::isfinite(step) || step <= 0.0f) {
        return;
    }
    for (const std::unique_ptr<Record>& pointer : m_records) {
        Record& r = *pointer;
        if (!r.alive || !Bind(r)) {
            continue;
        }
        int driven = 0;
        for (const WheelSettings& w : r.settings.wheels) {
            driven += w.driven ? 1 : 0;
        }
        const int wheels = static_cast<int>(r.settings.wheels.size());
        for (int i = 0; i < wheels; ++i) {
            const WheelSettings& w = r.settings.wheels[static_cast<std::size_t>(i)];
            r.vehicle->applyEngineForce(
                w.driven && driven > 0 ? r.input.engineForce / static_cast<float>(driven) : 0.0f, i);
            // Bullet reads the brake as the largest impulse a wheel's rolling friction may give in one step.
            r.vehicle->setBrake(r.input.brakeForce / static_cast<float>(wheels) * step, i);
            r.vehicle->setSteeringValue(w.steered ? r.input.steerAngle : 0.0f, i);
        }
        r.vehicle->updateVehicle(step);
    }
}

bool BulletVehicles::GetWheel(VehicleId id, std::size_t wheel, WheelState& state) {
    Record* r = Find(id);
    if (r == nullptr || wheel >= r->settings.wheels.size() || !Bind(*r)) {
        return false;
    }
    const int i = static_cast<int>(wheel);
    btWheelInfo& info = r->vehicle->getWheelInfo(i);
    // Placing the wheel on the body's pose of now forgets the contact the last step found.
    const bool touching = info.m_raycastInfo.m_isInContact;
    r->vehicle->updateWheelTransform(i, false);
    info.m_raycastInfo.m_isInContact = touching;
    const btTransform& t = info.m_worldTransform;
    const btVector3 p = t.getOrigin();
    const btQuaternion q = t.getRotation();
    state.position = Vec3(p.x(), p.y(), p.z());
    state.rotation = Quat(q.w(), q.x(), q.y(), q.z());
    state.touching = touching;
    state.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    return true;
}

VehicleId BulletPhysicsWorld::CreateVehicle(BodyId body, const VehicleSettings& settings) {
    if (!m_vehicles) {
        m_vehicles = std::make_unique<BulletVehicles>(*this);
    }
    return m_vehicles->Create(body, settings);
}

void BulletPhysicsWorld::DestroyVehicle(VehicleId vehicle) {
    if (m_vehicles) {
        m_vehicles->Destroy(vehicle);
    }
}

void BulletPhysicsWorld::SetVehicleInput(VehicleId vehicle, const VehicleInput& input) {
    if (m_vehicles) {
        m_vehicles->SetInput(vehicle, input);
    }
}

bool BulletPhysicsWorld::GetWheelState(VehicleId vehicle, std::size_t wheel, WheelState& state) const {
    return m_vehicles && m_vehicles->GetWheel(vehicle, wheel, state);
}
