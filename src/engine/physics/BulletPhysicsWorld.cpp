#include "engine/physics/BulletPhysicsWorld.h"

#include "engine/physics/BulletSweepQuery.h"
#include "engine/physics/PrimitiveOverlap.h"
#include "platform/Log.h"
#include "platform/physics/PhysicsLayers.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr float kMinDimension = 0.001f;
constexpr float kMinMass = 0.001f;
constexpr float kBoxMargin = 0.04f;
// Manifold points further apart than this are not touching yet; Bullet keeps points a little beyond
// contact so that resting contacts do not flicker.
constexpr float kContactOffset = 0.01f;

// What a Bullet collision object stands for, kept in its user indices.
constexpr int kObjectCollider = 1; // one collider of ours: static, of a kinematic body, or a trigger
constexpr int kObjectBody = 2;     // the rigid body of a dynamic body; its compound children are colliders

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

bool Finite(float v) {
    return std::isfinite(v);
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) {
        std::swap(a, b);
    }
    return (static_cast<std::uint64_t>(a) << 32) | b;
}
std::uint32_t KeyLow(std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32);
}
std::uint32_t KeyHigh(std::uint64_t key) {
    return static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
}

// Checks and repairs a pose from game code: NaN or infinite parts are refused, a rotation of zero
// length becomes the identity.
bool CleanPose(const Vec3& position, const Quat& rotation, Quat& cleanRotation, const char* what) {
    if (!math::IsFinite(position) || !math::IsFinite(rotation)) {
        Log::Warning(std::string("Physics: ignored a ") + what + " pose that is not finite");
        return false;
    }
    const float len = glm::length(rotation);
    cleanRotation = len > 1e-6f ? rotation / len : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

} // namespace

struct BulletPhysicsWorld::Impl {
    struct ColliderRecord {
        std::uint32_t generation = 0;
        bool alive = false;
        ColliderSettings settings;
        // Built from settings.shape and settings.scale; null when the shape takes part in nothing.
        std::unique_ptr<btCollisionShape> shape;
        std::vector<btScalar> meshVertices;
        std::vector<int> meshIndices;
        std::unique_ptr<btTriangleIndexVertexArray> meshArray;
        PrimitiveOverlap::Primitive localPrimitive;          // in the shape's own frame
        bool primitive = false;                              // localPrimitive is usable
        btTransform shapeLocal = btTransform::getIdentity(); // shape frame in the body (or world) frame
        std::unique_ptr<btRigidBody> object;                 // own collision object, if it has one
        int childIndex = -1;                                 // index in the body's compound otherwise
        bool warnedMeshOnDynamic = false;
    };

    struct BodyRecord {
        std::uint32_t generation = 0;
        bool alive = false;
        BodySettings settings;
        btTransform pose = btTransform::getIdentity();
        std::vector<std::uint32_t> colliders;      // attached collider slots, in attach order
        std::vector<std::uint32_t> childColliders; // compound child index -> collider slot
        std::unique_ptr<btRigidBody> rigid;        // dynamic bodies only
        std::unique_ptr<btCompoundShape> compound;
        std::uint32_t layerBits = 0; // union over the compound's children
        std::uint32_t collideMask = 0;
        btVector3 linear{0, 0, 0}; // velocities while the rigid body is being rebuilt
        btVector3 angular{0, 0, 0};
    };

    // Which colliders a collision object stands for, and the pair rules the broadphase applies.
    struct Side {
        bool trigger = false;
        bool hasBody = false;
        bool dynamic = false;
        std::uint32_t bodySlot = 0;
        std::uint32_t layerBits = 0;
        std::uint32_t collideMask = 0;
    };

    class PairFilter final : public btOverlapFilterCallback {
    public:
        explicit PairFilter(Impl& impl) : m_impl(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            Side a;
            Side b;
            if (!m_impl.DescribeObject(static_cast<const btCollisionObject*>(proxy0->m_clientObject), a) ||
                !m_impl.DescribeObject(static_cast<const btCollisionObject*>(proxy1->m_clientObject), b)) {
                return false;
            }
            return Impl::PairWanted(a, b);
        }

    private:
        Impl& m_impl;
    };

    // Bullet generates contacts only for solid pairs with a dynamic body; trigger pairs are ours.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* config, Impl& impl)
            : btCollisionDispatcher(config), m_impl(impl) {}
        bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override {
            Side a;
            Side b;
            if (!m_impl.DescribeObject(body0, a) || !m_impl.DescribeObject(body1, b) || a.trigger ||
                b.trigger || !(a.dynamic || b.dynamic)) {
                return false;
            }
            return btCollisionDispatcher::needsCollision(body0, body1);
        }

