#include "player/User.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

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
    const Vec3 before = transform.eulerAngles();
    transform.LookAt(point);
    const Vec3 after = transform.eulerAngles();
    transform.SetEulerAngles(Vec3(before.x, after.y, before.z));
}

float User::CalculateMass(float radius) {
    return std::min(radius * MASS_SCALE, 10.0f);
}

std::vector<Vec3>& User::positions() {
    static std::vector<Vec3> marked;
    return marked;
}

void User::ClearPrintPositions() {
    positions().clear();
}
