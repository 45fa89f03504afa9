#pragma once

// The math types of the whole game: GLM in a left-handed frame (+X right, +Y up, +Z forward), metres,
// angles in degrees at the API and radians inside GLM.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline Vec3 Forward() {
    return {0.0f, 0.0f, 1.0f};
}
inline Vec3 Up() {
    return {0.0f, 1.0f, 0.0f};
}
inline Vec3 Right() {
    return {1.0f, 0.0f, 0.0f};
}

// Rotation from Euler angles in degrees, applied roll (Z), then pitch (X), then heading (Y). A positive
// heading turns +Z towards +X: clockwise seen from above.
Quat FromEuler(const Vec3& degrees);
// The inverse of FromEuler, each angle in [0, 360).
Vec3 ToEuler(const Quat& rotation);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);
// A rotation whose forward is `forward` and whose up is as close to `up` as it can be.
Quat FacingRotation(const Vec3& forward, const Vec3& up = Up());
// Component-wise finite check: nothing that is NaN or infinite may reach a transform.
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);
// "(x, y, z)" with two decimals: how log lines and debug texts show a position or a velocity.
std::string ToText(const Vec3& v);

} // namespace math
