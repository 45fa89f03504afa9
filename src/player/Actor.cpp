/*
 * Sets a character up once, then serves measurements, contact state and name tag to the code
 * around it. Set-up goes renderers, physics, animation: the capsule is measured from the renderer
 * chosen first, and a failure in either of the first two stops before the view is told. Height()
 * comes from that capsule, and the eye, waist and foot points and ScaledSpeed() build on it, so
 * without a collider they fall back to the bare position or to zero. Becoming or ceasing to be the
 * followed actor goes through Reset().
 */
#include "player/Actor.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/animation/Animation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Drawer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SkinnedMeshDrawer.h"
#include "platform/render/TextLabel.h"
#include "player/User.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

// Walks depth first, an object before its children, and appends without clearing `out`. The first
// entry is therefore the one nearest the root along the first branch that has any.
template <class T> void CollectAll(const SceneObject& object, std::vector<T*>& out) {
    for (T* c : object.GetAll<T>()) {
        out.push_back(c);
    }
    for (const SceneObject* child : object.children()) {
        CollectAll(*child, out);
    }
}

// A box given as min/max corners grows to hold another.
template <class Box> void Grow(Vec3& min, Vec3& max, const Box& box) {
    min = glm::min(min, box.min);
    max = glm::max(max, box.max);
}

} // namespace

void Actor::OnCreate() {}

void Actor::OnStart() {
    // Reset() paints the tag with this colour, so it is saved before set-up can fail or the view
    // can be told.
    m_nameTagStartColor = nameTagColor;
    if (!InitRenderers()) {
        Log::Error(object().name() + "(Actor) could not initialize Renderers.");
        return;
    }
    if (!InitPhysics()) {
        Log::Error(object().name() + "(Actor) could not initialize Physics.");
        return;
    }
    if (!InitAnimation()) {
        Log::Info(object().name() + "(Actor) does not have Animation, OK...");
    }
    User* view = User::Instance.get();
    if (!view) {
        return;
    }
    // The list keeps the callback, so it holds a Ref and tests it rather than a bare `this`.
    view->onPlayerAttached.push_back([self = Ref<Actor>(this)](Actor* actor, Actor* last) {
        if (self) {
            self->OnPlayerAttached(actor, last);
        }
    });
    // Comes after the subscription, so this actor's own handler is already in the list when it
    // becomes the player.
    if (player) {
        view->SetPlayer(this);
    }
}

// A skinned mesh with bones replaces even a renderer set in the scene; the later fallbacks,
// tallest and then first found, run only while none is set. With no drawers in the tree, a
// renderer set beforehand still counts as success.
bool Actor::InitRenderers() {
    std::vector<Drawer*> all;
    CollectAll(object(), all);
    renderers.assign(all.begin(), all.end());
    if (!all.empty()) {
        // The skinned renderer with the most bones; only strictly more replaces, 0 bones never counts.
        int bones = 0;
        Drawer* chosen = nullptr;
        for (Drawer* r : all) {
            if (const auto* skinned = dynamic_cast<const SkinnedMeshDrawer*>(r);
                skinned && skinned->boneCount > bones) {
                bones = skinned->boneCount;
                chosen = r;
            }
        }
        if (chosen) {
            renderer = chosen;
        }
        if (!renderer) {
            // A box of zero height never wins here, so a figure made only of flat, level drawers
            // falls through to the first one found.
            float tallest = 0.0f;
            for (Drawer* r : all) {
                const auto box = r->worldBounds();
                const float h = box.max.y - box.min.y;
                if (h > tallest) {
                    tallest = h;
                    chosen = r;
                }
            }
            if (chosen) {
                renderer = chosen;
            }
        }
        if (!renderer) {
            renderer = all.front();
        }
    }
    return static_cast<bool>(renderer);
}

// Looks on the object itself, then on its direct children in order, no deeper. The result
// overwrites `animation` even when nothing is found.
bool Actor::InitAnimation() {
    Animation* found = object().Get<Animation>();
    for (std::size_t i = 0; !found && i < object().childNumber(); ++i) {
        found = object().child(i)->Get<Animation>();
    }
    animation = found;
    return found != nullptr;
}

