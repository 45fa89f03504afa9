#pragma once

#include "platform/Component.h"

// Turns its object about its own up axis at `speed` degrees per second of scaled time.
class moveObstacle : public Component {
public:
    float speed = 5.0f;

    void OnFrame() override;
};
