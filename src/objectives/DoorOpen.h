#pragma once

#include "platform/Component.h"

class Animation;

// A door's volume: the player entering plays "NewDoorOpen", leaving plays "NewDoorClose", on the
// animation of the door (this object or the nearest parent that has one).
class DoorOpen : public Component {
public:
    void OnBodyEnter(Collider& other) override;
    void OnBodyLeave(Collider& other) override;

private:
    void PlayDoor(const char* clip);
};