    private:
        Impl& m_impl;
    };

    struct PendingPoint {
        std::uint64_t key = 0;
        PhysicsContactPoint point;
    };

    struct PairRange {
        std::uint64_t key = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter{*this};
    btEmptyShape emptyShape;
    btVector3 gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, PhysicsLayers::kCount> layerMatrix{};

    std::vector<ColliderRecord> colliders;
    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeColliders;
    std::vector<std::uint32_t> freeBodies;
    std::vector<std::uint32_t> dynamicBodies; // slots, for the per-step drag and sync passes

    // Overlap and contact state of the previous step, sorted pair keys.
    std::vector<std::uint64_t> triggerPairs;
    std::vector<std::uint64_t> contactPairs;
    // Scratch of a step, kept to avoid allocating every step.
    std::vector<std::uint64_t> currentTriggers;
    std::vector<PendingPoint> pendingPoints;
    std::vector<PairRange> currentContacts;
    std::vector<std::uint32_t> sideA;
    std::vector<std::uint32_t> sideB;

    std::vector<PhysicsEvent> events;
    std::vector<PhysicsContactPoint> eventPoints;

    Impl() {
        layerMatrix.fill(0xFFFFFFFFu);
        world.setGravity(gravity);
        // Static objects are put to sleep so that only moving objects have their bounds refreshed.
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        // Proxies stretched half their size along their motion: bodies moved every step re-enter
        // the tree far less often, and the exact tests keep the results the same.
        broadphase.setVelocityPrediction(0.5f);
    }

    ~Impl() {
        for (ColliderRecord& c : colliders) {
            RemoveOwnObject(c);
        }
        for (BodyRecord& b : bodies) {
            if (b.rigid) {
                world.removeRigidBody(b.rigid.get());
            }
        }
    }

    // --- handles --------------------------------------------------------------------------------

    ColliderRecord* Find(ColliderId id) {
        if (!id.valid() || id.slot >= colliders.size()) {
            return nullptr;
        }
        ColliderRecord& c = colliders[id.slot];
        return c.alive && c.generation == id.generation ? &c : nullptr;
    }
    const ColliderRecord* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }
    BodyRecord* Find(BodyId id) {
        if (!id.valid() || id.slot >= bodies.size()) {
            return nullptr;
        }
        BodyRecord& b = bodies[id.slot];
        return b.alive && b.generation == id.generation ? &b : nullptr;
    }
    const BodyRecord* Find(BodyId id) const { return const_cast<Impl*>(this)->Find(id); }
    std::uint32_t SlotOf(const ColliderRecord& c) const {
        return static_cast<std::uint32_t>(&c - colliders.data());
    }
    std::uint32_t SlotOf(const BodyRecord& b) const { return static_cast<std::uint32_t>(&b - bodies.data()); }
    ColliderId IdOf(std::uint32_t slot) const { return {slot, colliders[slot].generation}; }
    BodyRecord* BodyOf(const ColliderRecord& c) { return Find(c.settings.body); }
    // Changes one on/off setting of a live collider; a real change forgets its pairs and places it again,
    // so that its contacts and overlaps start afresh under the new setting.
    void SetColliderFlag(ColliderId id, bool ColliderSettings::*flag, bool value) {
        ColliderRecord* c = Find(id);
        if (c == nullptr || c->settings.*flag == value) {
            return;
        }
        c->settings.*flag = value;
        ForgetPairs(id.slot);
        Place(*c);
    }
    // The rigid body whose velocity is read, or nullptr (no such body, or one that does not move by forces).
    const btRigidBody* RigidOf(BodyId id) const {
        const BodyRecord* b = Find(id);
        return b != nullptr && b->rigid ? b->rigid.get() : nullptr;
    }
    // The rigid body a velocity may be set on, or nullptr: as RigidOf, and a `velocity` that is not finite is
    // refused with one warning naming `what`.
    btRigidBody* VelocityTarget(BodyId id, const Vec3& velocity, const char* what) {
        BodyRecord* b = Find(id);
        if (b == nullptr || !b->rigid) {
            return nullptr;
        }
        if (!math::IsFinite(velocity)) {
            Log::Warning(std::string("Physics: ignored a body ") + what + " that is not finite");
            return nullptr;
        }
        return b->rigid.get();
    }

    // --- rules ----------------------------------------------------------------------------------

    std::uint32_t CollideMaskOf(int layer) const { return layerMatrix[static_cast<std::size_t>(layer)]; }

    bool DescribeObject(const btCollisionObject* object, Side& side) const {
        const int slot = object->getUserIndex();
        if (object->getUserIndex2() == kObjectCollider) {
            const ColliderRecord& c = colliders[static_cast<std::size_t>(slot)];
            side.trigger = c.settings.isTrigger;
            side.hasBody = c.settings.body.valid();
            side.bodySlot = c.settings.body.slot;
            side.dynamic = false;
            side.layerBits = PhysicsLayers::Mask(c.settings.layer);
            side.collideMask = CollideMaskOf(c.settings.layer);
            return true;
        }
        if (object->getUserIndex2() == kObjectBody) {
            const BodyRecord& b = bodies[static_cast<std::size_t>(slot)];
            if (b.childColliders.empty()) {
                return false;
            }
            side.trigger = false;
            side.hasBody = true;
            side.dynamic = true;
            side.bodySlot = static_cast<std::uint32_t>(slot);
            side.layerBits = b.layerBits;
            side.collideMask = b.collideMask;
            return true;
        }
        return false;
    }

    static bool PairWanted(const Side& a, const Side& b) {
        if (a.hasBody && b.hasBody && a.bodySlot == b.bodySlot) {
            return false;
        }
        if ((a.layerBits & b.collideMask) == 0 || (b.layerBits & a.collideMask) == 0) {
            return false;
        }
        if (a.trigger || b.trigger) {
            return a.hasBody || b.hasBody;
        }
        return a.dynamic || b.dynamic;
    }

    bool LayersMeet(const ColliderRecord& a, const ColliderRecord& b) const {
        return (PhysicsLayers::Mask(a.settings.layer) & CollideMaskOf(b.settings.layer)) != 0 &&
               (PhysicsLayers::Mask(b.settings.layer) & CollideMaskOf(a.settings.layer)) != 0;
    }

    // --- shapes ---------------------------------------------------------------------------------

    // Builds the Bullet shape and the exact primitive of a collider from its settings, repairing bad
    // sizes with a log line.
    void BuildShape(ColliderRecord& c) {
        c.shape.reset();
        c.meshArray.reset();
        c.meshVertices.clear();
        c.meshIndices.clear();
        c.primitive = false;
        const ColliderShape& s = c.settings.shape;
        Vec3 scale = glm::abs(c.settings.scale);
        if (!math::IsFinite(scale)) {
            Log::Warning("Physics: collider scale is not finite; using 1");
            scale = Vec3(1.0f);
        }
        Vec3 center = s.center;
        if (!math::IsFinite(center)) {
            Log::Warning("Physics: collider centre is not finite; using 0");
            center = Vec3(0.0f);
        }
        PrimitiveOverlap::Primitive& p = c.localPrimitive;
        p = PrimitiveOverlap::Primitive{};
        switch (s.type) {
        case ShapeType::Box: {
            Vec3 half = glm::abs(s.size) * scale * 0.5f;
            if (!math::IsFinite(half) || half.x < kMinDimension || half.y < kMinDimension ||
                half.z < kMinDimension) {
                Log::Warning("Physics: box collider size must be positive; clamping to " +
                             std::to_string(kMinDimension * 2.0f));
                half = glm::max(math::IsFinite(half) ? half : Vec3(0.0f), Vec3(kMinDimension));
            }
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // A margin larger than the box would turn it inside out.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
            c.shape = std::move(box);
            p.kind = PrimitiveOverlap::Kind::Box;
            p.half = half;
            c.primitive = true;
            break;
        }
        case ShapeType::Sphere: {
            float radius = s.radius * std::max({scale.x, scale.y, scale.z});
            if (!Finite(radius) || radius < kMinDimension) {
                Log::Warning("Physics: sphere collider radius must be positive; clamping to " +
                             std::to_string(kMinDimension));
                radius = kMinDimension;
            }
            c.shape = std::make_unique<btSphereShape>(radius);
            p.kind = PrimitiveOverlap::Kind::Sphere;
            p.radius = radius;
            c.primitive = true;
            break;
        }
        case ShapeType::Capsule: {
            int axis = s.direction;
            if (axis < 0 || axis > 2) {
                Log::Warning("Physics: capsule direction must be 0, 1 or 2; using 1 (Y)");
                axis = 1;
            }
            const float side = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float radius = s.radius * side;
            if (!Finite(radius) || radius < kMinDimension) {
                Log::Warning("Physics: capsule collider radius must be positive; clamping to " +
                             std::to_string(kMinDimension));
                radius = kMinDimension;
            }
            float height = s.height * scale[axis];
            if (!Finite(height)) {
                Log::Warning("Physics: capsule collider height is not finite; using its diameter");
                height = 2.0f * radius;
            }
            const float cylinder = std::max(0.0f, height - 2.0f * radius);
            if (axis == 0) {
                c.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (axis == 2) {
                c.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            } else {
                c.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            }
            p.kind = PrimitiveOverlap::Kind::Capsule;
            p.radius = radius;
            Vec3 along(0.0f);
            along[axis] = cylinder * 0.5f;
            p.p0 = -along;
            p.p1 = along;
            c.primitive = true;
            break;
        }
        case ShapeType::Mesh: {
            const std::size_t vertexCount = s.vertices.size();
            for (const Vec3& v : s.vertices) {
                const Vec3 w = v * c.settings.scale;
                c.meshVertices.insert(c.meshVertices.end(), {w.x, w.y, w.z});
            }
            std::size_t dropped = 0;
            for (std::size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
                const std::uint32_t a = s.triangles[i];
                const std::uint32_t b = s.triangles[i + 1];
                const std::uint32_t d = s.triangles[i + 2];
                if (a >= vertexCount || b >= vertexCount || d >= vertexCount ||
                    !math::IsFinite(s.vertices[a]) || !math::IsFinite(s.vertices[b]) ||
                    !math::IsFinite(s.vertices[d])) {
                    ++dropped;
                    continue;
                }
                c.meshIndices.insert(c.meshIndices.end(),
                                     {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
            }
            if (dropped > 0 || s.triangles.size() % 3 != 0) {
                Log::Warning("Physics: mesh collider dropped " + std::to_string(dropped) +
                             " triangles with bad vertex indices or coordinates");
            }
            if (c.meshIndices.empty()) {
                Log::Warning("Physics: mesh collider has no triangles; it takes part in nothing");
                c.meshVertices.clear();
                return;
            }
            c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(vertexCount), c.meshVertices.data(),
                3 * static_cast<int>(sizeof(btScalar)));
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
            // Mesh vertices already carry the scale and sit in the collider's own frame.
            center = Vec3(0.0f);
            break;
        }
        }
        UpdateShapeLocal(c, center * scale);
    }

    void UpdateShapeLocal(ColliderRecord& c, const Vec3& scaledCenter) {
        const btQuaternion rotation = ToBt(c.settings.rotation);
        const btVector3 origin = ToBt(c.settings.position) + quatRotate(rotation, ToBt(scaledCenter));
        c.shapeLocal = btTransform(rotation, origin);
    }

    void RefreshShapeLocal(ColliderRecord& c) {
        const Vec3 center = c.settings.shape.type == ShapeType::Mesh ? Vec3(0.0f) : c.settings.shape.center;
        UpdateShapeLocal(c, (math::IsFinite(center) ? center : Vec3(0.0f)) *
                                (math::IsFinite(c.settings.scale) ? glm::abs(c.settings.scale) : Vec3(1.0f)));
    }

    // World transform of a collider's shape.
    btTransform ShapeWorld(const ColliderRecord& c) const {
        if (c.object) {
            return c.object->getWorldTransform();
        }
        const BodyRecord* b = Find(c.settings.body);
        if (b == nullptr) {
            return c.shapeLocal;
        }
        const btTransform& bodyPose = b->rigid ? b->rigid->getWorldTransform() : b->pose;
        return bodyPose * c.shapeLocal;
    }

    PrimitiveOverlap::Primitive WorldPrimitive(const ColliderRecord& c, const btTransform& t) const {
        PrimitiveOverlap::Primitive p = c.localPrimitive;
        const btMatrix3x3& basis = t.getBasis();
        p.center = ToGlm(t.getOrigin());
        for (int i = 0; i < 3; ++i) {
            p.axes[i] = ToGlm(basis.getColumn(i));
        }
        p.p0 = ToGlm(t(ToBt(c.localPrimitive.p0)));
        p.p1 = ToGlm(t(ToBt(c.localPrimitive.p1)));
        return p;
    }

    // --- placement in the Bullet world ----------------------------------------------------------

    void RemoveOwnObject(ColliderRecord& c) {
        if (c.object) {
            world.removeRigidBody(c.object.get());
            c.object.reset();
        }
        c.childIndex = -1;
    }

    void AddOwnObject(ColliderRecord& c, const btTransform& bodyPose, bool moving) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape.get());
        c.object = std::make_unique<btRigidBody>(info);
        btRigidBody& o = *c.object;
        o.setWorldTransform(bodyPose * c.shapeLocal);
        o.setInterpolationWorldTransform(o.getWorldTransform());
        o.setUserIndex(static_cast<int>(SlotOf(c)));
        o.setUserIndex2(kObjectCollider);
        int flags = o.getCollisionFlags();
        if (moving) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        }
        if (c.settings.isTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        o.setCollisionFlags(flags);
        world.addRigidBody(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Sleeping static objects keep their bounds; moving ones are refreshed every step.
        o.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }

    // Rebuilds a collider's shape. The Bullet objects point at the old shape, so they go first.
    void Reshape(ColliderRecord& c) {
        if (BodyRecord* b = BodyOf(c)) {
            TearDown(*b);
        } else {
            RemoveOwnObject(c);
        }
        BuildShape(c);
        Place(c);
    }

    // Re-creates the Bullet side of a static collider, or of the whole body the collider belongs to.
    void Place(ColliderRecord& c) {
        if (BodyRecord* b = BodyOf(c)) {
            Rebuild(*b);
            return;
        }
        RemoveOwnObject(c);
        if (c.settings.enabled && c.shape) {
            AddOwnObject(c, btTransform::getIdentity(), false);
        }
    }

    // Takes every Bullet object of a body out of the world, keeping its pose and velocities in the
    // record; a kinematic body keeps no velocity.
    void TearDown(BodyRecord& b) {
        if (b.rigid) {
            b.pose = b.rigid->getWorldTransform();
            b.linear = b.rigid->getLinearVelocity();
            b.angular = b.rigid->getAngularVelocity();
            world.removeRigidBody(b.rigid.get());
            b.rigid.reset();
        }
        if (b.settings.type == BodyType::Kinematic) {
            b.linear.setZero();
            b.angular.setZero();
        }
        b.compound.reset();
        b.childColliders.clear();
        b.layerBits = 0;
        b.collideMask = 0;
        for (std::uint32_t slot : b.colliders) {
            RemoveOwnObject(colliders[slot]);
        }
    }

    void Rebuild(BodyRecord& b) {
        TearDown(b);
        const bool dynamic = b.settings.type == BodyType::Dynamic;
        if (!dynamic) {
            for (std::uint32_t slot : b.colliders) {
                ColliderRecord& c = colliders[slot];
                if (c.settings.enabled && c.shape) {
                    AddOwnObject(c, b.pose, true);
                }
            }
            return;
        }
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
        for (std::uint32_t slot : b.colliders) {
            ColliderRecord& c = colliders[slot];
            if (!c.settings.enabled || !c.shape) {
                continue;
            }
            if (c.settings.isTrigger) {
                AddOwnObject(c, b.pose, true);
                continue;
            }
            if (c.settings.shape.type == ShapeType::Mesh) {
                if (!c.warnedMeshOnDynamic) {
                    Log::Warning(
                        "Physics: a mesh collider cannot be part of a dynamic body; it is left out until the "
                        "body is kinematic");
                    c.warnedMeshOnDynamic = true;
                }
                continue;
            }
            c.childIndex = b.compound->getNumChildShapes();
            b.compound->addChildShape(c.shapeLocal, c.shape.get());
            b.childColliders.push_back(slot);
            b.layerBits |= PhysicsLayers::Mask(c.settings.layer);
            b.collideMask |= CollideMaskOf(c.settings.layer);
        }
        float mass = b.settings.mass;
        if (!Finite(mass) || mass < kMinMass) {
            mass = kMinMass;
        }
        btCollisionShape* shape = b.childColliders.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                                           : static_cast<btCollisionShape*>(b.compound.get());
        btVector3 inertia(mass, mass, mass);
        if (!b.childColliders.empty()) {
            b.compound->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = b.pose;
        b.rigid = std::make_unique<btRigidBody>(info);
        btRigidBody& r = *b.rigid;
        r.setUserIndex(static_cast<int>(SlotOf(b)));
        r.setUserIndex2(kObjectBody);
        r.setDamping(0.0f, 0.0f);
        ApplyBodySettings(b);
        world.addRigidBody(&r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Added after addRigidBody, which would give the body the world's gravity again.
        ApplyGravity(b);
        r.setLinearVelocity(b.linear);
        r.setAngularVelocity(b.angular);
        r.activate(true);
    }

    void ApplyBodySettings(BodyRecord& b) {
        if (!b.rigid) {
            return;
        }
        const std::uint32_t f = b.settings.constraints;
        auto keep = [f](std::uint32_t bit) { return (f & bit) != 0 ? 0.0f : 1.0f; };
        b.rigid->setLinearFactor(btVector3(keep(BodyConstraints::kLockMoveX),
                                           keep(BodyConstraints::kLockMoveY),
                                           keep(BodyConstraints::kLockMoveZ)));
        b.rigid->setAngularFactor(btVector3(keep(BodyConstraints::kLockTurnX),
                                            keep(BodyConstraints::kLockTurnY),
                                            keep(BodyConstraints::kLockTurnZ)));
        ApplyGravity(b);
    }

    void ApplyGravity(BodyRecord& b) {
        btRigidBody& r = *b.rigid;
        if (b.settings.usesGravity) {
            r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(gravity);
        } else {
            r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(btVector3(0, 0, 0));
        }
    }

    // Keeps the own objects of a body's colliders (all of a kinematic body's, the triggers of a dynamic
    // one) on the body.
    void SyncFollowers(BodyRecord& b) {
        const btTransform& pose = b.rigid ? b.rigid->getWorldTransform() : b.pose;
        for (std::uint32_t slot : b.colliders) {
            ColliderRecord& c = colliders[slot];
            if (c.object) {
                c.object->setWorldTransform(pose * c.shapeLocal);
                c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
                world.updateSingleAabb(c.object.get());
            }
        }
    }

    // Drops a collider's overlaps and contacts without reporting them.
    void ForgetPairs(std::uint32_t slot) {
        auto involves = [slot](std::uint64_t key) { return KeyLow(key) == slot || KeyHigh(key) == slot; };
        triggerPairs.erase(std::remove_if(triggerPairs.begin(), triggerPairs.end(), involves),
                           triggerPairs.end());
        contactPairs.erase(std::remove_if(contactPairs.begin(), contactPairs.end(), involves),
                           contactPairs.end());
    }

    void DetachFromBody(ColliderRecord& c) {
        BodyRecord* b = BodyOf(c);
        if (b == nullptr) {
            return;
        }
        const std::uint32_t slot = SlotOf(c);
        b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), slot), b->colliders.end());
        RemoveOwnObject(c);
        c.settings.body = BodyId{};
        Rebuild(*b);
    }

    // --- stepping -------------------------------------------------------------------------------

    // The colliders a collision object stands for.
    void CollidersOf(const btCollisionObject* object, std::vector<std::uint32_t>& out) const {
        out.clear();
        const int slot = object->getUserIndex();
        if (object->getUserIndex2() == kObjectCollider) {
            out.push_back(static_cast<std::uint32_t>(slot));
        } else if (object->getUserIndex2() == kObjectBody) {
            const BodyRecord& b = bodies[static_cast<std::size_t>(slot)];
            out.insert(out.end(), b.childColliders.begin(), b.childColliders.end());
        }
    }

    std::uint32_t ColliderAt(const btCollisionObject* object, int index) const {
        if (object->getUserIndex2() == kObjectCollider) {
            return static_cast<std::uint32_t>(object->getUserIndex());
        }
        const BodyRecord& b = bodies[static_cast<std::size_t>(object->getUserIndex())];
        if (index < 0 || static_cast<std::size_t>(index) >= b.childColliders.size()) {
            return UINT32_MAX;
        }
        return b.childColliders[static_cast<std::size_t>(index)];
    }

    // Exact overlap of two colliders at their current poses.
    bool Touching(const ColliderRecord& a, const ColliderRecord& b) {
        const btTransform ta = ShapeWorld(a);
        const btTransform tb = ShapeWorld(b);
        if (a.primitive && b.primitive) {
            return PrimitiveOverlap::Overlap(WorldPrimitive(a, ta), WorldPrimitive(b, tb));
        }
        return BulletTouching(a, ta, b, tb);
    }

    // Meshes go through Bullet's closest-point algorithms.
    bool BulletTouching(const ColliderRecord& a, const btTransform& ta, const ColliderRecord& b,
                        const btTransform& tb) {
        struct Deepest final : public btManifoldResult {
            Deepest(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
                : btManifoldResult(w0, w1) {}
            void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
                deepest = std::min(deepest, depth);
            }
            btScalar deepest = BT_LARGE_FLOAT;
        };
        const btCollisionObject* oa = ObjectFor(a);
        const btCollisionObject* ob = ObjectFor(b);
        if (oa == nullptr || ob == nullptr) {
            return false;
        }
        btCollisionObjectWrapper wa(nullptr, a.shape.get(), oa, ta, -1, -1);
        btCollisionObjectWrapper wb(nullptr, b.shape.get(), ob, tb, -1, -1);
        btCollisionAlgorithm* algorithm =
            dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (algorithm == nullptr) {
            return false;
        }
        Deepest result(&wa, &wb);
        result.m_closestPointDistanceThreshold = 0.0f;
        algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return result.deepest <= 0.0f;
    }

    const btCollisionObject* ObjectFor(const ColliderRecord& c) const {
        if (c.object) {
            return c.object.get();
        }
        const BodyRecord* b = Find(c.settings.body);
        return b != nullptr && b->rigid ? b->rigid.get() : nullptr;
    }

    void CollectTriggers() {
        currentTriggers.clear();
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const auto* o0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            Side s0;
            Side s1;
            if (!DescribeObject(o0, s0) || !DescribeObject(o1, s1) || !(s0.trigger || s1.trigger)) {
                continue;
            }
            CollidersOf(o0, sideA);
            CollidersOf(o1, sideB);
            for (std::uint32_t a : sideA) {
                for (std::uint32_t b : sideB) {
                    const ColliderRecord& ca = colliders[a];
                    const ColliderRecord& cb = colliders[b];
                    if (!(ca.settings.isTrigger || cb.settings.isTrigger) || !LayersMeet(ca, cb)) {
                        continue;
                    }
                    if (Touching(ca, cb)) {
                        currentTriggers.push_back(PairKey(a, b));
                    }
                }
            }
        }
        std::sort(currentTriggers.begin(), currentTriggers.end());
        currentTriggers.erase(std::unique(currentTriggers.begin(), currentTriggers.end()),
                              currentTriggers.end());
    }

    void CollectContacts() {
        pendingPoints.clear();
        currentContacts.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const btCollisionObject* o0 = manifold->getBody0();
            const btCollisionObject* o1 = manifold->getBody1();
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() > kContactOffset) {
                    continue;
                }
                const std::uint32_t a = ColliderAt(o0, point.m_index0);
                const std::uint32_t b = ColliderAt(o1, point.m_index1);
                if (a == UINT32_MAX || b == UINT32_MAX || a == b || !LayersMeet(colliders[a], colliders[b])) {
                    continue;
                }
                PendingPoint pending;
                pending.key = PairKey(a, b);
                // The event's collider a is the lower slot; its normal points from b towards a, and
                // Bullet's normal on body 1 points towards body 0.
                const btVector3 normal = a < b ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
                pending.point.point =
                    ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                pending.point.normal = ToGlm(normal);
                pending.point.separation = point.getDistance();
                pendingPoints.push_back(pending);
            }
        }
        std::stable_sort(pendingPoints.begin(), pendingPoints.end(),
                         [](const PendingPoint& x, const PendingPoint& y) { return x.key < y.key; });
        for (std::uint32_t i = 0; i < pendingPoints.size(); ++i) {
            if (currentContacts.empty() || currentContacts.back().key != pendingPoints[i].key) {
                currentContacts.push_back({pendingPoints[i].key, i, 0});
            }
            ++currentContacts.back().count;
        }
    }

    void Emit(PhysicsEvent::Kind kind, std::uint64_t key, std::uint32_t firstPoint = 0,
              std::uint32_t count = 0) {
        PhysicsEvent e;
        e.kind = kind;
        e.a = IdOf(KeyLow(key));
        e.b = IdOf(KeyHigh(key));
        e.firstPoint = static_cast<std::uint32_t>(eventPoints.size());
        e.pointCount = count;
        for (std::uint32_t i = firstPoint; i < firstPoint + count; ++i) {
            eventPoints.push_back(pendingPoints[i].point);
        }
        events.push_back(e);
    }

    void EmitChanges() {
        events.clear();
        eventPoints.clear();
        // Ends first, so that a body moving from one volume into the next leaves before it enters.
        auto ended = [](const std::vector<std::uint64_t>& before, auto isNow, auto emit) {
            for (std::uint64_t key : before) {
                if (!isNow(key)) {
                    emit(key);
                }
            }
        };
        auto inTriggers = [this](std::uint64_t k) {
            return std::binary_search(currentTriggers.begin(), currentTriggers.end(), k);
        };
        auto findContact = [this](std::uint64_t k) {
            auto it = std::lower_bound(currentContacts.begin(), currentContacts.end(), k,
                                       [](const PairRange& r, std::uint64_t key) { return r.key < key; });
            return it != currentContacts.end() && it->key == k ? &*it : nullptr;
        };
        auto wasTrigger = [this](std::uint64_t k) {
            return std::binary_search(triggerPairs.begin(), triggerPairs.end(), k);
        };
        auto wasContact = [this](std::uint64_t k) {
            return std::binary_search(contactPairs.begin(), contactPairs.end(), k);
        };
        ended(triggerPairs, inTriggers,
              [this](std::uint64_t k) { Emit(PhysicsEvent::Kind::TriggerLeave, k); });
        ended(
            contactPairs, [&](std::uint64_t k) { return findContact(k) != nullptr; },
            [this](std::uint64_t k) { Emit(PhysicsEvent::Kind::ContactEnd, k); });
        for (std::uint64_t k : currentTriggers) {
            if (!wasTrigger(k)) {
                Emit(PhysicsEvent::Kind::TriggerEnter, k);
            }
        }
        for (const PairRange& r : currentContacts) {
            if (!wasContact(r.key)) {
                Emit(PhysicsEvent::Kind::ContactBegin, r.key, r.first, r.count);
            }
        }
        for (std::uint64_t k : currentTriggers) {
            if (wasTrigger(k)) {
                Emit(PhysicsEvent::Kind::TriggerStay, k);
            }
        }
        for (const PairRange& r : currentContacts) {
            if (wasContact(r.key)) {
                Emit(PhysicsEvent::Kind::ContactStay, r.key, r.first, r.count);
            }
        }
        triggerPairs.swap(currentTriggers);
        contactPairs.clear();
        for (const PairRange& r : currentContacts) {
            contactPairs.push_back(r.key);
        }
    }

    void Step(float dt) {
        events.clear();
        eventPoints.clear();
        if (!Finite(dt) || dt <= 0.0f) {
            return;
        }
        for (std::uint32_t slot : dynamicBodies) {
            BodyRecord& b = bodies[slot];
            btRigidBody& r = *b.rigid;
            // Drag as a factor that stays in (0, 1] for any drag and step.
            r.setLinearVelocity(r.getLinearVelocity() *
                                (1.0f / (1.0f + std::max(0.0f, b.settings.drag) * dt)));
            r.setAngularVelocity(r.getAngularVelocity() *
                                 (1.0f / (1.0f + std::max(0.0f, b.settings.angularDrag) * dt)));
        }
        world.stepSimulation(dt, 0, dt);
        // The simulation moved the dynamic bodies after finding pairs; bring their bounds, their
        // trigger objects and the pair cache up to date so that overlaps are those of the new poses.
        bool moved = false;
        for (std::uint32_t slot : dynamicBodies) {
            BodyRecord& b = bodies[slot];
            if (b.rigid->isActive()) {
                world.updateSingleAabb(b.rigid.get());
                SyncFollowers(b);
                moved = true;
            }
        }
        // Every pass of the broadphase ages its proxies; a pass with nothing moved would only churn.
        if (moved) {
            broadphase.calculateOverlappingPairs(&dispatcher);
        }
        CollectContacts();
        CollectTriggers();
        EmitChanges();
    }

    void RefreshDynamicList() {
        dynamicBodies.clear();
        for (std::uint32_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i].alive && bodies[i].rigid) {
                dynamicBodies.push_back(i);
            }
        }
    }

    // --- queries --------------------------------------------------------------------------------

    // How far an unlimited cast needs to reach to leave everything in the world behind.
    float Reach(const btVector3& origin) const {
        btVector3 lo;
        btVector3 hi;
        broadphase.getBroadphaseAabb(lo, hi);
        if (lo.x() > hi.x()) {
            return 0.0f;
        }
        float farthest = 0.0f;
        for (int i = 0; i < 8; ++i) {
            const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                                   (i & 4) ? hi.z() : lo.z());
            farthest = std::max(farthest, (corner - origin).length());
        }
        return farthest + 1.0f;
    }

    bool CastSetup(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& from,
                   btVector3& dir, float& length) const {
        if (!math::IsFinite(origin) || !math::IsFinite(direction) || std::isnan(maxDistance) ||
            maxDistance < 0.0f) {
            return false;
        }
        const float len = glm::length(direction);
        if (len < 1e-9f) {
            return false;
        }
        from = ToBt(origin);
        dir = ToBt(direction / len);
        length = std::min(maxDistance, Reach(from));
        return length > 0.0f;
    }

    bool QuerySees(std::uint32_t slot, std::uint32_t layerMask) const {
        return slot != UINT32_MAX && (PhysicsLayers::Mask(colliders[slot].settings.layer) & layerMask) != 0;
    }

    bool ObjectMaybeSeen(const btCollisionObject* object, std::uint32_t layerMask) const {
        Side side;
        if (object->getUserIndex2() == kObjectBody) {
            const BodyRecord& b = bodies[static_cast<std::size_t>(object->getUserIndex())];
            return (b.layerBits & layerMask) != 0;
        }
        return DescribeObject(object, side) && (side.layerBits & layerMask) != 0;
    }

    RayHit MakeHit(std::uint32_t slot, const btVector3& point, const btVector3& normal,
                   float distance) const {
        RayHit hit;
        hit.point = ToGlm(point);
        hit.normal = ToGlm(normal.length2() > 0.0f ? normal.normalized() : normal);
        hit.distance = distance;
        hit.colliderId = IdOf(slot);
        hit.collider = colliders[slot].settings.owner;
        return hit;
    }

    void RayHits(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                 bool all, std::vector<RayHit>& out) const {
        out.clear();
        btVector3 from;
        btVector3 dir;
        float length = 0.0f;
        if (!CastSetup(origin, direction, maxDistance, from, dir, length)) {
            return;
        }
        struct Callback final : public btCollisionWorld::RayResultCallback {
            const Impl* impl = nullptr;
            std::uint32_t mask = 0;
            bool all = false;
            btVector3 from;
            btVector3 dir;
            float length = 0.0f;
            std::vector<RayHit>* out = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return impl->ObjectMaybeSeen(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                             mask);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
                const int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
                const std::uint32_t slot = impl->ColliderAt(r.m_collisionObject, index);
                if (!impl->QuerySees(slot, mask)) {
                    return m_closestHitFraction;
                }
                const btVector3 normal =
                    normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                const float distance = r.m_hitFraction * length;
                RayHit hit = impl->MakeHit(slot, from + dir * distance, normal, distance);
                if (all) {
                    out->push_back(hit);
                    return m_closestHitFraction;
                }
                out->assign(1, hit);
                m_collisionObject = r.m_collisionObject;
                m_closestHitFraction = r.m_hitFraction;
                return r.m_hitFraction;
            }
        } callback;
        callback.impl = this;
        callback.mask = layerMask;
        callback.all = all;
        callback.from = from;
        callback.dir = dir;
        callback.length = length;
        callback.out = &out;
        world.rayTest(from, from + dir * length, callback);
        SortAndDedupe(out);
    }

    // One hit per collider (a mesh reports a hit per triangle), nearest first.
    static void SortAndDedupe(std::vector<RayHit>& hits) {
        std::stable_sort(hits.begin(), hits.end(), [](const RayHit& x, const RayHit& y) {
            return x.colliderId.slot != y.colliderId.slot ? x.colliderId.slot < y.colliderId.slot
                                                          : x.distance < y.distance;
        });
        hits.erase(std::unique(hits.begin(), hits.end(),
                               [](const RayHit& x, const RayHit& y) { return x.colliderId == y.colliderId; }),
                   hits.end());
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RayHit& x, const RayHit& y) { return x.distance < y.distance; });
    }

    std::vector<RayHit> SphereHits(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                   std::uint32_t layerMask) const {
        std::vector<RayHit> out;
        btVector3 from;
        btVector3 dir;
        float length = 0.0f;
        if (!Finite(radius) || radius <= 0.0f) {
            Log::Warning("Physics: sphere cast radius must be positive");
            return out;
        }
        if (!CastSetup(origin, direction, maxDistance, from, dir, length)) {
            return out;
        }
        // An unlimited sweep must also get past the world by its radius.
        length = std::min(maxDistance, length + radius);
        struct Callback final : public btCollisionWorld::ConvexResultCallback {
            const Impl* impl = nullptr;
            std::uint32_t mask = 0;
            btVector3 from;
            btVector3 dir;
            float length = 0.0f;
            std::vector<RayHit>* out = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return impl->ObjectMaybeSeen(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                             mask);
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                     bool normalInWorldSpace) override {
                const int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
                const std::uint32_t slot = impl->ColliderAt(r.m_hitCollisionObject, index);
                // A sweep that starts inside a shape does not hit it (Bullet reports some such starts
                // at fraction 0 with a meaningless point, and misses others).
                if (!impl->QuerySees(slot, mask) || r.m_hitFraction <= 0.0f) {
                    return m_closestHitFraction;
                }
                const btVector3 normal =
                    normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                out->push_back(impl->MakeHit(slot, r.m_hitPointLocal, normal, r.m_hitFraction * length));
                return m_closestHitFraction;
            }
        } callback;
        callback.impl = this;
        callback.mask = layerMask;
        callback.from = from;
        callback.dir = dir;
        callback.length = length;
        callback.out = &out;
        btSphereShape sphere(radius);
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), from + dir * length);
        world.convexSweepTest(&sphere, start, end, callback, 0.0f);
        SortAndDedupe(out);
        return out;
    }
};

