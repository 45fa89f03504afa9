#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

class Transform;

// The orbit view controller (see below), and a set of class-wide vector helpers used across the player's
// code. The helpers are pure functions on 3-vectors except LookAt2D and ClearPrintPositions.
class User {
public:
    static constexpr float MASS_SCALE = 0.05f;

    static Vec3 SetVectorX(Vec3 v, float x);
    static Vec3 SetVectorY(Vec3 v, float y);
    static Vec3 SetVectorZ(Vec3 v, float z);
    static Vec3 SetVectorXZ(Vec3 v, float x, float z);
    static Vec3 AddVectorX(Vec3 v, float x);
    static Vec3 AddVectorY(Vec3 v, float y);
    static Vec3 AddVectorZ(Vec3 v, float z);
    static Vec3 VectorXZ(const Vec3& v);
    // Distance seen from above: the vertical parts are left out.
    static float Distance2D(const Vec3& v1, const Vec3& v2);
    static Vec3 MakeUniformScale(float scale);
    // Turns `transform` to look at `point` and then restores its pitch and roll: only the heading changes.
    static void LookAt2D(Transform& transform, const Vec3& point);
    // min(radius × MASS_SCALE, 10).
    static float CalculateMass(float radius);
    static void ClearPrintPositions();
    static std::vector<Vec3>& positions();
};
