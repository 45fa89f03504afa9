#include "automation/PlayerHands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "automation/ShownControls.h"
#include "engine/headless/Hands.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Keys.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/controls/Joystick.h"
#include "platform/controls/SwipePad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiPlacement.h"
#include "platform/vehicle/VehicleController.h"

namespace {

float Unit(float value) {
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

Vec2 Screen(Runtime& runtime) {
    return {static_cast<float>(std::max(runtime.application().screenWidth, 1)),
            static_cast<float>(std::max(runtime.application().screenHeight, 1))};
}

// The rectangle a widget is drawn in, in pixels: its own placement's, else the nearest placed
// ancestor's (a widget without one fills its parent), else its canvas's.
std::optional<UiRect> ScreenRectOf(const SceneObject& object) {
    for (const SceneObject* node = &object; node; node = node->parent()) {
        if (const UiPlacement* placement = node->Get<UiPlacement>()) {
            return placement->ScreenRect();
        }
        if (const Canvas* canvas = node->Get<Canvas>()) {
            const float scale = canvas->scaleFactor();
            return UiRect{canvas->rect().min * scale, canvas->rect().max * scale};
        }
    }
    return std::nullopt;
}

// A point of the button's rectangle where a finger lands on it: its middle, else a point nearer an edge
// when something (a label that takes taps, an icon) lies over the middle; none when it cannot be pressed.
std::optional<Vec2> WhereToTouch(Runtime& runtime, Button& button) {
    if (!button.CanPress()) {
        return std::nullopt;
    }
    const std::optional<UiRect> rect = ScreenRectOf(button.object());
    if (!rect || rect->size().x <= 0.0f || rect->size().y <= 0.0f) {
        return std::nullopt;
    }
    constexpr std::array<Vec2, 5> kPoints = {Vec2(0.5f, 0.5f), Vec2(0.25f, 0.5f), Vec2(0.75f, 0.5f),
                                             Vec2(0.5f, 0.25f), Vec2(0.5f, 0.75f)};
    for (const Vec2& at : kPoints) {
        const Vec2 point = rect->min + rect->size() * at;
        if (UiHitTest::ButtonAt(runtime, point) == &button) {
            return point;
        }
    }
    return std::nullopt;
}

VehicleController* CarControls(Runtime& runtime) {
    SceneObject* car = runtime.FindObject("PlayerCar");
    return car ? car->Get<VehicleController>() : nullptr;
}

} // namespace

PlayerHands::PlayerHands(HeadlessHost& host, Hands& hands)
    : m_host(host), m_runtime(host.runtime()), m_hands(hands) {
    m_hook = m_host.AddFrameStart([this] { FrameStarts(); });
}

PlayerHands::~PlayerHands() {
    m_host.RemoveFrameStart(m_hook);
    LetGo();
    // Nobody will lift them later: whatever is still down comes up now.
    for (const Later& later : m_later) {
        if (later.finger >= 0) {
            m_hands.FingerUp(later.finger, later.position);
        } else {
            m_hands.KeyUp(later.key);
        }
    }
}

void PlayerHands::FrameStarts() {
    // What a frame has seen already follows now; what went down since the last frame waits one more.
    std::vector<Later> waiting;
    for (Later& later : m_later) {
        if (!later.seen) {
            later.seen = true;
            waiting.push_back(later);
        } else if (later.finger >= 0) {
            m_hands.FingerUp(later.finger, later.position);
        } else {
            m_hands.KeyUp(later.key);
        }
    }
    m_later = std::move(waiting);
    // A finger comes off a control that has gone from the screen (the car's pedals once the player is
    // out, the joystick in the car); left there, it would be the first thing the next control under it
    // took.
    if (m_brake.down && m_brake.seen && !(m_brakeButton && m_brakeButton->IsRunning())) {
        Lift(m_brake);
        m_brakeButton = Ref<Button>();
    }
    if (m_joystick.down && m_joystick.seen && ShownJoystick(m_runtime) == nullptr) {
        Lift(m_joystick);
    }
    if (m_joystick.down && m_joystick.seen && m_joystick.position != m_joystickTarget) {
        m_joystick.position = m_joystickTarget;
        m_hands.FingerMove(m_joystick.id, m_joystick.position);
    }
    for (Finger* finger : {&m_joystick, &m_swipe, &m_brake}) {
        finger->seen = finger->seen || finger->down;
    }
}

int PlayerHands::FreeFinger() const {
    const auto& touches = m_runtime.pendingInput().touches;
    for (int id = 0;; ++id) {
        const bool taken =
            std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.finger == id; }) ||
            std::any_of(m_later.begin(), m_later.end(), [id](const Later& l) { return l.finger == id; }) ||
            (m_joystick.down && m_joystick.id == id) || (m_swipe.down && m_swipe.id == id) ||
            (m_brake.down && m_brake.id == id);
        if (!taken) {
            return id;
        }
    }
}

