#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Joystick;

// The one-time hint of the walking controls ("drag to move"): its object shows until the player first
// moves with `joystick` (held, or any value), then hides for good and stores kShownKey = 1, so the scene
// data builds it only while that key is 0. Main thread only.
class MoveHint : public Component {
public:
    static constexpr const char* kShownKey = "MoveHintShown";

    Ref<Joystick> joystick;

    void OnLateFrame() override;
};
