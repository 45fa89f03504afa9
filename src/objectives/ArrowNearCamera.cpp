/*
 * Measures the camera's distance late in each frame and switches the child drawers to match.
 */
#include "objectives/ArrowNearCamera.h"

#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"

void ArrowNearCamera::OnLateFrame() {
    const Camera* camera = Camera::Drawing();
    // With no drawing camera the arrow counts as shown, as it does at exactly `nearest` metres.
    const bool shown =
        camera == nullptr || glm::distance(camera->transform().position(), transform().position()) >= nearest;
    for (SceneObject* piece : object().children()) {
        if (MeshDrawer* drawer = piece->Get<MeshDrawer>(); drawer && drawer->enabled() != shown) {
            drawer->SetEnabled(shown);
        }
    }
}