// --- public API ---------------------------------------------------------------------------------

BulletPhysicsWorld::BulletPhysicsWorld() : m_impl(std::make_unique<Impl>()) {}
BulletPhysicsWorld::~BulletPhysicsWorld() = default;

BodyId BulletPhysicsWorld::CreateBody(const BodySettings& settings, const Vec3& position,
                                      const Quat& rotation) {
    Impl& s = *m_impl;
    std::uint32_t slot;
    if (!s.freeBodies.empty()) {
        slot = s.freeBodies.back();
        s.freeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(s.bodies.size());
        s.bodies.emplace_back();
    }
    Impl::BodyRecord& b = s.bodies[slot];
    b.generation += 1;
    b.alive = true;
    b.colliders.clear();
    b.settings = settings;
    Quat clean(1.0f, 0.0f, 0.0f, 0.0f);
    b.pose = btTransform::getIdentity();
    if (CleanPose(position, rotation, clean, "body")) {
        b.pose = btTransform(ToBt(clean), ToBt(position));
    }
    BodyId id{slot, b.generation};
    SetBodySettings(id, settings);
    return id;
}

void BulletPhysicsWorld::DestroyBody(BodyId body) {
    Impl& s = *m_impl;
    Impl::BodyRecord* b = s.Find(body);
    if (b == nullptr) {
        return;
    }
    const btTransform pose = b->rigid ? b->rigid->getWorldTransform() : b->pose;
    s.TearDown(*b);
    const std::vector<std::uint32_t> attached = b->colliders;
    b->colliders.clear();
    b->alive = false;
    s.freeBodies.push_back(body.slot);
    for (std::uint32_t slot : attached) {
        Impl::ColliderRecord& c = s.colliders[slot];
        const btTransform world = pose * btTransform(ToBt(c.settings.rotation), ToBt(c.settings.position));
        c.settings.body = BodyId{};
        c.settings.position = ToGlm(world.getOrigin());
        c.settings.rotation = ToGlm(world.getRotation());
        s.RefreshShapeLocal(c);
        s.ForgetPairs(slot);
        s.Place(c);
    }
    s.RefreshDynamicList();
}

