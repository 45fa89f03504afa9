#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// A look-at camera that keeps its distance: after every frame's updates it turns to `Target`, closes in
// by 3 units per second when `MaxDistance` away or more, rises towards height 10 by 0.03 per frame (not
// per second: the climb follows the frame rate) when low and close, and is kept between the two camera
// heights, the minimum applied last. Its orientation is the look-at of the frame, taken before it moves.
class CameraScript : public Component {
public:
    Ref<SceneObject> Target; // a transform
    float Distance = 0.0f;   // recomputed every frame
    float CameraMinimumHeight = 0.0f;
    float CameraMaximumHeight = 0.0f;
    float MaxDistance = 0.0f;
    float MinDistance = 0.0f;

    // How far one frame's rise goes, and how high it aims.
    static constexpr float kRiseStep = 0.03f;
    static constexpr float kRiseHeight = 10.0f;
    static constexpr float kApproachSpeed = 3.0f;

    void OnLateFrame() override;

private:
    void Rise();
};
