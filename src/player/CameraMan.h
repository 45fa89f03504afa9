#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/physics/RayHit.h"

// A behind-and-above camera: after every frame's updates it eases towards the point `m_distanceAway`
// behind and `m_distanceUp` − `m_heightOffset` above its target, in the target's own axes, by the
// fraction `m_smooth` × dt (clamped to 1, so a large step lands exactly), then looks at the target.
class CameraMan : public Component {
public:
    float m_distanceAway = 1.0f;
    float m_distanceUp = 1.5f;
    float m_heightOffset = 0.0f;
    float m_smooth = 4.0f; // per second
    Ref<SceneObject> m_characterPos;
    Ref<SceneObject> m_target; // a transform
    Vec3 m_camPosWanted{0.0f};

    void OnStart() override;
    void OnLateFrame() override;

private:
    // Wall and ceiling probes of the camera; cleared at scene start, not used by the follow itself.
    std::optional<RayHit> m_hitWall;
    std::optional<RayHit> m_hitUp;
};
