#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// Follows the player on foot (or any object the scene data names). After every frame's updates it eases its
// heading and height towards the target's, stands `distance` behind the target along its eased heading and
// looks at the target. With no target it does nothing. Switching its object off stops it; on again, it
// resumes from where it is.
class SmoothFollowCamera : public Component {
public:
    Ref<SceneObject> target; // a transform
    float distance = 10.0f;
    float height = 5.0f;
    float rotationDamping = 0.0f; // per second
    float heightDamping = 0.0f;   // per second

    void OnLateFrame() override;
};