void BulletPhysicsWorld::SetBodySettings(BodyId body, const BodySettings& settings) {
    Impl& s = *m_impl;
    Impl::BodyRecord* b = s.Find(body);
    if (b == nullptr) {
        return;
    }
    BodySettings clean = settings;
    if (clean.type == BodyType::Dynamic && (!Finite(clean.mass) || clean.mass < kMinMass)) {
        Log::Warning("Physics: body mass must be positive; using " + std::to_string(kMinMass));
        clean.mass = kMinMass;
    }
    if (!Finite(clean.drag) || clean.drag < 0.0f || !Finite(clean.angularDrag) || clean.angularDrag < 0.0f) {
        Log::Warning("Physics: body drag must be zero or more; using 0");
        clean.drag = Finite(clean.drag) ? std::max(0.0f, clean.drag) : 0.0f;
        clean.angularDrag = Finite(clean.angularDrag) ? std::max(0.0f, clean.angularDrag) : 0.0f;
    }
    const bool wasDynamic = b->rigid != nullptr;
    const bool structural = !wasDynamic || clean.type != b->settings.type || clean.mass != b->settings.mass;
    b->settings = clean;
    if (structural) {
        // Turning kinematic freezes the body where it stands: Rebuild keeps the pose, the velocity
        // goes with the rigid body.
        s.Rebuild(*b);
        s.RefreshDynamicList();
    } else {
        s.ApplyBodySettings(*b);
        b->rigid->activate(true);
    }
}

