#pragma once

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

    static constexpr const char* kA = "gamepad a"; // the bottom face button
    static constexpr const char* kB = "gamepad b"; // the right one
    static constexpr const char* kX = "gamepad x"; // the left one
    static constexpr const char* kY = "gamepad y"; // the top one
    static constexpr const char* kStart = "gamepad start";
    static constexpr const char* kBack = "gamepad back";
};
