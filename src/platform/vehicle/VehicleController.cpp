#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/physics/RigidBody.h"

namespace {
float Clamped(float value) {
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}
} // namespace

void VehicleController::SetDriveInput(float throttle, float steer) {
    m_throttle = Clamped(throttle);
    m_steer = Clamped(steer);
}

float VehicleController::ForwardSpeed() const {
    const RigidBody* body = object().Get<RigidBody>();
    return body ? glm::dot(body->velocity(), transform().forward()) : 0.0f;
}
