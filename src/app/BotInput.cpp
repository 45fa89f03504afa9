/*
 * Turns a bot's decisions into input on the running scene: button presses, joystick, swipe pad,
 * car and back key. The joystick, pad and car are looked up afresh on every call, so nothing
 * points into a scene that has gone. What was held, driven or braked is remembered between calls,
 * and LetGo undoes only that.
 */
#include "app/BotInput.h"

#include <algorithm>
#include <cmath>

#include "app/ShownControls.h"
#include "platform/Runtime.h"
#include "platform/controls/Joystick.h"
#include "platform/controls/SwipePad.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"

namespace {

VehicleController* CarControls(Runtime& runtime) {
    SceneObject* car = runtime.FindObject("PlayerCar");
    return car ? car->Get<VehicleController>() : nullptr;
}

// The finite test comes first because clamp would let a NaN through: 3 becomes 1, but infinity
// becomes 0.
float Unit(float value) {
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

} // namespace

bool BotInput::Tap(Button* button) {
    return button != nullptr && button->Press();
}

bool BotInput::HoldJoystick(const Vec2& axes) {
    Joystick* joystick = ShownJoystick(m_runtime);
    if (joystick == nullptr) {
        // Forgetting the hold keeps a later release from touching a joystick this object never
        // held.
        m_joystickHeld = false;
        return false;
    }
    joystick->Hold(Vec2(Unit(axes.x), Unit(axes.y)));
    m_joystickHeld = true;
    return true;
}

void BotInput::ReleaseJoystick() {
    if (!m_joystickHeld) {
        return;
    }
    if (Joystick* joystick = ShownJoystick(m_runtime)) {
        joystick->Release();
    }
    m_joystickHeld = false;
}

bool BotInput::SwipeDown() {
    SwipePad* pad = ShownSwipePad(m_runtime);
    if (pad == nullptr) {
        return false;
    }
    pad->ScriptTouchDown();
    return true;
}

bool BotInput::SwipeDrag(float pixels) {
    SwipePad* pad = ShownSwipePad(m_runtime);
    // A drag that is not finite is refused, not turned into 0 as Unit would.
    if (pad == nullptr || !std::isfinite(pixels)) {
        return false;
    }
    // As the driver's swipe: a drag longer than a few screens is no swipe.
    pad->ScriptDrag(Vec2(std::clamp(pixels, -10000.0f, 10000.0f), 0.0f));
    return true;
}

// The pad's half width in pixels, less 8: area.z of 0.5 on a 1280 pixel screen gives 312.
float BotInput::SwipeReach() const {
    SwipePad* pad = ShownSwipePad(m_runtime);
    if (pad == nullptr) {
        return 0.0f;
    }
    const float width = static_cast<float>(m_runtime.application().screenWidth);
    // A little short of the pad's edge.
    return std::max(0.0f, pad->area.z * width * 0.5f - 8.0f);
}

bool BotInput::SwipeUp() {
    SwipePad* pad = ShownSwipePad(m_runtime);
    if (pad == nullptr) {
        return false;
    }
    pad->ScriptLift();
    return true;
}

bool BotInput::Drive(float throttle, float steer) {
    VehicleController* car = CarControls(m_runtime);
    if (car == nullptr) {
        return false;
    }
    car->SetDriveInput(Unit(throttle), Unit(steer));
    m_driving = throttle != 0.0f || steer != 0.0f;
    return true;
}

bool BotInput::Brake(bool held) {
    VehicleController* car = CarControls(m_runtime);
    if (car == nullptr) {
        return false;
    }
    // Written only on a change, so repeating the same state leaves the car's flag alone.
    if (held != m_braking) {
        car->brakePressed = held;
        m_braking = held;
    }
    return true;
}

void BotInput::BackKey() {
    m_runtime.pendingInput().backKeyDown = true;
}

void BotInput::LetGo() {
    ReleaseJoystick();
    VehicleController* car = CarControls(m_runtime);
    if (car != nullptr && m_driving) {
        car->SetDriveInput(0.0f, 0.0f);
    }
    if (car != nullptr && m_braking) {
        car->brakePressed = false;
    }
    // Cleared even without a car, so the next one starts with nothing to undo.
    m_driving = false;
    m_braking = false;
}
