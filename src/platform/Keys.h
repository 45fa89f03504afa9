#pragma once

#include <span>
#include <string_view>

// The one vocabulary of key names: what every host writes into the input (the window's mapper, the
// headless feed, the scripted driver) and what every component asks Input::KeyHeld and KeyWentDown
// for. Names are lower case, as a person types them in a script ("keys down w", "keys down left
// shift"). A component names a key only through these constants, so a key the window reports and the
// key a component asks for cannot drift apart.
struct Keys {
    static constexpr const char* A = "a";
    static constexpr const char* B = "b";
    static constexpr const char* C = "c";
    static constexpr const char* D = "d";
    static constexpr const char* E = "e";
    static constexpr const char* F = "f";
    static constexpr const char* G = "g";
    static constexpr const char* H = "h";
    static constexpr const char* I = "i";
    static constexpr const char* J = "j";
    static constexpr const char* K = "k";
    static constexpr const char* L = "l";
    static constexpr const char* M = "m";
    static constexpr const char* N = "n";
    static constexpr const char* O = "o";
    static constexpr const char* P = "p";
    static constexpr const char* Q = "q";
    static constexpr const char* R = "r";
    static constexpr const char* S = "s";
    static constexpr const char* T = "t";
    static constexpr const char* U = "u";
    static constexpr const char* V = "v";
    static constexpr const char* W = "w";
    static constexpr const char* X = "x";
    static constexpr const char* Y = "y";
    static constexpr const char* Z = "z";
    static constexpr const char* Digit0 = "0";
    static constexpr const char* Digit1 = "1";
    static constexpr const char* Digit2 = "2";
    static constexpr const char* Digit3 = "3";
    static constexpr const char* Digit4 = "4";
    static constexpr const char* Digit5 = "5";
    static constexpr const char* Digit6 = "6";
    static constexpr const char* Digit7 = "7";
    static constexpr const char* Digit8 = "8";
    static constexpr const char* Digit9 = "9";

    static constexpr const char* Up = "up";
    static constexpr const char* Down = "down";
    static constexpr const char* Left = "left";
    static constexpr const char* Right = "right";
    static constexpr const char* Space = "space";
    static constexpr const char* Return = "return";
    static constexpr const char* Escape = "escape";
    static constexpr const char* Tab = "tab";
    static constexpr const char* Backspace = "backspace";
    static constexpr const char* LeftShift = "left shift";
    static constexpr const char* RightShift = "right shift";
    static constexpr const char* LeftCtrl = "left ctrl";
    static constexpr const char* RightCtrl = "right ctrl";
    static constexpr const char* LeftAlt = "left alt";
    static constexpr const char* RightAlt = "right alt";
    // The phone's back button.
    static constexpr const char* PhoneBack = "ac back";

    static constexpr const char* F1 = "f1";
    static constexpr const char* F2 = "f2";
    static constexpr const char* F3 = "f3";
    static constexpr const char* F4 = "f4";
    static constexpr const char* F5 = "f5";
    static constexpr const char* F6 = "f6";
    static constexpr const char* F7 = "f7";
    static constexpr const char* F8 = "f8";
    static constexpr const char* F9 = "f9";
    static constexpr const char* F10 = "f10";
    static constexpr const char* F11 = "f11";
    static constexpr const char* F12 = "f12";

    // A game controller's buttons, reported as keys (Gamepad names its axes).
    static constexpr const char* GamepadA = "gamepad a"; // the bottom face button
    static constexpr const char* GamepadB = "gamepad b"; // the right one
    static constexpr const char* GamepadX = "gamepad x"; // the left one
    static constexpr const char* GamepadY = "gamepad y"; // the top one
    static constexpr const char* GamepadStart = "gamepad start";
    static constexpr const char* GamepadBack = "gamepad back";

    // Every name above, once.
    static std::span<const char* const> All();
    // Whether `name` is one of them (exactly: names are case-sensitive).
    static bool Known(std::string_view name);
    // The keys that press the back key as well as themselves: Escape and the phone's back button.
    static bool IsBack(std::string_view name);
};
