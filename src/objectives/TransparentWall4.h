#pragma once

#include "platform/Component.h"

// Opens room 3's wall (see-through, collider off) when the player enters; TransparentOn closes it again.
class TransparentWall4 : public Component {
public:
    void OnBodyEnter(Collider& other) override;
};
