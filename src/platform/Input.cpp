/*
 * Answers game code's questions about keys, pointer, axes and touches from the input state of the
 * current runtime. Each query goes through State(), which finds the runtime and checks the thread,
 * or falls back to an empty input. Queries change nothing; ClearEdges is what ends the one-frame
 * flags, leaving held buttons, held keys and touches as they were.
 */
#include "platform/Input.h"

#include <algorithm>

#include "platform/Check.h"
#include "platform/Runtime.h"

void InputState::ClearEdges() {
    backKeyDown = false;
    for (int i = 0; i < kPointerButtons; ++i) {
        pointerDown[i] = false;
        pointerUp[i] = false;
    }
    // Only the pressed list is emptied; a key still down stays in keysHeld.
    keysDown.clear();
    // Pointer axes are movements since the last frame, not positions.
    for (const char* axis : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) {
        // Once erased, these axes read as 0 through Axis(). Other axes keep their last value.
        axes.erase(axis);
    }
}

namespace {

// The current runtime's sampled input, on its own thread; without a runtime, an input where nothing
// is held or pressed.
const InputState& State() {
    // Static, because callers keep a reference into the result.
    static const InputState kNothing;
    Runtime* runtime = Runtime::Current();
    FE_FAIL_IF(!runtime, "Input: no runtime is current; nothing is pressed", kNothing);
    runtime->AssertOwnThread();
    return runtime->input();
}

// Guards the fixed-size button arrays: callers test it first, so with three buttons -1 and 3
// answer false without being used as an index.
bool ValidButton(int button) {
    return button >= 0 && button < InputState::kPointerButtons;
}

bool Has(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

bool Input::BackPressed() {
    return State().backKeyDown;
}

float Input::Axis(std::string_view name) {
    const auto& axes = State().axes;
    auto it = axes.find(std::string(name));
    return it == axes.end() ? 0.0f : it->second;
}

bool Input::PointerHeld(int button) {
    return ValidButton(button) && State().pointerHeld[button];
}
bool Input::PointerWentDown(int button) {
    return ValidButton(button) && State().pointerDown[button];
}
bool Input::PointerWentUp(int button) {
    return ValidButton(button) && State().pointerUp[button];
}
Vec2 Input::PointerPosition() {
    return State().pointerPosition;
}
bool Input::KeyHeld(std::string_view key) {
    return Has(State().keysHeld, key);
}
bool Input::KeyWentDown(std::string_view key) {
    return Has(State().keysDown, key);
}
int Input::TouchCount() {
    return static_cast<int>(State().touches.size());
}

// The size is cast to int so that a negative index is compared as signed and rejected before it is
// turned into an unsigned one.
Touch Input::TouchAt(int index) {
    const auto& touches = State().touches;
    return index >= 0 && index < static_cast<int>(touches.size()) ? touches[static_cast<std::size_t>(index)]
                                                                  : Touch{};
}
