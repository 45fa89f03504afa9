#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// Shows the swipe pad's hint (the children of its object) exactly while the player walks: while the
// walking joystick's object is active. The pad's group stays on in the car, where the hint would sit among
// the pedals and mean nothing. Main thread only.
class SwipeAreaView : public Component {
public:
    Ref<SceneObject> joystick;

    void OnLateFrame() override;
};
