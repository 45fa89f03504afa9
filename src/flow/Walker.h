#pragma once

#include "platform/Component.h"

// What the level manager knows of the on-foot player's controller on "ScriptManager": the carrying flag
// it sets when a cut scene hands the player something. Steering the body belongs to the player layer's
// controller, which derives from this.
class Walker : public Component {
public:
    bool Trigger = false; // carrying; never cleared within a scene
};
