#pragma once

class Joystick;
class SwipePad;

// Connects the touch controls to the walking controller, in the order the controller expects. Scene data
// calls these once per widget when it builds the controls.
//
// Joystick: every frame it updates while shown (always for a fixed joystick, while held for a floating
// one), AxisY := its vertical value and then AxisX := its horizontal value, on the PlayerController of
// the object "ScriptManager" (looked up on each write). On release, after the joystick has reset itself,
// AxisY := 0 and then AxisX := 0.
//
// Swipe pad: only AxisX, on PlayerController::instance: at touch-down, the pad's horizontal value; at
// each drag while the finger is on the pad, that value divided by -20 for a pad in pixels with its
// horizontal axis on, undivided otherwise; at release, unless an axis coasts by inertia, the pad's
// (reset) horizontal value. With no controller there, nothing is written.
class TouchControlFeed {
public:
    static constexpr float kPixelDivisor = -20.0f;

    static void Connect(Joystick& joystick);
    static void Connect(SwipePad& pad);
};
