#pragma once

#include "platform/Component.h"

// Closes room 3's wall when the player walks out of its volume (the wall's own look and collider back),
// then removes itself.
class TransparentOn : public Component {
public:
    void OnBodyLeave(Collider& other) override;
};
