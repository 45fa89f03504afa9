#include "platform/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace math {

Quat FromEuler(const Vec3& degrees) {
    // Heading about +Y, pitch about +X, roll about +Z. In a left-handed frame a positive rotation about
    // +Y carries +Z to +X, which is the "turn right" the game expects.
    const Quat heading = glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0));
    const Quat pitch = glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0));
    const Quat roll = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
    return glm::normalize(heading * pitch * roll);
}

float WrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) {
        return 0.0f;
    }
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative number can round back up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

Vec3 ToEuler(const Quat& rotation) {
    // Decompose R = Ry(h) * Rx(p) * Rz(r). With GLM's column vectors, the rotated forward (third column)
    // is (sin h cos p, -sin p, cos h cos p) and the rotated right's y and up's y give the roll.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Pitch from both its sine and cosine: asin alone loses most of its precision near +-90.
    const float cosPitch = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    const float pitch = std::atan2(-m[2][1], cosPitch);
    float heading = 0.0f;
    float roll = 0.0f;
    if (cosPitch > 1e-6f) {
        heading = std::atan2(m[2][0], m[2][2]);
        // Near +-90 the heading is ill-conditioned; taking the roll from what heading and pitch leave of
        // the rotation keeps the three angles one consistent rotation (residual = Rz(roll)).
        const glm::mat3 headingPitch =
            glm::mat3_cast(glm::angleAxis(heading, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0)));
        const Vec3 residualRight = glm::transpose(headingPitch) * m[0];
        roll = std::atan2(residualRight.y, residualRight.x);
    } else {
        // Looking straight up or down: heading and roll turn about the same axis; keep it all in heading.
        heading = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(heading * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

Quat FacingRotation(const Vec3& forward, const Vec3& up) {
    if (!IsFinite(forward)) {
        return Quat(1, 0, 0, 0);
    }
    // Scaled by the largest component first, so a huge but finite direction does not overflow its length.
    const float largest = std::max({std::abs(forward.x), std::abs(forward.y), std::abs(forward.z)});
    const Vec3 direction = largest > 0.0f ? forward / largest : Vec3(0.0f);
    if (!(largest * glm::length(direction) > 1e-6f)) {
        return Quat(1, 0, 0, 0);
    }
    const Vec3 f = glm::normalize(direction);
    // An up that is not a direction (NaN, infinite, zero) means the world's up.
    const float upLargest = std::max({std::abs(up.x), std::abs(up.y), std::abs(up.z)});
    const Vec3 usableUp = IsFinite(up) && upLargest > 0.0f ? up / upLargest : Up();
    Vec3 r = glm::cross(usableUp, f);
    if (glm::length(r) < 1e-6f) {
        // Forward is parallel to up: any right perpendicular to forward will do.
        r = glm::cross(std::abs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis;
    basis[0] = r;
    basis[1] = u;
    basis[2] = f;
    return glm::normalize(glm::quat_cast(basis));
}

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string ToText(const Vec3& v) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

} // namespace math
