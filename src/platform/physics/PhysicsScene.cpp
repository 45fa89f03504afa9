/*
 * Carries poses between scene objects and the physics world, and hands the world's events to
 * components. Each Step pushes what game code moved, simulates, writes the poses of non-kinematic
 * bodies back and then delivers events. Register and Unregister keep the lists these passes walk.
 * SetBodyOf puts a registered collider either in the list of the body on its own object or in the
 * loose list, so that one push pass does not handle it twice. The m_synced fields hold what the
 * world was last told, and pushes send only differences from them.
 */
#include "platform/physics/PhysicsScene.h"

#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace {

// Relative poses are recomputed from transforms every step; rounding must not count as a move, or
// every step would rebuild the body.
bool Near(const Vec3& a, const Vec3& b) {
    // The tolerance holds per axis: a difference of 5e-7 counts as no move, 2e-6 on a single axis
    // counts as one.
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-6f)));
}
bool Near(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle between the two, so turns below roughly 0.05 degrees count as equal.
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f;
}

// The components to tell about one side of a pair, taken before any of them runs: those that override
// the event's hook.
void Receivers(const Collider& collider, std::uint32_t hook, std::vector<Ref<Component>>& out) {
    // The caller reuses one vector for many events, so leftovers from the previous side have to go
    // first.
    out.clear();
    auto add = [&out, hook](const SceneObject& object) {
        // One test on the object spares the walk over its components when none can want this
        // event.
        if (!object.MayOverride(hook)) {
            return;
        }
        for (const auto& c : object.components()) {
            if (c->Overrides(hook)) {
                out.emplace_back(c.get());
            }
        }
    };
    add(collider.object());
    // A collider on a child object also reports to its body's object, after its own. When both are
    // the same object it is skipped here, or its components would be told twice.
    if (const RigidBody* body = collider.AttachedBody();
        body != nullptr && &body->object() != &collider.object()) {
        add(body->object());
    }
}

std::uint32_t HookOf(PhysicsEvent::Kind kind) {
    switch (kind) {
    case PhysicsEvent::Kind::TriggerEnter:
        return kHookBodyEnter;
    case PhysicsEvent::Kind::TriggerStay:
        return kHookBodyStay;
    case PhysicsEvent::Kind::TriggerLeave:
        return kHookBodyLeave;
    case PhysicsEvent::Kind::ContactBegin:
        return kHookContactBegin;
    case PhysicsEvent::Kind::ContactStay:
        return kHookContactStay;
    case PhysicsEvent::Kind::ContactEnd:
        return kHookContactEnd;
    }
    // Reached only by a value outside the enum. A new kind needs its own case above and another in
    // Deliver's switch.
    return 0;
}

// Calls `visit` for every collider on `object` and its descendants.
template <class Visit> void ForEachColliderBelow(const SceneObject& object, const Visit& visit) {
    for (Collider* c : object.GetAll<Collider>()) {
        visit(*c);
    }
    for (const SceneObject* child : object.children()) {
        ForEachColliderBelow(*child, visit);
    }
}

} // namespace

PhysicsScene::PhysicsScene(PhysicsWorld& world) : m_world(world) {}

// Walks from the collider's own object up to the root and takes the first body registered with
// this world. Unregistered bodies are passed over, so a collider under a disabled body belongs to
// the next one further up, or to none.
RigidBody* PhysicsScene::BodyFor(const Collider& collider) const {
    for (const SceneObject* o = &collider.object(); o != nullptr; o = o->parent()) {
        for (RigidBody* body : o->GetAll<RigidBody>()) {
            if (body->m_id.valid() && body->m_world == &m_world) {
                return body;
            }
        }
    }
    return nullptr;
}

