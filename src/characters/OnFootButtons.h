#pragma once

#include "platform/Component.h"

// Shows its object's children (the punch, kick and throw buttons) only while the player is on foot and
// playing: while the walking controller's body is active and the walking joystick is up. In the car the
// body is put away, and so are the buttons; out of the car they come back; under the story panel (before
// the walking controls come up) they are not shown. Checked after every frame's updates, so the buttons
// change in the frame the player gets in or out. Main thread only.
class OnFootButtons : public Component {
public:
    void OnLateFrame() override;
};
