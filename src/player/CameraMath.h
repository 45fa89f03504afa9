#pragma once

#include "platform/Math.h"

class Transform;

namespace player {

// The after-frame step shared by the smooth-follow cameras: ease the camera's heading (the short way
// round) and height towards the target's, put it `distance` behind the target along the eased heading,
// and look at the target, or at the point `lookHeight` metres above it. Dampings are rates per second;
// rate × dt is clamped to [0, 1], so a rate of 0 keeps the camera's own heading and height and 1/dt or
// more snaps.
void SmoothFollowStep(Transform& camera, const Transform& target, float distance, float height,
                      float rotationDamping, float heightDamping, float frameStep, float lookHeight = 0.0f);

// (wanted − current) wrapped into (−180, 180]: the shorter turn from `current` to `wanted`, in degrees.
float ShortestTurn(float current, float wanted);

// `current` moved straight towards `target` by at most `maxStep`, landing exactly on it when nearer.
Vec3 StepToward(const Vec3& current, const Vec3& target, float maxStep);

} // namespace player
