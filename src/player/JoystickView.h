#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// Shows where the on-screen joystick on the same object is: its `base` where the joystick's centre lies
// (where the finger went down, for a floating one) and its `knob` moved from there by the joystick's
// value, as far as the handle range, so it follows the finger. Both are UI objects under the joystick's
// object, placed from the bottom-left corner of their canvas; they are shown exactly while the joystick
// is (a fixed one while active, a floating one while held). Main thread only.
class JoystickView : public Component {
public:
    Ref<SceneObject> base;
    Ref<SceneObject> knob;

    void OnLateFrame() override;
};
