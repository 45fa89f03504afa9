/*
 * Turns controller key presses into presses of on-screen buttons. Each frame, every binding whose
 * key has just gone down is resolved to at most one button and that button is pressed; the lookup
 * is made afresh for each binding, so a later one sees what an earlier press changed.
 */
#include "platform/controls/GamepadButtons.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/controls/Gamepad.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiPlacement.h"

std::vector<GamepadButtons::Binding> GamepadButtons::DefaultBindings() {
    return {
        {Gamepad::kA, {"HandBtn", "PlayerCarBtn", "PlayerBtn"}},
        {Gamepad::kB, {"PlayerBtn", "PlayerCarBtn"}},
        {Gamepad::kX, {"PunchButton"}},
        {Gamepad::kY, {"KickButton"}},
        {Gamepad::kStart, {"PauseButton", "ResumeButton"}},
    };
}

Button* GamepadButtons::Target(const Binding& binding) const {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) {
        return nullptr;
    }
    const std::vector<Button*> showing = runtime->FindComponents<Button>();
    // Names form the outer loop, so the binding's order decides, not the order of the components:
    // for kA, a pressable HandBtn wins over PlayerCarBtn wherever each stands in `showing`.
    for (const std::string& name : binding.buttons) {
        for (Button* button : showing) {
            if (button->object().name() != name || !button->CanPress()) {
                continue;
            }
            const UiPlacement* placement = button->object().Get<UiPlacement>();
            if (placement == nullptr) {
                continue;
            }
            const UiRect rect = placement->ScreenRect();
            // When something else covers the button's middle, the hit test does not return this
            // button and the search goes on.
            if (UiHitTest::ButtonAt(*runtime, (rect.min + rect.max) * 0.5f) == button) {
                return button;
            }
        }
    }
    return nullptr;
}

void GamepadButtons::OnFrame() {
    for (const Binding& binding : bindings) {
        if (Input::KeyWentDown(binding.key)) {
            if (Button* button = Target(binding)) {
                button->Press();
            }
        }
    }
}
