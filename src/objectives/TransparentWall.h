#pragma once

#include "platform/Component.h"

// A house wall that turns see-through while the player walks through its volume: entry gives it the
// see-through material and disables its own box collider; any body leaving gives it the level's default
// wall material (not the look it had before).
class TransparentWall : public Component {
public:
    void OnBodyEnter(Collider& other) override;
    void OnBodyLeave(Collider& other) override;
};
