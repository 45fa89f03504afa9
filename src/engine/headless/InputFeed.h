#pragma once

#include <string>

#include "platform/Input.h"

// How a host writes what a player does into the pending input (the state the next frame samples). The
// window's event mapper and the scripted driver's input commands both go through here, so a recorded
// window session replays into exactly the input the game saw. Positions are pixels from the bottom left.
class InputFeed {
public:
    // A finger goes down; a second down for a finger already on the screen is ignored.
    static void TouchDown(InputState& input, int finger, Vec2 position);
    // A finger moves or lifts; movedBy adds up the movement of the frame. Unknown fingers are ignored.
    static void TouchMove(InputState& input, int finger, Vec2 position);
    static void TouchUp(InputState& input, int finger, Vec2 position);
    // Where the pointer is now.
    static void PointerAt(InputState& input, Vec2 position);
    // A pointer button (0 left, 1 right, 2 middle) is down or up: the edge only when it changes.
    static void PointerButton(InputState& input, int button, bool down);
    // A key goes down (not a repeat of one held) or up, by its name in Keys. Escape and the phone's
    // back key also press the back key.
    static void KeyDown(InputState& input, const std::string& key);
    static void KeyUp(InputState& input, const std::string& key);
    // Every key, button and touch is let go (the window lost focus: their releases will not arrive).
    static void ReleaseAll(InputState& input);
    // Between frames: touches that ended are dropped, the others rest until they move again.
    static void AgeTouches(InputState& input);
};
