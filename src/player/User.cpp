/*
 * Turns pointer input and a followed actor into an orbiting camera pose. OnFrame samples the
 * pointer and hands this object to the actor; OnLateFrame then applies viewDelta to the angles and
 * the zoom, sweeps for geometry behind the actor and places the camera. Three distances form a
 * chain: zoomDistance is what is asked for, moveDistance what geometry allows, and viewDistance
 * the eased value in use.
 */
#include "player/User.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/Actor.h"

Ref<User> User::Instance;

Actor* User::Player() const {
    return player.get();
}

void User::SetPlayer(Actor* value) {
    if (value == player.get()) {
        return;
    }
    Actor* last = player.get();
    // A callback may subscribe another actor; walk by index over the list as it was.
    const std::size_t count = onPlayerAttached.size();
    // The second bound ends the walk early if a callback shortens the list.
    for (std::size_t i = 0; i < count && i < onPlayerAttached.size(); ++i) {
        onPlayerAttached[i](value, last);
    }
    // Assigned after the callbacks, so Player() still returns the old actor while they run.
    player = value;
    if (value) {
        const float d = 2.0f * value->RendererBoundingRadius();
        // Setting all three alike starts the new view without an ease: a radius of 1.2 gives 2.4
        // for each. With a null player the old distances and angles stay.
        zoomDistance = viewDistance = moveDistance = d;
        Reset();
    }
}

void User::Reset() {
    viewAngle = Vec3(20.0f, 0.0f, 0.0f);
    velocity = Vec3(0.0f);
    angularVelocity = Vec3(0.0f);
    transform().SetEuler(viewAngle);
}

void User::OnCreate() {
    Instance = this;
}

void User::OnStart() {}

bool User::MapButton(Button button) const {
    switch (button) {
    case Button::None:
        return true;
    case Button::Disabled:
        return false;
    case Button::Left:
    case Button::Right:
    case Button::Middle:
        return Input::PointerHeld(static_cast<int>(button));
    }
    return false;
}

void User::OnFrame() {
    Actor* actor = player.get();
    if (!actor) {
        return;
    }
    // Scales the axes by frame time; at a step of 0.02 s the factor is exactly 1.
    const float k = 50.0f * Time::FrameStep();
    mouse = Vec3(k * Input::Axis("Mouse X"), k * Input::Axis("Mouse Y"),
                 2.0f * k * Input::Axis("Mouse ScrollWheel"));
    const float c = turnType == TurnType::Key ? 0.25f : 1.0f;
    // With key turning and the default damping, 0.7 × 0.25 = 0.175 of the turn is left after each
    // frame. It comes before UserUpdate, so whatever the actor adds there is not damped until the
    // next frame.
    angularVelocity *= damping * c;
    actor->UserUpdate(*this);
}

