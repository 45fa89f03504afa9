#pragma once

#include <string>

#include "platform/FrameSystem.h"
#include "platform/Math.h"

// A player's hands on the device: keys, fingers on the screen and a game controller's stick and
// triggers, nothing else. Whoever plays without a person (the bot, a walkthrough's player commands) acts
// through these, so what it does travels the path a person's input travels. The headless implementation
// (FeedHands) writes the pending input as the window's mappers would; the window's (SdlHands) makes SDL
// events that the window's mappers turn into input. The host chooses one.
//
// Each act reaches the game in the next frame. Positions are screen pixels from the bottom left. A finger
// is named by the caller; a finger that is down stays down until lifted. The hands are a frame system of
// the runtime they play: after each frame, touches that ended are dropped and the others rest, as the
// window's mapper does before its events. Main thread only.
class Hands : public FrameSystem {
public:
    // Keys by the name the game reads them by ("f", "escape").
    virtual void KeyDown(const std::string& key) = 0;
    virtual void KeyUp(const std::string& key) = 0;
    virtual void FingerDown(int finger, const Vec2& position) = 0;
    virtual void FingerMove(int finger, const Vec2& position) = 0;
    virtual void FingerUp(int finger, const Vec2& position) = 0;
    // The game controller: the left stick's sideways value (-1 to 1, right positive) and the right
    // (drive) and left (brake) triggers (0 to 1), held until changed.
    virtual void Controller(float stickX, float drive, float brake) = 0;
};
