#pragma once

#include "flow/ArrowGoal.h"

// Keeps a guide arrow turned to its target every frame: straight at it, or with `smooth` eased (by frame
// time x damping) toward the rotation that looks along target-to-arrow, so a smooth arrow ends pointing
// away from the target.
class ArrowScript : public ArrowGoal {
public:
    bool smooth = true;
    float damping = 6.0f;

    void OnFrame() override;
};
