/*
 * Registers listeners that copy widget values into the walking controller's axes. The listeners
 * capture nothing and find the controller anew at each event, so a widget may be connected before
 * the controller exists, and events without one are dropped. Both widgets write AxisX, so the
 * later write stands.
 */
#include "player/TouchControlFeed.h"

#include "platform/Runtime.h"
#include "platform/controls/Joystick.h"
#include "platform/controls/SwipePad.h"
#include "player/PlayerController.h"

namespace {

PlayerController* ScriptManagerController() {
    SceneObject* manager = FindObject("ScriptManager");
    return manager ? manager->Get<PlayerController>() : nullptr;
}

} // namespace

void TouchControlFeed::Connect(Joystick& joystick) {
    joystick.AddUpdateListener([](Joystick& j) {
        // A floating stick that is not shown must not write, or its updates would overwrite an
        // AxisX set by the swipe pad.
        if (j.mode == Joystick::Mode::Floating && !j.shown()) {
            return;
        }
        if (PlayerController* controller = ScriptManagerController()) {
            controller->AxisY = j.Vertical();
            controller->AxisX = j.Horizontal();
        }
    });
    joystick.AddReleaseListener([](Joystick&) {
        if (PlayerController* controller = ScriptManagerController()) {
            controller->AxisY = 0.0f;
            controller->AxisX = 0.0f;
        }
    });
}

void TouchControlFeed::Connect(SwipePad& pad) {
    pad.AddTouchDownListener([](SwipePad& p) {
        if (PlayerController::instance && p.IsRunning()) {
            PlayerController::instance->AxisX = p.Horizontal();
        }
    });
    pad.AddDragListener([](SwipePad& p) {
        if (!PlayerController::instance || !p.IsRunning() || !p.fingerInside()) {
            return;
        }
        // In pixels, a horizontal value of 40 becomes 40 / -20 = -2: the division also flips the
        // sign.
        const bool divide = p.units == SwipePad::Units::Pixels && p.horizontalAxis;
        PlayerController::instance->AxisX = divide ? p.Horizontal() / kPixelDivisor : p.Horizontal();
    });
    pad.AddReleaseListener([](SwipePad& p) {
        // While an axis coasts, the release leaves AxisX as it was.
        if (PlayerController::instance && !p.Coasting()) {
            PlayerController::instance->AxisX = p.Horizontal();
        }
    });
}