bool BulletPhysicsWorld::GetBodySettings(BodyId body, BodySettings& settings) const {
    const Impl::BodyRecord* b = m_impl->Find(body);
    if (b == nullptr) {
        return false;
    }
    settings = b->settings;
    return true;
}

void BulletPhysicsWorld::SetBodyPose(BodyId body, const Vec3& position, const Quat& rotation) {
    Impl& s = *m_impl;
    Impl::BodyRecord* b = s.Find(body);
    Quat clean;
    if (b == nullptr || !CleanPose(position, rotation, clean, "body")) {
        return;
    }
    b->pose = btTransform(ToBt(clean), ToBt(position));
    if (b->rigid) {
        b->rigid->setWorldTransform(b->pose);
        b->rigid->setInterpolationWorldTransform(b->pose);
        b->rigid->activate(true);
        s.world.updateSingleAabb(b->rigid.get());
    }
    s.SyncFollowers(*b);
}

bool BulletPhysicsWorld::GetBodyPose(BodyId body, Vec3& position, Quat& rotation) const {
    const Impl::BodyRecord* b = m_impl->Find(body);
    if (b == nullptr) {
        return false;
    }
    const btTransform& pose = b->rigid ? b->rigid->getWorldTransform() : b->pose;
    position = ToGlm(pose.getOrigin());
    rotation = ToGlm(pose.getRotation());
    return true;
}