// Gives the pose in the form the world expects: world coordinates for a static collider, otherwise
// relative to the body.
void PhysicsScene::PoseOf(const Collider& collider, const RigidBody* body, Vec3& position,
                          Quat& rotation) const {
    const Transform& t = collider.object().transform();
    if (body == nullptr) {
        position = t.position();
        rotation = t.rotation();
        return;
    }
    if (&body->object() == &collider.object()) {
        // An exact identity rather than a computed one, so a moving body adds no rounding noise to
        // colliders on its own object.
        position = Vec3(0.0f);
        rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const Transform& b = body->object().transform();
    const Quat inverse = glm::inverse(b.rotation());
    // Undoes the body's rotation but not its scale, so offsets stay in world units. With the body
    // at (10, 0, 0) turned 90 degrees about Y and the collider at (10, 0, -2), the offset (0, 0,
    // -2) becomes (2, 0, 0).
    position = inverse * (t.position() - b.position());
    rotation = glm::normalize(inverse * t.rotation());
}

void PhysicsScene::Register(Collider& collider) {
    RigidBody* body = BodyFor(collider);
    ColliderSettings s;
    s.shape = collider.Shape();
    s.isSensor = collider.m_isTrigger;
    s.layer = collider.object().layer();
    s.body = body != nullptr ? body->m_id : BodyId{};
    PoseOf(collider, body, s.position, s.rotation);
    s.scale = collider.object().transform().worldScale();
    s.owner = &collider;
    collider.m_world = &m_world;
    collider.m_id = m_world.CreateCollider(s);
    // Has to follow CreateCollider: SetBodyOf reads m_id to decide whether the collider belongs in
    // the loose list.
    SetBodyOf(collider, body);
    collider.m_syncedPosition = s.position;
    collider.m_syncedRotation = s.rotation;
    collider.m_syncedScale = s.scale;
    collider.m_syncedLayer = s.layer;
    collider.m_syncedStamp.Clear();
    collider.m_sceneIndex = m_colliders.size();
    m_colliders.push_back(&collider);
}

void PhysicsScene::Unregister(Collider& collider) {
    m_world.DestroyCollider(collider.m_id);
    // Cleared before SetBodyOf, which then sees a collider outside the world and takes it off the
    // loose list as well.
    collider.m_id = ColliderId{};
    collider.m_world = nullptr;
    SetBodyOf(collider, nullptr);
    // Swap-and-pop keeps leaving cheap in big scenes; the order of the list does not matter.
    const std::size_t index = collider.m_sceneIndex;
    // m_sceneIndex starts at 0, so the index alone proves nothing; the pointer test keeps an
    // unlisted collider from evicting another. Removing A from [A, B, C] moves C to place 0 and
    // leaves [C, B].
    if (index < m_colliders.size() && m_colliders[index] == &collider) {
        m_colliders[index] = m_colliders.back();
        m_colliders[index]->m_sceneIndex = index;
        m_colliders.pop_back();
    }
}

// Moves a registered collider to another body, or to none, under the same id. The pose is worked
// out again even if the object stood still, because its reference changes: a static collider at x
// = 5 is at x = 2 relative to an unrotated body at x = 3.
void PhysicsScene::Attach(Collider& collider, RigidBody* body) {
    Vec3 position;
    Quat rotation;
    PoseOf(collider, body, position, rotation);
    m_world.AttachCollider(collider.m_id, body != nullptr ? body->m_id : BodyId{}, position, rotation);
    SetBodyOf(collider, body);
    collider.m_syncedPosition = position;
    collider.m_syncedRotation = rotation;
    collider.m_syncedStamp.Clear();
}

// The one place that changes m_body, m_onBodyObject and the loose list together while a collider
// is registered. Call it after m_id has its new value.
void PhysicsScene::SetBodyOf(Collider& collider, RigidBody* body) {
    if (collider.m_onBodyObject) {
        // The Ref reads null if the old body is already destroyed; its list went with it, so there
        // is nothing to erase.
        if (RigidBody* old = collider.m_body.get()) {
            auto& list = old->m_sameObjectColliders;
            list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
        }
        collider.m_onBodyObject = false;
    }
    collider.m_body = body;
    if (body != nullptr && &body->object() == &collider.object()) {
        body->m_sameObjectColliders.push_back(&collider);
        collider.m_onBodyObject = true;
    }
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Loose means in the world but not on its body's object: static colliders and those on child
    // objects.
    const bool loose = collider.m_id.valid() && !collider.m_onBodyObject;
    const std::size_t index = collider.m_looseIndex;
    // The initial index of -1 fails the range test, so a collider that was never listed reads as
    // not listed.
    const bool listed = index < m_looseColliders.size() && m_looseColliders[index] == &collider;
    if (loose && !listed) {
        collider.m_looseIndex = m_looseColliders.size();
        m_looseColliders.push_back(&collider);
    } else if (!loose && listed) {
        m_looseColliders[index] = m_looseColliders.back();
        m_looseColliders[index]->m_looseIndex = index;
        m_looseColliders.pop_back();
        // Stays after the swap: if the collider was itself last in the list, the swap has just
        // written its old index back.
        collider.m_looseIndex = kNone;
    }
}

void PhysicsScene::Register(RigidBody& body) {
    // Attach fills this list again below, so an entry left from an earlier registration would be
    // pushed twice.
    body.m_sameObjectColliders.clear();
    const Transform& t = body.object().transform();
    body.m_world = &m_world;
    body.m_id = m_world.CreateBody(body.m_settings, t.position(), t.rotation());
    body.m_syncedPosition = t.position();
    body.m_syncedRotation = t.rotation();
    body.m_syncedStamp.Clear();
    // The new world body takes over the velocities kept in the component, among them those
    // Unregister saved, so a body disabled in motion goes on moving when enabled again.
    m_world.SetVelocity(body.m_id, body.m_velocity);
    m_world.SetAngularVelocity(body.m_id, body.m_angularVelocity);
    body.m_sceneIndex = m_bodies.size();
    m_bodies.push_back(&body);
    // Colliders that joined before their body move onto it.
    ForEachColliderBelow(body.object(), [this, &body](Collider& collider) {
        // m_id is already set, so BodyFor can find this body. Colliders with a nearer body of
        // their own, lower in the hierarchy, stay with it.
        if (collider.m_id.valid() && collider.m_world == &m_world && BodyFor(collider) == &body) {
            Attach(collider, &body);
        }
    });
}

void PhysicsScene::Unregister(RigidBody& body) {
    const std::size_t index = body.m_sceneIndex;
    if (index < m_bodies.size() && m_bodies[index] == &body) {
        m_bodies[index] = m_bodies.back();
        m_bodies[index]->m_sceneIndex = index;
        m_bodies.pop_back();
    }
    const BodyId id = body.m_id;
    // Read while the world's body still exists; after DestroyBody the handle is stale.
    body.m_velocity = m_world.GetVelocity(id);
    body.m_angularVelocity = m_world.GetAngularVelocity(id);
    // Cleared before the walk below, or BodyFor would find this same body and hand its colliders
    // straight back to it.
    body.m_id = BodyId{};
    body.m_world = nullptr;
    // Its colliders go to the next body up the hierarchy, or become static.
    ForEachColliderBelow(body.object(), [this, &body](Collider& collider) {
        if (collider.m_id.valid() && collider.m_world == &m_world && collider.m_body.get() == &body) {
            Attach(collider, BodyFor(collider));
        }
    });
    // Destroyed last, once its colliders have been attached elsewhere.
    m_world.DestroyBody(id);
}

void PhysicsScene::Push(RigidBody& body) {
    // Only what game code moved since the last push is read and compared: an unchanged chain of
    // transform versions means an unchanged pose.
    const Transform& t = body.object().transform();
    if (!body.m_syncedStamp.Matches(t)) {
        const Vec3 position = t.position();
        const Quat rotation = t.rotation();
        // An exact comparison is enough here: the pose is read straight from the transform, and
        // PullPoses stores what the transform returned.
        if (position != body.m_syncedPosition || rotation != body.m_syncedRotation) {
            m_world.SetBodyPose(body.m_id, position, rotation);
            body.m_syncedPosition = position;
            body.m_syncedRotation = rotation;
        }
        // Taken even when the pose turned out equal, so the same transform change is not compared
        // again next step.
        body.m_syncedStamp.Take(t);
    }
    // A push may rebuild the body and so move colliders between lists: walk by index.
    for (std::size_t i = 0; i < body.m_sameObjectColliders.size(); ++i) {
        Push(*body.m_sameObjectColliders[i]);
    }
}

void PhysicsScene::Push(Collider& collider) {
    // The collider's body is on its object or an ancestor, so its chain covers both.
    const Transform& t = collider.object().transform();
    if (!collider.m_syncedStamp.Matches(t)) {
        Vec3 position;
        Quat rotation;
        PoseOf(collider, collider.m_body.get(), position, rotation);
        const Vec3 scale = t.worldScale();
        // The synced pose stays as it was when the difference is too small to send. Slow drift
        // therefore adds up against the last sent value and goes through once it passes the
        // tolerance.
        if (!Near(position, collider.m_syncedPosition) || !Near(rotation, collider.m_syncedRotation) ||
            scale != collider.m_syncedScale) {
            m_world.SetColliderPose(collider.m_id, position, rotation, scale);
            collider.m_syncedPosition = position;
            collider.m_syncedRotation = rotation;
            collider.m_syncedScale = scale;
        }
        collider.m_syncedStamp.Take(t);
    }
    // Checked outside the stamp test, since a layer can change while the transform stands still.
    const int layer = collider.object().layer();
    if (layer != collider.m_syncedLayer) {
        m_world.SetColliderLayer(collider.m_id, layer);
        collider.m_syncedLayer = layer;
    }
}

void PhysicsScene::PushTransforms() {
    // Each body with the colliders on its own object, then the other colliders, placed relative to their
    // bodies' new poses.
    for (RigidBody* body : m_bodies) {
        Push(*body);
    }
    for (Collider* collider : m_looseColliders) {
        Push(*collider);
    }
}

// Writes simulated poses into the transforms, and records them as synced so that the next push
// does not send them back as moves by game code.
void PhysicsScene::PullPoses() {
    for (RigidBody* body : m_bodies) {
        // Kinematic bodies take their pose from the transform, so there is nothing to read back.
        if (body->IsKinematic()) {
            continue;
        }
        Vec3 position;
        Quat rotation;
        if (!m_world.GetBodyPose(body->m_id, position, rotation)) {
            continue;
        }
        if (!math::IsFinite(position) || !math::IsFinite(rotation)) {
            // A simulation that blew up must not reach the transform: put the body back at rest.
            Log::Error(body->object().name() + ": physics body pose is not finite; reset to its last pose");
            // The synced pose is the last one that was pushed or pulled. The transform still holds
            // its value from before this step, as nothing has been written to it yet.
            m_world.SetBodyPose(body->m_id, body->m_syncedPosition, body->m_syncedRotation);
            m_world.SetVelocity(body->m_id, Vec3(0.0f));
            m_world.SetAngularVelocity(body->m_id, Vec3(0.0f));
            continue;
        }
        Transform& t = body->object().transform();
        t.SetPose(position, rotation);
        // What the transform holds after its own rounding, so that it does not read as a move next step.
        body->m_syncedPosition = t.position();
        body->m_syncedRotation = t.rotation();
        body->m_syncedStamp.Take(t);
    }
}

// Tells both sides of each event, collider a's side first. Owners are looked up by id for each
// side, because receivers run game code that may remove colliders between one call and the next.
void PhysicsScene::Deliver() {
    // The lists change only in the next step; receivers may add and remove colliders meanwhile.
    const std::vector<PhysicsEvent>& events = m_world.Events();
    const std::vector<PhysicsContactPoint>& points = m_world.EventPoints();
    std::vector<Ref<Component>>& receivers = m_receivers;
    Contact& contact = m_contact;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const PhysicsEvent e = events[i];
        for (int side = 0; side < 2; ++side) {
            const ColliderId selfId = side == 0 ? e.a : e.b;
            const ColliderId otherId = side == 0 ? e.b : e.a;
            Collider* self = m_world.GetColliderOwner(selfId);
            Collider* other = m_world.GetColliderOwner(otherId);
            if (self == nullptr || other == nullptr) {
                // Leaves the whole event, not just this side: a report needs both colliders, and
                // the other side would find the same one gone.
                break;
            }
            Receivers(*self, HookOf(e.kind), receivers);
            if (receivers.empty()) {
                // Only this side has no listener; the other may still have one.
                continue;
            }
            const bool isContact = e.kind == PhysicsEvent::Kind::ContactBegin ||
                                   e.kind == PhysicsEvent::Kind::ContactStay ||
                                   e.kind == PhysicsEvent::Kind::ContactEnd;
            if (isContact) {
                contact.thisCollider = self;
                contact.otherCollider = other;
                contact.points.clear();
                // The world's normals point towards collider a.
                const float sign = side == 0 ? 1.0f : -1.0f;
                for (std::uint32_t k = 0; k < e.pointCount; ++k) {
                    const PhysicsContactPoint& p = points[e.firstPoint + k];
                    contact.points.push_back({p.point, p.normal * sign, p.separation, self, other});
                }
            }
            // The list was taken before any receiver on this side ran. One destroyed since then
            // reads as null, and one that has stopped running is skipped.
            for (const Ref<Component>& ref : receivers) {
                Component* c = ref.get();
                // Earlier receivers may have taken either collider out of the world.
                if (c == nullptr || !c->IsRunning() || m_world.GetColliderOwner(selfId) != self ||
                    m_world.GetColliderOwner(otherId) != other) {
                    continue;
                }
                switch (e.kind) {
                case PhysicsEvent::Kind::TriggerEnter:
                    c->OnBodyEnter(*other);
                    break;
                case PhysicsEvent::Kind::TriggerStay:
                    c->OnBodyStay(*other);
                    break;
                case PhysicsEvent::Kind::TriggerLeave:
                    c->OnBodyLeave(*other);
                    break;
                case PhysicsEvent::Kind::ContactBegin:
                    c->OnContactBegin(contact);
                    break;
                case PhysicsEvent::Kind::ContactStay:
                    c->OnContactStay(contact);
                    break;
                case PhysicsEvent::Kind::ContactEnd:
                    c->OnContactEnd(contact);
                    break;
                }
            }
        }
    }
}

// Delivery comes last, so receivers see transforms at their poses after the step; whatever they
// move is picked up by the next PushTransforms.
void PhysicsScene::Step(float step) {
    PushTransforms();
    m_world.Step(step);
    PullPoses();
    Deliver();
}
