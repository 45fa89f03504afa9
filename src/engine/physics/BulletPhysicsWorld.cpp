/*
 * Keeps handle-addressed bodies and colliders in step with a Bullet dynamics world and reports
 * their contacts and trigger overlaps after a step. The records hold the settings, and the Bullet
 * objects are derived from them: a collider becomes a static object, a kinematic follower of its
 * body, or a child of a dynamic body's compound shape. Changes that Bullet cannot take in place go
 * through TearDown and Rebuild, which carry pose and velocity across. Poses set from outside are
 * queued in movedBodies, and UpdateMoved must flush them before bounds are relied on. Step then
 * applies drag, simulates, refreshes the bounds of awake bodies and collects the events.
 */
#include "engine/physics/BulletPhysicsWorld.h"

#include "engine/physics/BulletPhysicsWorldImpl.h"
#include "engine/physics/BulletVehicles.h"

#include "platform/Check.h"
#include "platform/Log.h"

#include <algorithm>
#include <string>

using namespace bulletworld;

namespace {

// Checks and repairs a pose from game code: NaN or infinite parts are refused, a rotation of zero
// length becomes the identity.
bool CleanPose(const Vec3& position, const Quat& rotation, Quat& cleanRotation, const char* what) {
    if (!math::IsFinite(position) || !math::IsFinite(rotation)) {
        // On refusal cleanRotation is not written, so a caller must either give up or supply its
        // own rotation.
        Log::Warning(std::string("Physics: ignored a ") + what + " pose that is not finite");
        return false;
    }
    const float len = glm::length(rotation);
    // A quaternion of length 2 such as (2, 0, 0, 0) becomes (1, 0, 0, 0). The threshold keeps the
    // division away from zero.
    cleanRotation = len > 1e-6f ? rotation / len : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

} // namespace

// --- the world, its bodies and colliders -------------------------------------------------------

BulletPhysicsWorld::Impl::Impl() {
    // All 32 bits of each row are set, so at the start each layer collides with each layer, itself
    // included.
    layerMatrix.fill(0xFFFFFFFFu);
    world.setGravity(gravity);
    // Static objects are put to sleep so that only moving objects have their bounds refreshed.
    world.setForceUpdateAllAabbs(false);
    // Bullet asks this callback when a pair is about to enter the cache, not again for pairs
    // already in it. A change that alters the answer therefore has to take the objects out and add
    // them anew.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // Proxies stretched twice their half size along their motion: a walking body placed every step
    // re-enters the tree only every twenty steps or so, and the exact tests keep the results the same.
    broadphase.setVelocityPrediction(2.0f);
}

// The world holds raw pointers to objects that the records own, so they are unregistered here,
// before any record is destroyed.
BulletPhysicsWorld::Impl::~Impl() {
    for (ColliderRecord& c : colliders) {
        RemoveOwnObject(c);
    }
    for (BodyRecord& b : bodies) {
        if (b.rigid) {
            world.removeRigidBody(b.rigid.get());
        }
    }
}

// Returns null for an id whose collider is gone. If slot 3 was used at generation 1 and again at
// generation 2, the old id {3, 1} no longer matches. The pointer leads into the colliders array
// and must not be kept across a CreateCollider, which may grow it.
BulletPhysicsWorld::Impl::ColliderRecord* BulletPhysicsWorld::Impl::Find(ColliderId id) {
    if (!id.valid() || id.slot >= colliders.size()) {
        return nullptr;
    }
    ColliderRecord& c = colliders[id.slot];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

BulletPhysicsWorld::Impl::BodyRecord* BulletPhysicsWorld::Impl::Find(BodyId id) {
    if (!id.valid() || id.slot >= bodies.size()) {
        return nullptr;
    }
    BodyRecord& b = bodies[id.slot];
    // Destroying a body leaves its generation as it was until the slot is used again, so alive has
    // to be tested as well.
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

std::uint32_t BulletPhysicsWorld::Impl::SlotOf(const ColliderRecord& c) const {
    // The slot is the distance from the start of the array, so c must be a reference to an element
    // of colliders and not to a copy.
    return static_cast<std::uint32_t>(&c - colliders.data());
}

// The member pointer lets one method serve both enabled and isSensor. An unchanged value returns
// early, which spares rebuilding the whole body.
void BulletPhysicsWorld::Impl::SetColliderFlag(ColliderId id, bool ColliderSettings::*flag, bool value) {
    ColliderRecord* c = Find(id);
    if (c == nullptr || c->settings.*flag == value) {
        return;
    }
    c->settings.*flag = value;
    ForgetPairs(id.slot);
    // Both flags decide which Bullet objects are made, so a new value takes effect by placing the
    // collider again.
    Place(*c);
}

// Null for a stale id and also for a body that is not dynamic, since Rebuild makes a rigid body in
// its dynamic branch alone.
const btRigidBody* BulletPhysicsWorld::Impl::RigidOf(BodyId id) const {
    const BodyRecord* b = Find(id);
    return b != nullptr && b->rigid ? b->rigid.get() : nullptr;
}

// Common gate of the velocity setters: null means that nothing is to be set. A stale id or a body
// without a rigid body is passed over silently, a velocity that is not finite with a log line.
btRigidBody* BulletPhysicsWorld::Impl::VelocityTarget(BodyId id, const Vec3& velocity, const char* what) {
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

bool BulletPhysicsWorld::Impl::DescribeObject(const btCollisionObject* object, Side& side) const {
    // The first user index is a slot and the second tells which array it belongs to; AddOwnObject
    // and Rebuild write both.
    const int slot = object->getUserIndex();
    if (object->getUserIndex2() == kObjectCollider) {
        const ColliderRecord& c = colliders[static_cast<std::size_t>(slot)];
        side.trigger = c.settings.isSensor;
        side.hasBody = c.settings.body.valid();
        side.bodySlot = c.settings.body.slot;
        // A collider's own object is static or kinematic, so this side is not dynamic even when it
        // is a sensor carried by a dynamic body.
        side.dynamic = false;
        side.layerBits = PhysicsLayers::Mask(c.settings.layer);
        side.collideMask = CollideMaskOf(c.settings.layer);
        return true;
    }
    if (object->getUserIndex2() == kObjectBody) {
        const BodyRecord& b = bodies[static_cast<std::size_t>(slot)];
        // A dynamic body without solid children carries the empty shape and has no layers, so
        // there is nothing to pair it with.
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

bool BulletPhysicsWorld::Impl::PairWanted(const Side& a, const Side& b) {
    // Parts of one body do not meet each other. Without this a sensor on a dynamic body would
    // overlap that body's own compound.
    if (a.hasBody && b.hasBody && a.bodySlot == b.bodySlot) {
        return false;
    }
    // Both sides must accept the other. A compound's bits are the union over its children, so this
    // is a coarse test: one matching child lets the whole body through, and LayersMeet gives the
    // answer for two single colliders.
    if ((a.layerBits & b.collideMask) == 0 || (b.layerBits & a.collideMask) == 0) {
        return false;
    }
    // A trigger needs a body on at least one side, so two colliders that stand alone make no
    // trigger pair, while a kinematic body entering a static trigger does.
    if (a.trigger || b.trigger) {
        return a.hasBody || b.hasBody;
    }
    // Of two solids one must be dynamic, as kinematic and static objects do not push each other.
    return a.dynamic || b.dynamic;
}

bool BulletPhysicsWorld::Impl::LayersMeet(const ColliderRecord& a, const ColliderRecord& b) const {
    return (PhysicsLayers::Mask(a.settings.layer) & CollideMaskOf(b.settings.layer)) != 0 &&
           (PhysicsLayers::Mask(b.settings.layer) & CollideMaskOf(a.settings.layer)) != 0;
}

void BulletPhysicsWorld::Impl::RemoveOwnObject(ColliderRecord& c) {
    if (c.object) {
        // The world must let go of the object before it is freed, because it keeps a plain
        // pointer.
        world.removeRigidBody(c.object.get());
        c.object.reset();
    }
    // -1 means that the collider is not a child of a compound.
    c.childIndex = -1;
}

void BulletPhysicsWorld::Impl::AddOwnObject(ColliderRecord& c, const btTransform& bodyPose, bool moving) {
    // Mass 0 keeps Bullet from moving the object by itself; its pose changes when this class
    // writes it.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape.get());
    c.object = std::make_unique<btRigidBody>(info);
    btRigidBody& o = *c.object;
    // shapeLocal is relative to the body: with an unrotated body at x = 10 and a shape offset of x
    // = 2 the object stands at x = 12. For a collider without a body the caller passes the
    // identity, so shapeLocal is the world pose.
    o.setWorldTransform(bodyPose * c.shapeLocal);
    // Bullet derives a kinematic object's velocity from the difference between these two
    // transforms. Keeping them equal makes a placement a jump and not a fast motion that would be
    // passed on to bodies it touches.
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setUserIndex(static_cast<int>(SlotOf(c)));
    o.setUserIndex2(kObjectCollider);
    int flags = o.getCollisionFlags();
    if (moving) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    if (c.settings.isSensor) {
        // Overlaps are still found, but the solver does not push anything apart because of a
        // sensor.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    // The flags must be in place before addRigidBody, which looks at them to decide how to treat
    // the object.
    o.setCollisionFlags(flags);
    world.addRigidBody(&o, c.settings.isSensor ? kGroupTrigger : kGroupSolid, btBroadphaseProxy::AllFilter);
    // Sleeping static objects keep their bounds; moving ones stay awake so that they wake the dynamic
    // bodies they touch.
    o.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (moving) {
        // With the contact margin a step's refresh would give them; they are refreshed only when placed.
        world.updateSingleAabb(&o);
    }
}

void BulletPhysicsWorld::Impl::Reshape(ColliderRecord& c) {
    // The compound and the collider's own object point at the old shape, so whatever uses it has
    // to be gone before BuildShape makes the new one.
    if (BodyRecord* b = BodyOf(c)) {
        TearDown(*b);
    } else {
        RemoveOwnObject(c);
    }
    BuildShape(c);
    Place(c);
}

void BulletPhysicsWorld::Impl::Place(ColliderRecord& c) {
    // An attached collider cannot be placed alone: on a dynamic body the compound, the inertia and
    // the layer bits depend on the other colliders too, so the whole body is rebuilt.
    if (BodyRecord* b = BodyOf(c)) {
        Rebuild(*b);
        return;
    }
    RemoveOwnObject(c);
    // A disabled collider keeps its record and shape and merely has no object in the world.
    if (c.settings.enabled && c.shape) {
        AddOwnObject(c, btTransform::getIdentity(), false);
    }
}

// Takes away the Bullet objects of the body and its colliders but keeps the records. The pose and
// velocities are read back from the rigid body first, so that Rebuild can start the next one where
// this one stopped.
void BulletPhysicsWorld::Impl::TearDown(BodyRecord& b) {
    if (b.rigid) {
        b.pose = b.rigid->getWorldTransform();
        b.linear = b.rigid->getLinearVelocity();
        b.angular = b.rigid->getAngularVelocity();
        world.removeRigidBody(b.rigid.get());
        b.rigid.reset();
    }
    // SetBodySettings stores the new type before it rebuilds, so a body that has just turned
    // kinematic loses its velocity here and does not resume it when it becomes dynamic again.
    if (b.settings.type == BodyType::Kinematic) {
        b.linear.setZero();
        b.angular.setZero();
    }
    // Released after the rigid body, which points at the compound as its collision shape.
    b.compound.reset();
    b.childColliders.clear();
    b.layerBits = 0;
    b.collideMask = 0;
    for (std::uint32_t slot : b.colliders) {
        RemoveOwnObject(colliders[slot]);
    }
    // Must come after the objects are removed, or soleFollower would still point at a freed one.
    RefreshFollowers(b);
}

// Makes the Bullet objects of a body anew from its settings and its list of colliders. A caller
// that may have changed whether the body has a rigid body must call RefreshDynamicList afterwards;
// a rebuild of the same type needs no refresh, because that list holds slots and not pointers.
void BulletPhysicsWorld::Impl::Rebuild(BodyRecord& b) {
    TearDown(b);
    const bool dynamic = b.settings.type == BodyType::Dynamic;
    if (!dynamic) {
        // A body that is not dynamic has no rigid body of its own: each enabled collider gets a
        // kinematic object, and b.pose is the one record of where the body stands.
        for (std::uint32_t slot : b.colliders) {
            ColliderRecord& c = colliders[slot];
            if (c.settings.enabled && c.shape) {
                AddOwnObject(c, b.pose, true);
            }
        }
        RefreshFollowers(b);
        return;
    }
    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
    for (std::uint32_t slot : b.colliders) {
        ColliderRecord& c = colliders[slot];
        if (!c.settings.enabled || !c.shape) {
            continue;
        }
        // A sensor inside the compound would take part in collisions, so it becomes a separate
        // object that SyncFollowers moves along with the body.
        if (c.settings.isSensor) {
            AddOwnObject(c, b.pose, true);
            continue;
        }
        if (c.settings.shape.type == ShapeType::Mesh) {
            // Rebuild runs on many changes, so the flag limits the warning to one per collider.
            if (!c.warnedMeshOnDynamic) {
                Log::Warning(
                    "Physics: a mesh collider cannot be part of a dynamic body; it is left out until the "
                    "body is kinematic");
                c.warnedMeshOnDynamic = true;
            }
            continue;
        }
        // Read before the child is added, so it is the index the child will get. childColliders
        // grows in the same order: with colliders 4 (solid), 7 (sensor) and 9 (solid) it becomes
        // {4, 9}, and ColliderAt turns Bullet's child index 1 back into collider 9.
        c.childIndex = b.compound->getNumChildShapes();
        b.compound->addChildShape(c.shapeLocal, c.shape.get());
        b.childColliders.push_back(slot);
        b.layerBits |= PhysicsLayers::Mask(c.settings.layer);
        b.collideMask |= CollideMaskOf(c.settings.layer);
    }
    float mass = b.settings.mass;
    // Bullet takes mass 0 to mean an immovable object, so the floor keeps a dynamic body dynamic.
    if (!Finite(mass) || mass < kMinMass) {
        mass = kMinMass;
    }
    // With no solid children the body gets the shared empty shape, so it can still move, fall and
    // carry its sensors.
    btCollisionShape* shape = b.childColliders.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                                       : static_cast<btCollisionShape*>(b.compound.get());
    // An inertia of 0 would make Bullet treat the axis as one that cannot turn. A body without
    // children therefore gets a stand-alone value equal to its mass, for instance 5 on each axis
    // for a mass of 5.
    btVector3 inertia(mass, mass, mass);
    if (!b.childColliders.empty()) {
        b.compound->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    // There is no motion state to supply a pose, so without this line the body would start at the
    // identity.
    info.m_startWorldTransform = b.pose;
    b.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& r = *b.rigid;
    r.setUserIndex(static_cast<int>(SlotOf(b)));
    r.setUserIndex2(kObjectBody);
    // Bullet's own damping stays off because Step applies the drag from the settings; with both
    // on, bodies would be slowed twice.
    r.setDamping(0.0f, 0.0f);
    ApplyBodySettings(b);
    world.addRigidBody(&r, kGroupDynamic, btBroadphaseProxy::AllFilter);
    // Added after addRigidBody, which would give the body the world's gravity again.
    ApplyGravity(b);
    // The new rigid body starts at rest; these are the velocities TearDown saved from the one
    // before it.
    r.setLinearVelocity(b.linear);
    r.setAngularVelocity(b.angular);
    r.activate(true);
    world.updateSingleAabb(&r);
    RefreshFollowers(b);
}

void BulletPhysicsWorld::Impl::ApplyBodySettings(BodyRecord& b) {
    if (!b.rigid) {
        return;
    }
    const std::uint32_t f = b.settings.constraints;
    // Turns a lock bit into a factor: 0 for a locked axis, 1 for a free one. Bullet multiplies
    // impulses by it, so with kLockMoveY alone the linear factor is (1, 0, 1).
    auto keep = [f](std::uint32_t bit) { return (f & bit) != 0 ? 0.0f : 1.0f; };
    b.rigid->setLinearFactor(btVector3(keep(BodyConstraints::kLockMoveX), keep(BodyConstraints::kLockMoveY),
                                       keep(BodyConstraints::kLockMoveZ)));
    b.rigid->setAngularFactor(btVector3(keep(BodyConstraints::kLockTurnX), keep(BodyConstraints::kLockTurnY),
                                        keep(BodyConstraints::kLockTurnZ)));
    ApplyGravity(b);
}

void BulletPhysicsWorld::Impl::ApplyGravity(BodyRecord& b) {
    // The body must have a rigid body; there is no test here, and the callers see to it.
    btRigidBody& r = *b.rigid;
    if (b.settings.usesGravity) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(gravity);
    } else {
        // The flag keeps Bullet from handing the body the world's gravity again when that is set
        // or the body is added; the zero below clears what it has already received.
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
}

// Counts the body's colliders that have an object of their own and remembers the object and offset
// when there is exactly one. Must run whenever such an object is made or removed or its shapeLocal
// changes, because SyncFollowers relies on these copies.
void BulletPhysicsWorld::Impl::RefreshFollowers(BodyRecord& b) {
    b.followerCount = 0;
    b.soleFollower = nullptr;
    for (std::uint32_t slot : b.colliders) {
        const ColliderRecord& c = colliders[slot];
        if (c.object) {
            ++b.followerCount;
            b.soleFollower = c.object.get();
            b.soleFollowerLocal = c.shapeLocal;
        }
    }
    if (b.followerCount != 1) {
        b.soleFollower = nullptr;
    }
}

void BulletPhysicsWorld::Impl::SyncFollowers(BodyRecord& b) {
    if (b.followerCount == 0) {
        return;
    }
    // While a rigid body exists the simulation moves it, so its transform counts and b.pose may
    // lag behind.
    const btTransform& pose = b.rigid ? b.rigid->getWorldTransform() : b.pose;
    // With a single follower the loop over the colliders is skipped.
    if (btCollisionObject* o = b.soleFollower) {
        o->setWorldTransform(pose * b.soleFollowerLocal);
        o->setInterpolationWorldTransform(o->getWorldTransform());
        world.updateSingleAabb(o);
        return;
    }
    for (std::uint32_t slot : b.colliders) {
        ColliderRecord& c = colliders[slot];
        if (c.object) {
            c.object->setWorldTransform(pose * c.shapeLocal);
            c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
            world.updateSingleAabb(c.object.get());
        }
    }
}

// Carries poses queued by SetBodyPose into the broadphase. However often a body was placed since
// the last pass, its bounds and followers are refreshed once.
void BulletPhysicsWorld::Impl::UpdateMoved() {
    for (std::uint32_t slot : movedBodies) {
        BodyRecord& b = bodies[slot];
        if (!b.moved) {
            continue; // listed twice: destroyed and its slot reused before this pass
        }
        b.moved = false;
        if (!b.alive) {
            continue;
        }
        if (b.rigid) {
            world.updateSingleAabb(b.rigid.get());
        }
        SyncFollowers(b);
    }
    movedBodies.clear();
}

void BulletPhysicsWorld::Impl::ForgetPairs(std::uint32_t slot) {
    pairEvents.Forget(slot);
}

void BulletPhysicsWorld::Impl::DetachFromBody(ColliderRecord& c) {
    BodyRecord* b = BodyOf(c);
    if (b == nullptr) {
        return;
    }
    const std::uint32_t slot = SlotOf(c);
    // The slot leaves the list first so that the Rebuild below makes the body without it. That
    // Rebuild no longer sees this collider either, which is why its own object is removed
    // separately.
    b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), slot), b->colliders.end());
    RemoveOwnObject(c);
    // The position and rotation stay relative to the former body, so the caller has to set new
    // ones or destroy the collider.
    c.settings.body = BodyId{};
    Rebuild(*b);
}

void BulletPhysicsWorld::Impl::CollidersOf(const btCollisionObject* object,
                                           std::vector<std::uint32_t>& out) const {
    // The caller's buffer is reused: one slot for a collider's own object, the solid children for
    // a dynamic body, and nothing for an object with another tag.
    out.clear();
    const int slot = object->getUserIndex();
    if (object->getUserIndex2() == kObjectCollider) {
        out.push_back(static_cast<std::uint32_t>(slot));
    } else if (object->getUserIndex2() == kObjectBody) {
        const BodyRecord& b = bodies[static_cast<std::size_t>(slot)];
        out.insert(out.end(), b.childColliders.begin(), b.childColliders.end());
    }
}

std::uint32_t BulletPhysicsWorld::Impl::ColliderAt(const btCollisionObject* object, int index) const {
    if (object->getUserIndex2() == kObjectCollider) {
        return static_cast<std::uint32_t>(object->getUserIndex());
    }
    const BodyRecord& b = bodies[static_cast<std::size_t>(object->getUserIndex())];
    // Bullet may report -1 or an index that fits no child; UINT32_MAX then stands for no collider,
    // since it is not a usable slot.
    if (index < 0 || static_cast<std::size_t>(index) >= b.childColliders.size()) {
        return UINT32_MAX;
    }
    return b.childColliders[static_cast<std::size_t>(index)];
}

const btCollisionObject* BulletPhysicsWorld::Impl::ObjectFor(const ColliderRecord& c) const {
    if (c.object) {
        return c.object.get();
    }
    // A solid collider on a dynamic body has no object of its own, so the body's rigid body stands
    // for it.
    const BodyRecord* b = Find(c.settings.body);
    return b != nullptr && b->rigid ? b->rigid.get() : nullptr;
}

void BulletPhysicsWorld::Impl::Step(float dt) {
    UpdateMoved();
    // Cleared before dt is looked at, so a step of 0 s leaves empty lists and not the events of
    // the step before.
    events.clear();
    eventPoints.clear();
    FE_FAIL_IF(!Finite(dt) || dt < 0.0f, "Physics: a step must be finite and 0 s or more; it does nothing");
    if (dt == 0.0f) {
        return;
    }
    // Entries of dynamicBodies have a rigid body, so it is used without a test. A drag of 2 over a
    // step of 0.5 s gives 1 / (1 + 1) = 0.5 and halves the velocity, and a huge drag brings it
    // near zero without reversing it.
    for (std::uint32_t slot : dynamicBodies) {
        BodyRecord& b = bodies[slot];
        btRigidBody& r = *b.rigid;
        // Drag as a factor that stays in (0, 1] for any drag and step.
        r.setLinearVelocity(r.getLinearVelocity() * (1.0f / (1.0f + std::max(0.0f, b.settings.drag) * dt)));
        r.setAngularVelocity(r.getAngularVelocity() *
                             (1.0f / (1.0f + std::max(0.0f, b.settings.angularDrag) * dt)));
    }
    // With 0 substeps Bullet advances by exactly dt in one go and does not split or save up time,
    // so the caller chooses the step length.
    world.stepSimulation(dt, 0, dt);
    // The simulation moved the dynamic bodies after finding pairs; bring their bounds and their
    // trigger objects up to date so that overlaps are those of the new poses. The broadphase adds the
    // pairs a moved bound makes as it moves; pairs it no longer makes stay until the next step's pass
    // drops them, and the exact tests below ignore them meanwhile, so no second pass is needed.
    for (std::uint32_t slot : dynamicBodies) {
        BodyRecord& b = bodies[slot];
        // A sleeping body has not been moved by the step, so its bounds and followers are still
        // right.
        if (b.rigid->isActive()) {
            world.updateSingleAabb(b.rigid.get());
            SyncFollowers(b);
        }
    }
    pairEvents.BeginTick();
    // Contacts and triggers are gathered after the bounds have been refreshed and between
    // BeginTick and EndTick, which frame one tick of the pair tracker.
    CollectContacts();
    CollectTriggers();
    // Pairs are tracked by slot; the callback turns a slot into a full id for the events.
    pairEvents.EndTick([this](std::uint32_t slot) { return IdOf(slot); }, events, eventPoints);
}

// Must run after anything that gives a body a rigid body or takes it away, because Step and
// SetGravity use the rigid body of each listed slot without testing it.
void BulletPhysicsWorld::Impl::RefreshDynamicList() {
    dynamicBodies.clear();
    for (std::uint32_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i].alive && bodies[i].rigid) {
            dynamicBodies.push_back(i);
        }
    }
}

// --- public API ---------------------------------------------------------------------------------

BulletPhysicsWorld::BulletPhysicsWorld() : m_impl(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type, as the unique_ptr needs that to delete it.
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
    // Raised for each use of the slot, so ids given out for an earlier body do not reach this one.
    b.generation += 1;
    b.alive = true;
    b.colliders.clear();
    b.settings = settings;
    Quat clean(1.0f, 0.0f, 0.0f, 0.0f);
    b.pose = btTransform::getIdentity();
    // With a pose that is not finite the body is still created, standing at the origin without
    // rotation.
    if (CleanPose(position, rotation, clean, "body")) {
        b.pose = btTransform(ToBt(clean), ToBt(position));
    }
    BodyId id{slot, b.generation};
    // Cleans the settings and makes the Bullet objects: no rigid body exists yet, so it takes the
    // Rebuild path whatever the type.
    SetBodySettings(id, settings);
    return id;
}

// The colliders outlive the body. They become static colliders in the places where they last
// stood.
void BulletPhysicsWorld::DestroyBody(BodyId body) {
    Impl& s = *m_impl;
    Impl::BodyRecord* b = s.Find(body);
    if (b == nullptr) {
        return;
    }
    const btTransform pose = b->rigid ? b->rigid->getWorldTransform() : b->pose;
    s.TearDown(*b);
    // Copied because the record's list is cleared before the loop, which places each collider as
    // one without a body.
    const std::vector<std::uint32_t> attached = b->colliders;
    b->colliders.clear();
    b->alive = false;
    // The slot may still be listed in movedBodies; with the flag down UpdateMoved passes over it.
    b->moved = false;
    s.freeBodies.push_back(body.slot);
    for (std::uint32_t slot : attached) {
        Impl::ColliderRecord& c = s.colliders[slot];
        // Turns the offset from the body into a world pose: an unrotated body at x = 10 and a
        // collider at x = 2 give x = 12.
        const btTransform world = pose * btTransform(ToBt(c.settings.rotation), ToBt(c.settings.position));
        // Has to be cleared before Place, which would otherwise look for the body and not make a
        // static object.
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
        // Each drag is mended by itself: NaN, infinite or negative becomes 0, and a good value
        // next to a bad one is kept.
        clean.drag = Finite(clean.drag) ? std::max(0.0f, clean.drag) : 0.0f;
        clean.angularDrag = Finite(clean.angularDrag) ? std::max(0.0f, clean.angularDrag) : 0.0f;
    }
    const bool wasDynamic = b->rigid != nullptr;
    // A new mass needs a new inertia and a new type needs other objects, so both rebuild. Drag,
    // locks and gravity on a dynamic body can be changed in place. A body without a rigid body is
    // rebuilt each time.
    const bool structural = !wasDynamic || clean.type != b->settings.type || clean.mass != b->settings.mass;
    // Stored before the rebuild, since TearDown and Rebuild read the type and mass from here.
    b->settings = clean;
    if (structural) {
        // Turning kinematic freezes the body where it stands: Rebuild keeps the pose, the velocity
        // goes with the rigid body.
        s.Rebuild(*b);
        s.RefreshDynamicList();
    } else {
        s.ApplyBodySettings(*b);
        // A sleeping body would not respond to changed gravity or locks until something else woke
        // it.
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

// The pose can be read back at once, but the bounds and the follower objects wait for UpdateMoved.
// The velocity is left as it is.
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
        // Both transforms are set so that Bullet does not see a motion between the old and the new
        // place.
        b->rigid->setInterpolationWorldTransform(b->pose);
        b->rigid->activate(true);
    }
    // The flag keeps a body from being listed again when it is placed several times between two
    // passes.
    if (!b->moved) {
        b->moved = true;
        s.movedBodies.push_back(body.slot);
    }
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
    // With kLockMoveY set, a velocity of (3, 5, 0) is stored as (3, 0, 0), because the factor of
    // that axis is 0.
    btRigidBody* rigid = m_impl->VelocityTarget(body, velocity, "velocity");
    if (rigid == nullptr) {
        return;
    }
    // Frozen axes stay frozen even against a velocity set from outside.
    rigid->setLinearVelocity(ToBt(velocity) * rigid->getLinearFactor());
    // Setting a velocity does not wake a body in Bullet, and a sleeping one would not move.
    rigid->activate(true);
}

Vec3 BulletPhysicsWorld::GetVelocity(BodyId body) const {
    // A kinematic body and a stale id both read as zero, so the result does not tell them apart.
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
    // Carried over the reset of the record below. Starting again from the default would make ids
    // of earlier colliders in this slot match once more.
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
    // Unlike a later SetColliderPose, which ignores a bad pose, creation falls back to the origin
    // without rotation, so a collider is made in either case.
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
        // The slot must be in the body's list before Place, because Rebuild goes by that list.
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
    // Rebuilds the body without this collider, so that its compound no longer points at the shape
    // freed below. It does nothing for a collider without a body, whose object the next call
    // removes.
    s.DetachFromBody(*c);
    s.RemoveOwnObject(*c);
    // The shape goes before the mesh array, as a Bullet mesh shape refers to its triangle data and
    // does not own it.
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
    // The scale is part of the built shape, so a new one takes the long way through Reshape;
    // position and rotation alone do not need a new shape.
    if (scale != c->settings.scale) {
        c->settings.scale = scale;
        s.Reshape(*c);
        return;
    }
    s.RefreshShapeLocal(*c);
    Impl::BodyRecord* b = s.BodyOf(*c);
    // The child's offset was fixed when it was added to the compound and the inertia depends on
    // it, so the body is rebuilt.
    if (b != nullptr && c->childIndex >= 0) {
        s.Rebuild(*b);
        return;
    }
    if (c->object) {
        // An object of its own is moved in place, which is much cheaper. The position is relative
        // to the body, or to the world when there is none.
        const btTransform base =
            b != nullptr ? (b->rigid ? b->rigid->getWorldTransform() : b->pose) : btTransform::getIdentity();
        c->object->setWorldTransform(base * c->shapeLocal);
        c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
        s.world.updateSingleAabb(c->object.get());
        if (b != nullptr) {
            // Renews the copied offset; with the old one the next SyncFollowers would move the
            // object back.
            s.RefreshFollowers(*b);
        }
    }
}

// An invalid body id detaches the collider, and the pose is then a world pose; otherwise it is
// relative to the body.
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
    // Must run while the settings still name the old body, so it comes before the new one is
    // written.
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

void BulletPhysicsWorld::SetColliderSensor(ColliderId collider, bool isSensor) {
    m_impl->SetColliderFlag(collider, &ColliderSettings::isSensor, isSensor);
}

void BulletPhysicsWorld::SetColliderLayer(ColliderId collider, int layer) {
    Impl& s = *m_impl;
    Impl::ColliderRecord* c = s.Find(collider);
    if (c == nullptr) {
        return;
    }
    // A bad layer is refused here and the old one stays, whereas CreateCollider has no earlier
    // layer and uses the default.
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
    // Poses set since the last step are flushed first.
    m_impl->UpdateMoved();
    const Impl::ColliderRecord* c = m_impl->Find(collider);
    if (c == nullptr || !c->shape) {
        return false;
    }
    btVector3 lo;
    btVector3 hi;
    // Worked out from the shape and its pose and not read from the broadphase, so a disabled
    // collider has bounds too.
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
    // Bullet's own setGravity passes over sleeping bodies, so each dynamic body is given the value
    // here; ApplyGravity keeps it at zero for those that do not use gravity.
    for (std::uint32_t slot : s.dynamicBodies) {
        s.ApplyGravity(s.bodies[slot]);
        // A body at rest has to wake up to feel the change.
        s.bodies[slot].rigid->activate(true);
    }
}

void BulletPhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    Impl& s = *m_impl;
    if (!PhysicsLayers::IsValid(layerA) || !PhysicsLayers::IsValid(layerB)) {
        Log::Warning("Physics: layer collision asked for a layer outside 0..31");
        return;
    }
    // Changes one bit of one row and is called for both orders, which keeps the matrix symmetric.
    // Parting layers 1 and 3 clears bit 3 (0x8) in row 1 and bit 1 (0x2) in row 3.
    auto set = [&](int row, int column) {
        std::uint32_t& bits = s.layerMatrix[static_cast<std::size_t>(row)];
        bits = collide ? (bits | PhysicsLayers::Mask(column)) : (bits & ~PhysicsLayers::Mask(column));
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Pairs already in the cache were admitted under the old matrix: re-admit everything.
    for (Impl::ColliderRecord& c : s.colliders) {
        // Attached colliders are left to the loop over the bodies; placing them here would rebuild
        // a body once for each of its colliders.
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
    // One row is enough, because SetLayerCollision writes both.
    return (m_impl->layerMatrix[static_cast<std::size_t>(layerA)] & PhysicsLayers::Mask(layerB)) != 0;
}

void BulletPhysicsWorld::Step(float step) {
    // The wheels' rays see the bodies where they were placed.
    m_impl->UpdateMoved();
    // Vehicles run before the simulation, so what they do to the bodies counts in this same step.
    if (m_vehicles) {
        m_vehicles->Update(step);
    }
    m_impl->Step(step);
}

btDiscreteDynamicsWorld& BulletPhysicsWorld::DynamicsWorld() {
    m_impl->UpdateMoved();
    return m_impl->world;
}

// The pointer is for immediate use. Changing the mass or type, attaching a collider or changing a
// layer rebuilds the body and frees this object, so ask again and do not store it.
btRigidBody* BulletPhysicsWorld::RigidBodyOf(BodyId body) {
    m_impl->UpdateMoved();
    Impl::BodyRecord* b = m_impl->Find(body);
    return b != nullptr && b->rigid ? b->rigid.get() : nullptr;
}

const std::vector<PhysicsEvent>& BulletPhysicsWorld::Events() const {
    // The same list is cleared and filled again by each step, so copy what has to last longer.
    return m_impl->events;
}

const std::vector<PhysicsContactPoint>& BulletPhysicsWorld::EventPoints() const {
    return m_impl->eventPoints;
}
