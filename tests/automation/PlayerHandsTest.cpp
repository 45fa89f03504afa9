#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "automation/PlayerHands.h"
#include "engine/headless/FeedHands.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Input.h"
#include "platform/controls/Gamepad.h"
#include "platform/controls/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPlacement.h"
#include "platform/vehicle/VehicleController.h"

namespace {

// The player's hands on a small screen of their own: a canvas with buttons, a floating joystick on the
// left half, the input fed as the window's mappers would, taps turned into presses by the hands' own
// pointer.
class Hands : public ::testing::Test {
protected:
    HeadlessHost host;
    Runtime& rt = host.runtime();
    FeedHands feed{rt};
    PlayerHands hands{host, feed};
    SceneObject& canvas = rt.CreateObject("Canvas");

    void SetUp() override {
        rt.application().screenWidth = 1280;
        rt.application().screenHeight = 720;
        canvas.Add<Canvas>();
    }

    SceneObject& Widget(const char* name, Vec2 at, Vec2 size) {
        SceneObject& object = rt.CreateObject(name, &canvas);
        UiPlacement* rect = object.Add<UiPlacement>();
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0.0f);
        rect->anchorOffset = at;
        rect->size = size;
        object.Add<Image>();
        return object;
    }
    Button& PressCounter(const char* name, Vec2 at, int& presses) {
        Button& button = *Widget(name, at, {200, 100}).Add<Button>();
        button.AddHandler([&presses] { ++presses; });
        return button;
    }
};

// A tap is a finger down on the button and up a frame later: the button is pressed once, in the frame
// that sees the finger lift, and only if nothing lies over the middle of it or it can be pressed at all.
TEST_F(Hands, ATapPressesOnlyAButtonAFingerCanReach) {
    int open = 0, covered = 0, locked = 0, hidden = 0;
    Button& openButton = PressCounter("Open", {100, 100}, open);
    Button& coveredButton = PressCounter("Covered", {400, 100}, covered);
    Widget("Panel", {350, 50}, {300, 200}); // a later sibling: on top of Covered
    Button& lockedButton = PressCounter("Locked", {700, 100}, locked);
    lockedButton.pressable = false;
    Button& hiddenButton = PressCounter("Hidden", {1000, 100}, hidden);
    hiddenButton.object().SetActivated(false);
    host.RunFrame();

    struct Case {
        Button* button;
        bool taps;
        int* presses;
    };
    const Case cases[] = {
        {&openButton, true, &open},      {&coveredButton, false, &covered}, {&lockedButton, false, &locked},
        {&hiddenButton, false, &hidden}, {nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        const std::string name = c.button ? c.button->object().name() : "(none)";
        EXPECT_EQ(hands.Tap(c.button), c.taps) << name;
        host.RunFrame();
        if (c.presses) {
            EXPECT_EQ(*c.presses, 0) << name << ": pressed before the finger lifted";
        }
        host.RunFrames(2);
        if (c.presses) {
            EXPECT_EQ(*c.presses, c.taps ? 1 : 0) << name;
        }
    }
}

// The joystick is held with a finger: it lands where the joystick sits and then moves off by the asked
// deflection. The joystick reports what a finger can make of it: a positive x turns left (the game's
// joystick reads a finger to the left as a positive x), a push beyond its circle is drawn back onto
// it and what is then inside its dead zone reads 0. Letting go lifts the finger and the joystick reads 0.
TEST_F(Hands, TheJoystickReportsWhatAFingerCanMakeOfIt) {
    Joystick& joystick = *rt.CreateObject("Joystick").Add<Joystick>();
    joystick.mode = Joystick::Mode::Floating;
    joystick.invertHorizontal = true;
    host.RunFrame();

    struct Case {
        Vec2 asked;
        Vec2 reported;
    };
    const float diagonal = std::sqrt(0.5f);
    const Case cases[] = {
        {{0.0f, 1.0f}, {0.0f, 1.0f}},         {{1.0f, 0.0f}, {1.0f, 0.0f}},
        {{-0.5f, 0.5f}, {-0.5f, 0.5f}},       {{0.05f, 1.0f}, {0.0f, 1.0f / std::sqrt(1.0025f)}},
        {{1.0f, 1.0f}, {diagonal, diagonal}}, {{-1.0f, -1.0f}, {-diagonal, -diagonal}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(hands.HoldJoystick(c.asked));
        host.RunFrame();
        EXPECT_TRUE(joystick.held()) << "the finger has landed";
        host.RunFrame();
        EXPECT_NEAR(joystick.Horizontal(), c.reported.x, 1e-4f) << c.asked.x << ", " << c.asked.y;
        EXPECT_NEAR(joystick.Vertical(), c.reported.y, 1e-4f) << c.asked.x << ", " << c.asked.y;
        hands.ReleaseJoystick();
        host.RunFrame();
        EXPECT_FALSE(joystick.held());
        EXPECT_EQ(joystick.value(), Vec2(0.0f));
    }
    // A new push while the finger is down moves that finger at once.
    hands.HoldJoystick({0.0f, 1.0f});
    host.RunFrames(2);
    hands.HoldJoystick({0.0f, -1.0f});
    host.RunFrame();
    EXPECT_NEAR(joystick.Vertical(), -1.0f, 1e-4f);
    hands.LetGo();
    host.RunFrame();
    EXPECT_FALSE(joystick.held());
}

// The car's pedals and wheel are the game controller's triggers and stick, as the gamepad mapper writes
// them: throttle on the right trigger, a negative throttle on the left one, the steering on the stick.
TEST_F(Hands, ThePedalsAndTheWheelAreTheControllersTriggersAndStick) {
    EXPECT_FALSE(hands.Drive(1.0f, 0.0f)) << "no car to drive";
    rt.CreateObject("PlayerCar").Add<VehicleController>();
    host.RunFrame();

    struct Case {
        float throttle, steer;
        float drive, brake, stick;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 0.0f, 0.0f},   {0.3f, -0.5f, 0.3f, 0.0f, -0.5f}, {-0.6f, 1.0f, 0.0f, 0.6f, 1.0f},
        {2.0f, -3.0f, 1.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(hands.Drive(c.throttle, c.steer));
        host.RunFrame();
        EXPECT_FLOAT_EQ(Input::Axis(Gamepad::kDrive), c.drive) << c.throttle << ", " << c.steer;
        EXPECT_FLOAT_EQ(Input::Axis(Gamepad::kBrake), c.brake) << c.throttle << ", " << c.steer;
        EXPECT_FLOAT_EQ(Input::Axis(Gamepad::kStickX), c.stick) << c.throttle << ", " << c.steer;
    }
    hands.Drive(1.0f, 1.0f);
    hands.LetGo();
    host.RunFrame();
    EXPECT_EQ(Input::Axis(Gamepad::kDrive), 0.0f) << "letting go takes the foot off the pedal";
    EXPECT_EQ(Input::Axis(Gamepad::kStickX), 0.0f);
}

// A key is tapped: down in the next frame, up in the one after.
TEST_F(Hands, AKeyIsTappedOverTwoFrames) {
    hands.TapKey("f");
    host.RunFrame();
    EXPECT_TRUE(Input::KeyWentDown("f"));
    EXPECT_TRUE(Input::KeyHeld("f"));
    host.RunFrame();
    EXPECT_FALSE(Input::KeyHeld("f"));
    hands.BackKey();
    host.RunFrame();
    EXPECT_TRUE(Input::BackPressed());
    host.RunFrame();
    EXPECT_FALSE(Input::BackPressed());
}

} // namespace
