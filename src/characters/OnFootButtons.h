#pragma once

#include "platform/Component.h"

// Shows its object's children (the punch and kick buttons) only while the player is on foot: while the
// walking controller's body is active. In the car the body is put away, and so are the buttons; out of
// the car they come back. Checked after every frame's updates, so the buttons change in the frame the
// player gets in or out. Main thread only.
class OnFootButtons : public Component {
public:
    void OnLateFrame() override;
};
