#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

class Button;

// Lets a game controller's buttons press the on-screen buttons that are showing: when one of its keys
// (Gamepad::kA, ...) goes down, the first button of that binding's names that a tap at its middle would
// press now is pressed, as that tap would. What a tap could not reach (a panel over it, a button hidden
// or switched off) is not pressed either, so a pause panel keeps the game's buttons from the controller as
// it does from fingers. One press per key going down; main thread only.
class GamepadButtons : public Component {
public:
    struct Binding {
        std::string key;
        std::vector<std::string> buttons; // object names, the first that can be pressed wins
    };

    // A: the hand, else entering or leaving the car; B: entering or leaving the car; X: punch; Y: kick;
    // Start: pause, or resume when paused.
    std::vector<Binding> bindings = DefaultBindings();

    static std::vector<Binding> DefaultBindings();
    // The button a press of `binding` would press now, or nullptr.
    Button* Target(const Binding& binding) const;

    void OnFrame() override;
};
