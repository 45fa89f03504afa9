#pragma once

#include "platform/Math.h"

class Button;
class Runtime;

// The bot's hands: only what a player does, through the same input the scripted driver's player commands
// use. A tap on a button that shows (`press`), the on-screen joystick held at a deflection and let go
// (`joystick`, `release`), a swipe on the swipe pad taken one frame at a time (`swipe`), the car's drive
// input and brake button (`drive`, `brake`) and the back key. Each call takes effect in the next frame,
// as the player's finger would; a control that is not on screen is left alone and the call says so.
class BotInput {
public:
    explicit BotInput(Runtime& runtime) : m_runtime(runtime) {}

    // A tap on a button the view reported as showing; false when it could not be pressed.
    bool Tap(Button* button);
    // The joystick held at (x, y), each -1 to 1: y forward, a positive x turning left.
    bool HoldJoystick(const Vec2& axes);
    // Lets go of the joystick if it is held.
    void ReleaseJoystick();
    bool JoystickHeld() const { return m_joystickHeld; }
    // One step of a swipe: the finger down on the pad, a drag of `pixels` (positive: to the right, turning
    // right), the finger up. One step a frame.
    bool SwipeDown();
    bool SwipeDrag(float pixels);
    bool SwipeUp();
    // The longest drag, in pixels, that keeps a finger put down in the middle of the pad inside it (a
    // finger dragged out of the pad turns nothing); 0 without a pad.
    float SwipeReach() const;
    // The car's drive input (throttle forward, steer to the right) and its brake button.
    bool Drive(float throttle, float steer);
    bool Brake(bool held);
    void BackKey();
    // Lets go of what this bot holds (the joystick, the pedals, the brake it pressed); a brake the game
    // itself holds (a car that has arrived) stays held.
    void LetGo();

private:
    Runtime& m_runtime;
    bool m_joystickHeld = false;
    bool m_driving = false;
    bool m_braking = false;
};
