/*
 * Picks the first component of the wanted type that is running, in the order the runtime lists
 * them, and gives null when none runs, so callers test the result.
 */
#include "automation/ShownControls.h"

#include "platform/Runtime.h"
#include "platform/controls/Joystick.h"
#include "platform/controls/SwipePad.h"

namespace {

template <class Control> Control* FirstRunning(Runtime& runtime) {
    for (Control* control : runtime.FindComponents<Control>()) {
        if (control->IsRunning()) {
            return control;
        }
    }
    return nullptr;
}

} // namespace

Joystick* ShownJoystick(Runtime& runtime) {
    return FirstRunning<Joystick>(runtime);
}

SwipePad* ShownSwipePad(Runtime& runtime) {
    return FirstRunning<SwipePad>(runtime);
}
