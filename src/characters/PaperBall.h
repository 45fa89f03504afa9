#pragma once

#include "platform/Component.h"

// A thrown object: at start its rigid body flies off at kSpeed along the object's forward direction, so
// a copy made at a shoot point flies where the shoot point faces. Gravity and contacts do the rest.
class PaperBall : public Component {
public:
    static constexpr float kSpeed = 15.0f;

    void OnStart() override;
};
