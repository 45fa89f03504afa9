#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

Camera* Camera::main() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        return nullptr;
    }
    for (Camera* camera : runtime->FindComponents<Camera>()) {
        if (camera->enabled() && camera->object().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

Camera* Camera::Drawing() {
    if (Camera* tagged = main()) {
        return tagged;
    }
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        return nullptr;
    }
    for (Camera* camera : runtime->FindComponents<Camera>()) {
        if (camera->enabled()) {
            return camera;
        }
    }
    return nullptr;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float safeAspect = std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
    const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
    const float nearPlane = std::isfinite(nearClipPlane) && nearClipPlane > 0.0f ? nearClipPlane : 0.01f;
    const float farPlane =
        std::isfinite(farClipPlane) && farClipPlane > nearPlane * 1.001f ? farClipPlane : nearPlane * 1000.0f;
    return glm::perspectiveLH_NO(fov * math::kDegToRad, safeAspect, nearPlane, farPlane);
}