void BulletPhysicsWorld::SetVelocity(BodyId body, const Vec3& velocity) {
    btRigidBody* rigid = m_impl->VelocityTarget(body, velocity, "velocity");
    if (rigid == nullptr) {
        return;
    }
    // Frozen axes stay frozen even against a velocity set from outside.
    rigid->setLinearVelocity(ToBt(velocity) * rigid->getLinearFactor());
    rigid->activate(true);
}

Vec3 BulletPhysicsWorld::GetVelocity(BodyId body) const {
    const btRigidBody* rigid = m_impl->RigidOf(body);
    return rigid != nullptr ? ToGlm(rigid->getLinearVelocity()) : Vec3(0.0f);
}

void BulletPhysicsWorld::SetAngularVelocity(BodyId body, const Vec3& angularVelocity) {
    btRigidBody* rigid = m_impl->VelocityTarget(body, angularVelocity, "angular velocity");
    if (rigid == nullptr) {
        return;
    }
    rigid->setAngularVelocity(ToBt(angularVelocity) * rigid->getAngularFactor());
    rigid->activate(true);
}

Vec3 BulletPhysicsWorld::GetAngularVelocity(BodyId body) const {
    const btRigidBody* rigid = m_impl->RigidOf(body);
    return rigid != nullptr ? ToGlm(rigid->getAngularVelocity()) : Vec3(0.0f);
}

