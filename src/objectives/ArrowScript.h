#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// Keeps a guide arrow turned to its target every frame: straight at it, or with `smooth` eased (by frame
// time x damping) toward the rotation that looks along target-to-arrow, so a smooth arrow ends pointing
// away from the target.
class ArrowScript : public Component {
public:
    Ref<SceneObject> Target; // a transform
    bool smooth = true;
    float damping = 6.0f;

    void OnFrame() override;
};
