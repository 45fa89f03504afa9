/*
 * Stores a pose relative to the parent and works out world values by recursing up the parent
 * chain. World setters convert their argument into the parent's space and then go through the
 * local setters, so validation, normalisation and the version count sit in one place. Nothing
 * derived is cached: moving a parent moves its children without touching their version, and each
 * world read costs a walk to the root.
 */
#include "platform/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace {

// Returns true in every case so that setters can chain it after a failed check with &&, logging
// and refusing in one condition.
bool Refuse(const char* what, const SceneObject& object) {
    Log::Error(std::string("ignored a non-finite ") + what + " for \"" + object.name() + "\"");
    return true;
}

} // namespace

Transform* Transform::parent() const {
    SceneObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(const Vec3& position) {
    if (!math::IsFinite(position) && Refuse("position", *m_owner)) {
        return;
    }
    m_localPosition = position;
    ++m_version;
}

void Transform::SetLocalRotation(const Quat& rotation) {
    // A near-zero quaternion is finite but has no direction to normalise, so it is refused too.
    if ((!math::IsFinite(rotation) || glm::length(rotation) < 1e-6f) && Refuse("rotation", *m_owner)) {
        return;
    }
    m_localRotation = glm::normalize(rotation);
    ++m_version;
}

void Transform::SetLocalScale(const Vec3& scale) {
    if (!math::IsFinite(scale) && Refuse("scale", *m_owner)) {
        return;
    }
    m_localScale = scale;
    ++m_version;
}

Mat4 Transform::localToWorld() const {
    // Read right to left: scale, then rotate, then translate. With scale 2, no rotation and
    // position (5, 0, 0), local point (1, 0, 0) lands at (7, 0, 0).
    Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                 glm::scale(Mat4(1.0f), m_localScale);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

// Only the parent's matrix is needed, as an object's own rotation and scale do not move its
// origin.
Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->ToWorldPoint(m_localPosition) : m_localPosition;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * m_localRotation) : m_localRotation;
}

Vec3 Transform::worldScale() const {
    const Transform* p = parent();
    return p ? p->worldScale() * m_localScale : m_localScale;
}

void Transform::SetPosition(const Vec3& position) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->ToLocalPoint(position) : position);
}

void Transform::SetRotation(const Quat& rotation) {
    const Transform* p = parent();
    // Undoes the product in rotation(): under a parent with heading 90, a world heading of 120 is
    // stored as 30.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * rotation : rotation);
}

// Counts as two changes: version() rises by two when both parts are accepted.
void Transform::SetPose(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::Rotate(const Vec3& degrees, Space space) {
    const Quat turn = math::FromEuler(degrees);
    if (space == Space::Local) {
        // Multiplying on the right turns about the object's own axes; the World case multiplies on
        // the left, about the world's axes.
        SetLocalRotation(m_localRotation * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 direction = target - position();
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    SetRotation(math::FacingRotation(direction, worldUp));
}

Vec3 Transform::ToWorldPoint(const Vec3& local) const {
    // The fourth component of 1 makes the translation apply; ToWorldDirection uses the rotation
    // alone.
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::ToLocalPoint(const Vec3& world) const {
    const Mat4 inverse = glm::inverse(localToWorld());
    const Vec3 result = Vec3(inverse * Vec4(world, 1.0f));
    // A zero scale makes the matrix singular; answer the origin rather than NaN.
    return math::IsFinite(result) ? result : Vec3(0.0f);
}