bool Actor::InitPhysics() {
    RigidBody* body = object().Get<RigidBody>();
    if (!body) {
        body = object().Add<RigidBody>();
    }
    rigidbody = body;
    CapsuleCollider* capsule = object().FindInTree<CapsuleCollider>(false);
    if (!capsule) {
        capsule = object().Add<CapsuleCollider>();
    }
    collider = capsule;
    if (capsule) {
        // Measured at scale 1 because Height() multiplies by the scale again. A figure 1.8 tall at
        // scale 2 stores 1.8 and reports 3.6; measured while scaled it would store 3.6 and report
        // 7.2. The scale must be put back before leaving.
        Transform& t = transform();
        const Vec3 scale = t.localScale();
        t.SetLocalScale(Vec3(1.0f));
        capsule->SetRadius(radius);
        float height = 0.0f;
        if (renderer) {
            const auto box = renderer->worldBounds();
            height = box.max.y - box.min.y;
        }
        capsule->SetHeight(height);
        const Vec3 c = capsule->center();
        // Half the height up puts the capsule's lower end at the object's origin, from which the
        // eye, waist and foot points are measured.
        capsule->SetCenter(Vec3(c.x, height * 0.5f, c.z));
        t.SetLocalScale(scale);
    }
    return rigidbody && collider;
}

// Each subscribed actor gets this call for a change of player: the flag is worked out afresh, and
// both the newcomer and the one left behind are reset.
void Actor::OnPlayerAttached(Actor* actor, Actor* last) {
    player = actor == this;
    if (actor == this || last == this) {
        Reset();
    }
}

void Actor::UserUpdate(User& /*user*/) {}

void Actor::OnLateFrame() {
    if (animation) {
        animation->CrossFade(state.Name(), kCrossFade);
    }
    UpdateSound();
}

void Actor::UpdateSound() {}

void Actor::OnContactStay(const Contact& contact) {
    collisionState = CollisionState::Grounded;
    // Both searches start at the waist, so only a touch at waist height or above can block. With
    // `maxSlope` 80, a wall there (normal level, 90 degrees) gives Blocked, while the same wall
    // touched at the shin leaves Grounded.
    float top = WaistPosition().y;
    float bottom = top;
    for (const ContactPoint& point : contact.points) {
        // Rounding can push a unit normal's y just past 1, where acos gives NaN; the clamp
        // prevents that.
        const float angle = std::acos(std::clamp(point.normal.y, -1.0f, 1.0f)) * kRadToDeg;
        stuck = angle > maxSlope * 0.5f;
        if (point.point.y >= top) {
            maxCollisionPoint = point;
            top = point.point.y;
            if (angle > maxSlope) {
                collisionState = CollisionState::Blocked;
            }
        }
        if (point.point.y <= bottom) {
            minCollisionPoint = point;
            bottom = point.point.y;
        }
    }
}

void Actor::OnContactEnd(const Contact& /*contact*/) {
    // Ending one contact clears the state even if others remain; the next OnContactStay sets it
    // again.
    collisionState = CollisionState::None;
}

bool Actor::Colliding() const {
    return collisionState != CollisionState::None;
}

void Actor::Reset() {
    state.state = "Idle";
    speed = 0.0f;
    const float heading = transform().euler().y;
    // Keeps the heading and drops pitch and roll, so a toppled character stands upright facing the
    // same way.
    transform().SetEuler(Vec3(0.0f, heading, 0.0f));
    if (RigidBody* body = rigidbody.get()) {
        if (!body->IsKinematic()) {
            body->SetAngularVelocity(Vec3(0.0f));
            body->SetVelocity(Vec3(0.0f));
        }
        velocity = Vec3(0.0f);
        // Through kinematic and back: whatever the body was, it is left non-kinematic and at rest.
        body->SetKinematic(true);
        body->SetKinematic(false);
    }
    SetEnabled(true);
    ResetNameTagColor();
}

void Actor::SetEnabled(bool enabled) {
    for (const Ref<Drawer>& r : renderers) {
        if (r) {
            // The qualified name calls Component's own switch directly, bypassing any SetEnabled
            // of the drawer's class.
            r->Component::SetEnabled(enabled);
        }
    }
}

void Actor::SetTarget(Actor* newTarget) {
    SetTarget(newTarget, false);
}

