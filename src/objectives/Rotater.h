#pragma once

#include "platform/Component.h"

// Turns its object about its own up axis at `MoveSpeed` degrees per second of scaled time.
class Rotater : public Component {
public:
    float MoveSpeed = 20.0f;

    void OnFrame() override;
};