bool PlayerHands::Put(Finger& finger, const Vec2& position) {
    finger.id = FreeFinger();
    finger.position = position;
    finger.down = true;
    finger.seen = false;
    m_hands.FingerDown(finger.id, position);
    return true;
}

void PlayerHands::Lift(Finger& finger) {
    if (finger.down) {
        m_hands.FingerUp(finger.id, finger.position);
    }
    finger = Finger{};
}

bool PlayerHands::Tap(Button* button) {
    const std::optional<Vec2> point = button ? WhereToTouch(m_runtime, *button) : std::nullopt;
    if (!point) {
        return false;
    }
    const int id = FreeFinger();
    m_hands.FingerDown(id, *point);
    m_later.push_back({id, {}, false, *point});
    return true;
}

bool PlayerHands::HoldJoystick(const Vec2& axes) {
    Joystick* joystick = ShownJoystick(m_runtime);
    if (joystick == nullptr) {
        Lift(m_joystick);
        return false;
    }
    const Vec2 screen = Screen(m_runtime);
    const float reach = std::max(joystick->handleRange, 1.0f) * screen.y / Joystick::kReferenceHeight;
    const Vec2 centre = joystick->center * screen;
    // Turning left is pushing the stick to the left.
    m_joystickTarget = centre + Vec2(-Unit(axes.x), Unit(axes.y)) * reach;
    if (m_joystick.down && m_joystick.seen && !joystick->held()) {
        // The joystick went away under the finger (the car, a cut scene) and came back: it takes only a
        // finger that lands on it.
        Lift(m_joystick);
    }
    if (!m_joystick.down) {
        // The joystick floats: it sits where the finger lands, and the finger's way from there is its
        // value, so the finger moves only once a frame has seen it land.
        return Put(m_joystick, centre);
    }
    if (m_joystick.seen && m_joystick.position != m_joystickTarget) {
        m_joystick.position = m_joystickTarget;
        m_hands.FingerMove(m_joystick.id, m_joystick.position);
    }
    return true;
}

void PlayerHands::ReleaseJoystick() {
    Lift(m_joystick);
}

bool PlayerHands::SwipeDown() {
    SwipePad* pad = ShownSwipePad(m_runtime);
    if (pad == nullptr) {
        return false;
    }
    Lift(m_swipe);
    const Vec2 screen = Screen(m_runtime);
    const Vec2 centre = (Vec2(pad->area.x, pad->area.y) + Vec2(pad->area.z, pad->area.w) * 0.5f) * screen;
    return Put(m_swipe, centre);
}

bool PlayerHands::SwipeDrag(float pixels) {
    if (!m_swipe.down || !std::isfinite(pixels)) {
        return false;
    }
    // As the driver's swipe: a drag longer than a few screens is no swipe.
    m_swipe.position.x += std::clamp(pixels, -10000.0f, 10000.0f);
    m_hands.FingerMove(m_swipe.id, m_swipe.position);
    return true;
}

bool PlayerHands::SwipeUp() {
    if (!m_swipe.down) {
        return false;
    }
    Lift(m_swipe);
    return true;
}

float PlayerHands::SwipeReach() const {
    SwipePad* pad = ShownSwipePad(m_runtime);
    if (pad == nullptr) {
        return 0.0f;
    }
    // A little short of the pad's edge.
    return std::max(0.0f, pad->area.z * Screen(m_runtime).x * 0.5f - 8.0f);
}

bool PlayerHands::Drive(float throttle, float steer) {
    if (CarControls(m_runtime) == nullptr) {
        return false;
    }
    const float t = Unit(throttle);
    m_hands.Controller(Unit(steer), std::max(t, 0.0f), std::max(-t, 0.0f));
    m_driving = t != 0.0f || steer != 0.0f;
    return true;
}

bool PlayerHands::Brake(bool held) {
    if (!held) {
        Lift(m_brake);
        m_brakeButton = Ref<Button>();
        return true;
    }
    VehicleController* car = CarControls(m_runtime);
    Button* button = car ? car->brakeButton.get() : nullptr;
    if (m_brake.down && m_brakeButton && m_brakeButton.get() == button) {
        return true;
    }
    Lift(m_brake);
    const std::optional<Vec2> point = button ? WhereToTouch(m_runtime, *button) : std::nullopt;
    if (!point) {
        return false;
    }
    m_brakeButton = Ref<Button>(button);
    return Put(m_brake, *point);
}

void PlayerHands::TapKey(const std::string& key) {
    m_hands.KeyDown(key);
    m_later.push_back({-1, key, false, {}});
}

void PlayerHands::BackKey() {
    TapKey(Keys::Escape);
}

void PlayerHands::LetGo() {
    Lift(m_joystick);
    Lift(m_swipe);
    Lift(m_brake);
    m_brakeButton = Ref<Button>();
    if (m_driving) {
        m_hands.Controller(0.0f, 0.0f, 0.0f);
        m_driving = false;
    }
}
