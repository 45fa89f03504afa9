/*
 * Picks the camera that draws and builds its view and projection matrices. Both pickers walk the
 * same per-thread list, which needs a current runtime; Drawing tries the tagged choice first and
 * falls back to the first enabled camera. The matrices are computed afresh on each call from the
 * transform and the public fields, so nothing has to be refreshed after a change.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/ComponentRegistry.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace {

// Asked every drawn frame and by what points at the screen; one list per thread, as runtimes are.
const std::vector<Camera*>* Cameras() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        return nullptr;
    }
    thread_local ComponentRegistry<Camera> cameras;
    return &cameras.Of(*runtime);
}

} // namespace

Camera* Camera::Current() {
    const std::vector<Camera*>* cameras = Cameras();
    if (!cameras) {
        return nullptr;
    }
    for (Camera* camera : *cameras) {
        if (camera->enabled() && camera->object().HasTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

Camera* Camera::Drawing() {
    if (Camera* tagged = Current()) {
        return tagged;
    }
    const std::vector<Camera*>* cameras = Cameras();
    if (!cameras) {
        return nullptr;
    }
    for (Camera* camera : *cameras) {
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
    // Finiteness is tested first because a NaN fails both of clamp's comparisons and would come
    // through unchanged.
    const float fov = std::isfinite(verticalFov) ? std::clamp(verticalFov, 1.0f, 179.0f) : 60.0f;
    const float nearZ = std::isfinite(nearPlane) && nearPlane > 0.0f ? nearPlane : 0.01f;
    // Far must exceed near by a small factor, since the projection divides by their difference.
    // Near 0.3 with far 0.2 gives a far plane of 300.
    const float farZ = std::isfinite(farPlane) && farPlane > nearZ * 1.001f ? farPlane : nearZ * 1000.0f;
    return glm::perspectiveLH_NO(fov * math::kDegToRad, safeAspect, nearZ, farZ);
}
