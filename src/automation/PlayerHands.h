#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

class Button;
class Hands;
class HeadlessHost;
class Runtime;

// What a player does with the controls on the screen, done with a pair of Hands: a tap on a button
// that shows (a finger down in the middle of its rectangle, lifted in the next frame), the floating
// joystick held at a deflection (a finger down where the joystick sits, moved off by the deflection
// times its reach, held) and let go, a swipe on the swipe pad (down, a drag, up: one step a frame),
// the car's pedals and wheel (the game controller's triggers and stick: a keyboard has no half
// throttle), its Brake button held with a finger, a key tapped (F, G, Escape). It finds the controls
// where a player sees them (their rectangles on the screen) and never calls a control itself; a control
// that is not on screen is left alone and the call says so. The bot and the scripted driver's player
// commands both act through this.
//
// Each act reaches the game in the next frame; what follows a frame later (a finger lifted, a key let
// go) is done at the start of that frame, through the host's frame-start hook. Main thread only.
class PlayerHands {
public:
    PlayerHands(HeadlessHost& host, Hands& hands);
    ~PlayerHands();
    PlayerHands(const PlayerHands&) = delete;
    PlayerHands& operator=(const PlayerHands&) = delete;

    // A tap on `button`; false when it is not pressable now or something else lies over its middle.
    bool Tap(Button* button);
    // The joystick held so that it reports (x, y), each -1 to 1: y forward, a positive x turning left
    // (the finger goes left). False when no joystick is on screen.
    bool HoldJoystick(const Vec2& axes);
    // Lifts the joystick's finger if it is down.
    void ReleaseJoystick();
    bool JoystickHeld() const { return m_joystick.down; }
    // One step of a swipe: the finger down on the pad, a drag of `pixels` (positive: to the right,
    // turning right), the finger up. One step a frame.
    bool SwipeDown();
    bool SwipeDrag(float pixels);
    bool SwipeUp();
    // The longest drag, in pixels, that keeps a finger put down on the pad inside it (a finger dragged
    // out of the pad turns nothing); 0 without a pad.
    float SwipeReach() const;
    // The car's pedals and wheel: throttle forward (negative: the brake pedal, which reverses once the
    // car stands) and steer to the right, each -1 to 1. False without a car.
    bool Drive(float throttle, float steer);
    // A finger held on the car's Brake button, or lifted; false when the button is not on screen.
    bool Brake(bool held);
    // A key down now and up in the next frame.
    void TapKey(const std::string& key);
    // The back key (Escape).
    void BackKey();
    // Lifts every finger this player holds (the joystick, the swipe, the brake) and lets go of the
    // pedals; taps under way finish.
    void LetGo();

private:
    struct Finger {
        int id = -1;
        Vec2 position{0.0f};
        bool down = false;
        bool seen = false; // a frame has begun since it went down
    };
    struct Later {
        int finger = -1;   // a finger to lift, or -1
        std::string key;   // a key to let go, or empty
        bool seen = false; // a frame has begun since it was pressed
        Vec2 position{0.0f};
    };

    void FrameStarts();
    int FreeFinger() const;
    bool Put(Finger& finger, const Vec2& position);
    void Lift(Finger& finger);

    HeadlessHost& m_host;
    Runtime& m_runtime;
    Hands& m_hands;
    int m_hook = 0;
    Finger m_joystick;
    Vec2 m_joystickTarget{0.0f};
    Finger m_swipe;
    Finger m_brake;
    Ref<Button> m_brakeButton;
    bool m_driving = false;
    std::vector<Later> m_later;
};