void User::OnLateFrame() {
    Actor* actor = player.get();
    if (!actor) {
        return;
    }
    Transform& camera = transform();
    // Damped before use: a viewDelta.x of 10 turns the view by 7 this frame and, if nobody writes
    // it again, by 4.9 the next.
    viewDelta *= damping;
    viewAngle.x = std::clamp(viewAngle.x - viewDelta.x, lookRange.min, lookRange.max);
    viewAngle.y += viewDelta.y;
    // The view angles are added to the actor's own, so the camera swings along when the actor
    // turns. This must precede the sweep and the placement, which both use the camera's forward.
    camera.SetEuler(actor->transform().euler() + viewAngle);
    eyePosition = actor->EyePosition();
    zoomDistance = std::clamp(zoomDistance - viewDelta.z, zoomRange.min, zoomRange.max);
    moveDistance = zoomDistance;
    float t = Time::FrameStep() * zoomLerpSpeed;

    const SceneObject& self = actor->object();
    hitCamera.reset();
    float nearest = std::numeric_limits<float>::infinity();
    for (const RayHit& hit : Physics::SphereSweepHits(actor->WaistPosition(), 0.5f * actor->Radius(),
                                                      -camera.forward(), zoomDistance)) {
        // Keeps the nearest hit whatever order the sweep returns them in; the negated test also
        // rejects a NaN distance.
        if (!(hit.distance < nearest) || !hit.collider) {
            continue;
        }
        const SceneObject* owner = &hit.collider->object();
        // The sweep starts inside the actor, so its own colliders and those of its direct children
        // must not count as obstacles.
        if (owner == &self || (self.childNumber() > 0 && owner->parent() == &self)) {
            continue;
        }
        nearest = hit.distance;
        hitCamera = hit;
    }
    if (hitCamera) {
        // Measured from the eye, although the sweep starts at the waist, because the camera is
        // placed from the eye. The minimum keeps an obstacle from pushing the camera beyond the
        // zoom.
        moveDistance = std::min(zoomDistance, glm::length(hitCamera->point - eyePosition));
        // Turning speeds up the ease while blocked: a delta of 1 or more brings the share to 1,
        // and the camera jumps straight to the allowed distance.
        t += std::max(std::abs(viewDelta.x), std::abs(viewDelta.y));
    }
    // Clamping the share prevents overshoot on long frames. With a rate of 10 and a 0.016 s step,
    // going from 6 to 2.5 covers 16% of the gap and gives 5.44.
    viewDistance += (moveDistance - viewDistance) * std::clamp(t, 0.0f, 1.0f);
    camera.SetPosition(eyePosition - camera.forward() * viewDistance);
    actor->SetEnabled(std::abs(viewDistance - zoomRange.min) > kHideMargin);
}

Vec3 User::Direction() const {
    const Actor* actor = player.get();
    if (!actor) {
        return transform().forward();
    }
    const Vec3 e = actor->transform().euler();
    // Leaves out viewAngle.y, so the result keeps the actor's heading however far the camera has
    // orbited.
    return math::FromEuler(Vec3(e.x + viewAngle.x, e.y, e.z + viewAngle.z)) * math::Forward();
}

bool User::Attached(const Actor* candidate) const {
    // A null candidate matches when there is no player.
    return candidate == player.get();
}

std::string User::Status() const {
    return "Velocity: " + math::ToText(velocity) + "\nAngular: " + math::ToText(angularVelocity) +
           "\nMouse: " + math::ToText(mouse);
}

Vec3 User::SetVectorX(Vec3 v, float x) {
    v.x = x;
    return v;
}
Vec3 User::SetVectorY(Vec3 v, float y) {
    v.y = y;
    return v;
}
Vec3 User::SetVectorZ(Vec3 v, float z) {
    v.z = z;
    return v;
}
Vec3 User::SetVectorXZ(Vec3 v, float x, float z) {
    v.x = x;
    v.z = z;
    return v;
}
Vec3 User::AddVectorX(Vec3 v, float x) {
    v.x += x;
    return v;
}
Vec3 User::AddVectorY(Vec3 v, float y) {
    v.y += y;
    return v;
}
Vec3 User::AddVectorZ(Vec3 v, float z) {
    v.z += z;
    return v;
}
Vec3 User::VectorXZ(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}
float User::Distance2D(const Vec3& v1, const Vec3& v2) {
    const float dx = v1.x - v2.x;
    const float dz = v1.z - v2.z;
    return std::sqrt(dx * dx + dz * dz);
}
Vec3 User::MakeUniformScale(float scale) {
    return {scale, scale, scale};
}

void User::LookAt2D(Transform& transform, const Vec3& point) {
    const Vec3 before = transform.euler();
    transform.LookAt(point);
    const Vec3 after = transform.euler();
    transform.SetEuler(Vec3(before.x, after.y, before.z));
}

float User::CalculateMass(float radius) {
    // The cap takes hold from a radius of 200, where 200 × 0.05 = 10.
    return std::min(radius * MASS_SCALE, 10.0f);
}

std::vector<Vec3>& User::positions() {
    // One list shared by the whole class, created on the first call, so it is ready even during
    // static initialisation.
    static std::vector<Vec3> marked;
    return marked;
}

void User::ClearPrintPositions() {
    positions().clear();
}
