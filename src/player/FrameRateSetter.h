#pragma once

#include "platform/Component.h"

// Asks for 60 frames per second when created: the per-frame camera steps (CameraScript's rise,
// TPSCamera's turn) are tuned for that rate.
class FrameRateSetter : public Component {
public:
    static constexpr int kFrameRate = 60;

    void OnCreate() override;
};
