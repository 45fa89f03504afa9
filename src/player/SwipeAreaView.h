#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// Shows the swipe pad's hint (the children of its object) exactly while the player walks with nothing
// to read: while the walking joystick's object is active and the message panel is not. The pad's group
// stays on in the car, where the hint would sit among the pedals and mean nothing, and under a message,
// which takes the bottom of the screen. Main thread only.
class SwipeAreaView : public Component {
public:
    Ref<SceneObject> joystick;
    Ref<SceneObject> messages;

    void OnLateFrame() override;
};
