#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "player/WallClearance.h"

// Follows the player's car: the same follow as SmoothFollowCamera, kept a class of its own so scene data can
// tell the two cameras apart. After every frame's updates it eases its heading and height towards the
// target's, stands `distance` behind the target along its eased heading (in front of any wall between, rising
// over it rather than coming nearer than WallClearance::kMinDistance) and looks at the target. With
// no target it does nothing. Switching its object off stops it; on again, it resumes from where it is.
class CarFollowCamera : public Component {
public:
    Ref<SceneObject> target; // a transform
    float distance = 10.0f;
    float height = 5.0f;
    float rotationDamping = 0.0f; // per second
    float heightDamping = 0.0f;   // per second
    // The point above the target that the camera keeps a clear line to: where it stands behind a wall,
    // it comes in front of the wall on that line (WallClearance).
    float sightHeight = 1.0f;

    void OnLateFrame() override;

private:
    WallClearance m_clearance;
};