void Actor::SetTarget(Actor* newTarget, bool watch) {
    target = newTarget;
    watchTarget = watch;
}

float Actor::Distance(const Actor& other) const {
    return glm::length(transform().position() - other.transform().position());
}

void Actor::ResetNameTagColor() {
    SetNameTagColor(m_nameTagStartColor);
}

TextLabel* Actor::GetNameTagMesh() const {
    return nameTagMesh.get();
}

void Actor::ShowNameTag(bool show) {
    showNameTag = show;
}

// The colour is remembered even without a label. A label lacking a material gets a new one;
// otherwise its present material is recoloured in place.
void Actor::SetNameTagColor(const Vec4& color) {
    nameTagColor = color;
    if (TextLabel* label = nameTagMesh.get()) {
        if (!label->material()) {
            label->SetMaterial(Material::Make(object().name() + " name tag", color));
        } else {
            label->material()->color = color;
        }
    }
}

void Actor::SetNameTag(const std::string& name) {
    nameTag = name;
    if (TextLabel* label = nameTagMesh.get()) {
        label->text = name;
    }
}

// Adds to each axis rather than multiplying: 0.5 turns (2, 1, 1) into (2.5, 1.5, 1.5), so uneven
// proportions shift. A negative value shrinks.
void Actor::AddUniformScale(float scale) {
    transform().SetLocalScale(transform().localScale() + Vec3(scale));
}

// Half the diagonal of a box that starts at the actor's position and so always contains it: a 2 by
// 2 by 1 box gives 1.5. Particles and text labels are left out, since they would swell the
// figure's size.
float Actor::RendererBoundingRadius() const {
    Vec3 min = transform().position();
    Vec3 max = min;
    for (const Ref<Drawer>& r : renderers) {
        if (!r) {
            continue;
        }
        const SceneObject& owner = r->object();
        if (owner.Get<ParticleEmitter>() || owner.Get<TextLabel>()) {
            continue;
        }
        const auto box = r->worldBounds();
        if (!box.empty) {
            Grow(min, max, box);
        }
    }
    return glm::length((max - min) * 0.5f);
}

// Same measure over the colliders of the whole tree; with none it is 0.
float Actor::BoundingRadius() const {
    Vec3 min = transform().position();
    Vec3 max = min;
    std::vector<Collider*> colliders;
    CollectAll(object(), colliders);
    for (const Collider* c : colliders) {
        Grow(min, max, c->bounds());
    }
    return glm::length((max - min) * 0.5f);
}

// Uses half the diagonal of the main capsule's bounds alone, not BoundingRadius(); without a
// collider the mass is that of size 0.
float Actor::Mass() const {
    if (!collider) {
        return User::CalculateMass(0.0f);
    }
    const auto box = collider->bounds();
    return User::CalculateMass(glm::length((box.max - box.min) * 0.5f));
}

// Compares the full speed, falling included. At exactly the scaled speed neither this nor
// TooSlow() holds.
bool Actor::TooFast() const {
    return Speed() > ScaledSpeed();
}

bool Actor::TooSlow() const {
    return Speed() < ScaledSpeed();
}

float Actor::Speed() const {
    return rigidbody ? glm::length(rigidbody->velocity()) : 0.0f;
}

float Actor::HorizontalSpeed() const {
    if (!rigidbody) {
        return 0.0f;
    }
    const Vec3 v = rigidbody->velocity();
    return glm::length(Vec3(v.x, 0.0f, v.z));
}

// `speed` counts body heights per second: 2 at a height of 1.8 gives 3.6 units per second.
float Actor::ScaledSpeed() const {
    return speed * Height();
}

Vec3 Actor::EyePosition() const {
    return transform().position() + Vec3(0.0f, Height() * eyeHeightScale, 0.0f);
}

Vec3 Actor::WaistPosition() const {
    return transform().position() + Vec3(0.0f, Height() * 0.5f, 0.0f);
}

Vec3 Actor::FootPosition() const {
    return transform().position() + Vec3(0.0f, Height() * 0.1f, 0.0f);
}

float Actor::Radius() const {
    return radius;
}

// The capsule's height is stored unscaled, so the local scale is applied here and a later
// AddUniformScale() shows at once.
float Actor::Height() const {
    return collider ? collider->height() * transform().localScale().y : 0.0f;
}
