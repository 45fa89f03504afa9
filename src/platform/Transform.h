#pragma once

#include <cstdint>

#include "platform/Math.h"

class SceneObject;

// Position, rotation and scale of one scene object, relative to its parent. World values are derived
// from the parent chain on every read, so they are always current. Setters refuse non-finite values
// (they keep the old value and log), so no NaN ever reaches a transform. Angles are in degrees with the
// game's convention: roll (Z), then pitch (X), then heading (Y); a positive heading turns right; every
// Euler getter returns angles in [0, 360).
class Transform {
public:
    enum class Space { Local, World };

    explicit Transform(SceneObject& owner) : m_owner(&owner) {}

    SceneObject& object() const { return *m_owner; }
    Transform* parent() const;

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    Vec3 localEuler() const { return math::ToEuler(m_localRotation); }
    void SetLocalPosition(const Vec3& position);
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale);
    void SetLocalEuler(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler() const { return math::ToEuler(rotation()); }
    // The product of the scales down the chain; exact only without rotated, non-uniform parents.
    Vec3 worldScale() const;
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetEuler(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
    void SetPose(const Vec3& position, const Quat& rotation);

    Vec3 forward() const { return rotation() * math::Forward(); }
    Vec3 up() const { return rotation() * math::Up(); }
    Vec3 right() const { return rotation() * math::Right(); }

    // Turns by Euler angles about this object's own axes (Local) or the world's (World).
    void Rotate(const Vec3& degrees, Space space = Space::Local);
    // Turns about this object's own up axis: the heading change of a character or a car.
    void RotateAboutUp(float degrees) { Rotate(Vec3(0.0f, degrees, 0.0f), Space::Local); }
    // Points forward at the target; does nothing if the target is where this object stands.
    void LookAt(const Vec3& target, const Vec3& worldUp = math::Up());

    Vec3 ToWorldPoint(const Vec3& local) const;
    Vec3 ToLocalPoint(const Vec3& world) const;
    Vec3 ToWorldDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 ToLocalDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    // The object-to-world matrix (translation, rotation, scale down the chain).
    Mat4 localToWorld() const;

    // Bumped on every change of this transform's own local values. Backends that mirror poses (physics)
    // compare it, together with their parents', to notice a move made by game code.
    std::uint64_t version() const { return m_version; }

private:
    SceneObject* m_owner;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    std::uint64_t m_version = 0;
};
