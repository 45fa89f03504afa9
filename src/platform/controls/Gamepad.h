#pragma once

#include "platform/Keys.h"

// The names under which the host reports a game controller: its left stick and triggers as axes
// (Input::Axis, held until the controller reports another value), its buttons as keys (Input::KeyHeld,
// KeyWentDown). The stick runs -1 to 1, right and forward positive, with its dead zone taken out; the
// triggers 0 to 1. Several controllers share the same names.
class Gamepad {
public:
    static constexpr const char* kStickX = "Gamepad X";
    static constexpr const char* kStickY = "Gamepad Y";
    static constexpr const char* kDrive = "Gamepad Drive"; // the right trigger
    static constexpr const char* kBrake = "Gamepad Brake"; // the left trigger

    static constexpr const char* kA = Keys::GamepadA; // the bottom face button
    static constexpr const char* kB = Keys::GamepadB; // the right one
    static constexpr const char* kX = Keys::GamepadX; // the left one
    static constexpr const char* kY = Keys::GamepadY; // the top one
    static constexpr const char* kStart = Keys::GamepadStart;
    static constexpr const char* kBack = Keys::GamepadBack;
};
