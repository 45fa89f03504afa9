#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "player/WallClearance.h"

// Follows the player on foot (or any object the scene data names). After every frame's updates it eases its
// heading and height towards the target's, stands `distance` behind the target along its eased heading and
// looks at the target; where a wall stands between, it comes in front of it, and where that would bring
// it nearer the figure than WallClearance::kMinDistance it rises over the wall instead. With no target it
// does nothing. Switching its object off stops it; on again, it resumes from where it is.
class SmoothFollowCamera : public Component {
public:
    Ref<SceneObject> target; // a transform
    float distance = 10.0f;
    float height = 5.0f;
    float rotationDamping = 0.0f; // per second
    float heightDamping = 0.0f;   // per second
    // The point above the target that the camera keeps a clear line to: where it stands behind a wall,
    // it comes in front of the wall on that line (WallClearance).
    float sightHeight = 1.0f;
    // The point above the target it looks at. At the feet (0), a camera riding above the figure shows the
    // far ground, and whatever stands on it, up at the top of the picture under the display's top band;
    // higher, the figure and the way ahead sit in the middle.
    float lookHeight = 0.0f;

    void OnLateFrame() override;

private:
    WallClearance m_clearance;
};
