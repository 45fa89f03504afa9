/*
 * Stateless steps for follow cameras: each call works from the transforms and step length passed
 * in, so the easing's only memory is the camera's own pose.
 */
#include "player/CameraMath.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace player {

float ShortestTurn(float current, float wanted) {
    float d = wanted - current;
    // Wraps into one turn: from 350 to 10, −340 becomes 20; from 10 to 350, 340 stays and becomes
    // −20 below.
    d -= 360.0f * std::floor(d / 360.0f);
    d = std::clamp(d, 0.0f, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

Vec3 StepToward(const Vec3& current, const Vec3& target, float maxStep) {
    const Vec3 d = target - current;
    const float length = glm::length(d);
    // The zero test also guards the division below when `maxStep` is negative.
    if (length <= maxStep || length == 0.0f) {
        return target;
    }
    return current + d / length * maxStep;
}

void SmoothFollowStep(Transform& camera, const Transform& target, float distance, float height,
                      float rotationDamping, float heightDamping, float frameStep, float lookHeight) {
    const Vec3 targetPosition = target.position();
    const float wantedAngle = target.euler().y;
    const float wantedHeight = targetPosition.y + height;

    float angle = camera.euler().y;
    float h = camera.position().y;

    angle += ShortestTurn(angle, wantedAngle) * std::clamp(rotationDamping * frameStep, 0.0f, 1.0f);
    h += (wantedHeight - h) * std::clamp(heightDamping * frameStep, 0.0f, 1.0f);

    // Only the eased heading is used, so a pitching target does not shift the camera; the height
    // is then set separately.
    Vec3 position = targetPosition - distance * (math::FromEuler(Vec3(0.0f, angle, 0.0f)) * math::Forward());
    position.y = h;
    camera.SetPosition(position);
    camera.LookAt(targetPosition + Vec3(0.0f, lookHeight, 0.0f));
}

} // namespace player
