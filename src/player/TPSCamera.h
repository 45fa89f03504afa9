#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/physics/RayHit.h"

class Camera;

// A third-person pivot. Every frame (update phase) the pivot `CameraCenter` stands `yOffset` above the
// character and turns by the pointer axes ("Mouse X" × sensitivity for the heading, "Mouse Y" ×
// sensitivity × 0.5 for the pitch, neither limited nor scaled by the time step, so the turn follows the
// frame rate); the camera goes back to its rest position `CamDist` under its parent, then is pulled in to
// the first thing a line from the pivot to just behind the camera hits. The cursor is hidden at start.
class TPSCamera : public Component {
public:
    Ref<SceneObject> Character;
    Ref<SceneObject> CameraCenter;
    float yOffset = 0.0f;
    float sensitivity = 0.0f;
    Ref<Camera> cam;
    std::optional<RayHit> camHit;
    Vec3 CamDist{0.0f};

    static constexpr float kProbeBack = 0.1f;

    void OnStart() override;
    void OnFrame() override;
};