ColliderId BulletPhysicsWorld::CreateCollider(const ColliderSettings& settings) {
    Impl& s = *m_impl;
    std::uint32_t slot;
    if (!s.freeColliders.empty()) {
        slot = s.freeColliders.back();
        s.freeColliders.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(s.colliders.size());
        s.colliders.emplace_back();
    }
    Impl::ColliderRecord& c = s.colliders[slot];
    const std::uint32_t generation = c.generation + 1;
    c = Impl::ColliderRecord{};
    c.generation = generation;
    c.alive = true;
    c.settings = settings;
    if (!PhysicsLayers::IsValid(c.settings.layer)) {
        Log::Warning("Physics: collider layer " + std::to_string(c.settings.layer) +
                     " is not in 0..31; using 0");
        c.settings.layer = PhysicsLayers::kDefault;
    }
    Quat clean;
    if (!CleanPose(settings.position, settings.rotation, clean, "collider")) {
        c.settings.position = Vec3(0.0f);
        clean = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    c.settings.rotation = clean;
    Impl::BodyRecord* b = s.Find(settings.body);
    if (settings.body.valid() && b == nullptr) {
        Log::Warning("Physics: collider created on a body that does not exist; it is static");
        c.settings.body = BodyId{};
    }
    s.BuildShape(c);
    if (b != nullptr) {
        b->colliders.push_back(slot);
    }
    s.Place(c);
    return {slot, c.generation};
}

void BulletPhysicsWorld::DestroyCollider(ColliderId collider) {
    Impl& s = *m_impl;
    Impl::ColliderRecord* c = s.Find(collider);
    if (c == nullptr) {
        return;
    }
    s.ForgetPairs(collider.slot);
    s.DetachFromBody(*c);
    s.RemoveOwnObject(*c);
    c->shape.reset();
    c->meshArray.reset();
    c->alive = false;
    c->settings = ColliderSettings{};
    s.freeColliders.push_back(collider.slot);
}

void BulletPhysicsWorld::SetColliderShape(ColliderId collider, const ColliderShape& shape) {
    Impl& s = *m_impl;
    Impl::ColliderRecord* c = s.Find(collider);
    if (c == nullptr) {
        return;
    }
    c->settings.shape = shape;
    s.Reshape(*c);
}

void BulletPhysicsWorld::SetColliderPose(ColliderId collider, const Vec3& position, const Quat& rotation,
                                         const Vec3& scale) {
    Impl& s = *m_impl;
    Impl::ColliderRecord* c = s.Find(collider);
    Quat clean;
    if (c == nullptr || !CleanPose(position, rotation, clean, "collider")) {
        return;
    }
    c->settings.position = position;
    c->settings.rotation = clean;
    if (scale != c->settings.scale) {
        c->settings.scale = scale;
        s.Reshape(*c);
        return;
    }
    s.RefreshShapeLocal(*c);
    Impl::BodyRecord* b = s.BodyOf(*c);
    if (b != nullptr && c->childIndex >= 0) {
        s.Rebuild(*b);
        return;
    }
    if (c->object) {
        const btTransform base =
            b != nullptr ? (b->rigid ? b->rigid->getWorldTransform() : b->pose) : btTransform::getIdentity();
        c->object->setWorldTransform(base * c->shapeLocal);
        c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
        s.world.updateSingleAabb(c->object.get());
    }
}

void BulletPhysicsWorld::AttachCollider(ColliderId collider, BodyId body, const Vec3& position,
                                        const Quat& rotation) {
    Impl& s = *m_impl;
    Impl::ColliderRecord* c = s.Find(collider);
    Quat clean;
    if (c == nullptr || !CleanPose(position, rotation, clean, "collider")) {
        return;
    }
    if (body.valid() && s.Find(body) == nullptr) {
        Log::Warning("Physics: collider attached to a body that does not exist; it is static");
        body = BodyId{};
    }
    s.DetachFromBody(*c);
    c->settings.body = body;
    c->settings.position = position;
    c->settings.rotation = clean;
    s.RefreshShapeLocal(*c);
    if (Impl::BodyRecord* b = s.Find(body)) {
        b->colliders.push_back(collider.slot);
    }
    s.Place(*c);
}

void BulletPhysicsWorld::SetColliderEnabled(ColliderId collider, bool enabled) {
    m_impl->SetColliderFlag(collider, &ColliderSettings::enabled, enabled);
}

void BulletPhysicsWorld::SetColliderTrigger(ColliderId collider, bool isTrigger) {
    m_impl->SetColliderFlag(collider, &ColliderSettings::isTrigger, isTrigger);
}

void BulletPhysicsWorld::SetColliderLayer(ColliderId collider, int layer) {
    Impl& s = *m_impl;
    Impl::ColliderRecord* c = s.Find(collider);
    if (c == nullptr) {
        return;
    }
    if (!PhysicsLayers::IsValid(layer)) {
        Log::Warning("Physics: collider layer " + std::to_string(layer) + " is not in 0..31; unchanged");
        return;
    }
    if (c->settings.layer != layer) {
        c->settings.layer = layer;
        s.Place(*c); // new proxies, so that the pair filter sees the new layer
    }
}

bool BulletPhysicsWorld::GetColliderSettings(ColliderId collider, ColliderSettings& settings) const {
    const Impl::ColliderRecord* c = m_impl->Find(collider);
    if (c == nullptr) {
        return false;
    }
    settings = c->settings;
    return true;
}

bool BulletPhysicsWorld::GetColliderBounds(ColliderId collider, Vec3& min, Vec3& max) const {
    const Impl::ColliderRecord* c = m_impl->Find(collider);
    if (c == nullptr || !c->shape) {
        return false;
    }
    btVector3 lo;
    btVector3 hi;
    c->shape->getAabb(m_impl->ShapeWorld(*c), lo, hi);
    min = ToGlm(lo);
    max = ToGlm(hi);
    return true;
}

Collider* BulletPhysicsWorld::GetColliderOwner(ColliderId collider) const {
    const Impl::ColliderRecord* c = m_impl->Find(collider);
    return c != nullptr ? c->settings.owner : nullptr;
}

void BulletPhysicsWorld::SetGravity(const Vec3& gravity) {
    Impl& s = *m_impl;
    if (!math::IsFinite(gravity)) {
        Log::Warning("Physics: ignored a gravity that is not finite");
        return;
    }
    s.gravity = ToBt(gravity);
    s.world.setGravity(s.gravity);
    for (std::uint32_t slot : s.dynamicBodies) {
        s.ApplyGravity(s.bodies[slot]);
        s.bodies[slot].rigid->activate(true);
    }
}

void BulletPhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    Impl& s = *m_impl;
    if (!PhysicsLayers::IsValid(layerA) || !PhysicsLayers::IsValid(layerB)) {
        Log::Warning("Physics: layer collision asked for a layer outside 0..31");
        return;
    }
    auto set = [&](int row, int column) {
        std::uint32_t& bits = s.layerMatrix[static_cast<std::size_t>(row)];
        bits = collide ? (bits | PhysicsLayers::Mask(column)) : (bits & ~PhysicsLayers::Mask(column));
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Pairs already in the cache were admitted under the old matrix: re-admit everything.
    for (Impl::ColliderRecord& c : s.colliders) {
        if (c.alive && !c.settings.body.valid()) {
            s.Place(c);
        }
    }
    for (Impl::BodyRecord& b : s.bodies) {
        if (b.alive) {
            s.Rebuild(b);
        }
    }
    s.RefreshDynamicList();
}

bool BulletPhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    if (!PhysicsLayers::IsValid(layerA) || !PhysicsLayers::IsValid(layerB)) {
        return false;
    }
    return (m_impl->layerMatrix[static_cast<std::size_t>(layerA)] & PhysicsLayers::Mask(layerB)) != 0;
}

void BulletPhysicsWorld::Step(float step) {
    m_impl->Step(step);
}

const std::vector<PhysicsEvent>& BulletPhysicsWorld::Events() const {
    return m_impl->events;
}

const std::vector<PhysicsContactPoint>& BulletPhysicsWorld::EventPoints() const {
    return m_impl->eventPoints;
}

bool BulletPhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RayHit& hit, float maxDistance,
                                 std::uint32_t layerMask) const {
    std::vector<RayHit> hits;
    m_impl->RayHits(origin, direction, maxDistance, layerMask, false, hits);
    if (hits.empty()) {
        return false;
    }
    hit = hits.front();
    return true;
}

std::vector<RayHit> BulletPhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                   float maxDistance, std::uint32_t layerMask) const {
    std::vector<RayHit> hits;
    m_impl->RayHits(origin, direction, maxDistance, layerMask, true, hits);
    return hits;
}

bool BulletPhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RayHit& hit,
                                  std::uint32_t layerMask) const {
    if (!math::IsFinite(start) || !math::IsFinite(end)) {
        return false;
    }
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask);
}

std::vector<RayHit> BulletPhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                      float maxDistance, std::uint32_t layerMask) const {
    return m_impl->SphereHits(origin, radius, direction, maxDistance, layerMask);
}

std::vector<RayHit> BulletPhysicsWorld::SphereCastFiltered(const Vec3& origin, float radius,
                                                           const Vec3& direction, float maxDistance,
                                                           const CastFilter& filter) const {
    return bulletsweep::SphereHits(*m_impl, origin, radius, direction, maxDistance, filter);
}
