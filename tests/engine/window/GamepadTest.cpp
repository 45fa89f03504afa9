#include <gtest/gtest.h>

#include <SDL.h>

#include "WindowFixture.h"
#include "platform/Runtime.h"
#include "platform/controls/Gamepad.h"

namespace {

bool Holds(const InputState& input, const char* key) {
    return std::find(input.keysHeld.begin(), input.keysHeld.end(), key) != input.keysHeld.end();
}
bool WentDown(const InputState& input, const char* key) {
    return std::find(input.keysDown.begin(), input.keysDown.end(), key) != input.keysDown.end();
}
float AxisOf(const InputState& input, const char* axis) {
    const auto it = input.axes.find(axis);
    return it == input.axes.end() ? 0.0f : it->second;
}

// A controller made by SDL itself (a virtual one with a controller's layout), attached to the window's
// SDL, so the same events as a real one's arrive through the window's event loop.
class GamepadEvents : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The test's window is hidden and never has the focus; SDL drops a pad's events without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        m_index = index;
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index)) << "SDL gives the virtual pad a controller's mapping";
        Frame();
        ASSERT_EQ(window->gamepads().openCount(), 1u);
    }
    void TearDown() override {
        if (pad != nullptr) {
            SDL_JoystickClose(pad);
            SDL_JoystickDetachVirtual(m_index);
        }
        WindowTest::TearDown();
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
    }
    // A frame of the window: SDL reads the pad, the events land in the input the frame samples.
    const InputState& Frame() {
        host.RunFrame();
        return runtime().input();
    }

    SDL_Joystick* pad = nullptr;
    int m_index = -1;
};

TEST_F(GamepadEvents, StickTriggersAndButtonsArriveAsTheGamesAxesAndKeys) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed away: forward
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    const InputState& input = Frame();
    EXPECT_NEAR(AxisOf(input, Gamepad::kStickX), 1.0f, 1e-3f);
    EXPECT_NEAR(AxisOf(input, Gamepad::kStickY), 1.0f, 1e-3f);
    EXPECT_NEAR(AxisOf(input, Gamepad::kDrive), 1.0f, 1e-3f);
    EXPECT_TRUE(WentDown(input, Gamepad::kA));
    EXPECT_TRUE(Holds(input, Gamepad::kA));

    // Values hold from frame to frame until the pad reports others; a press goes down once.
    Frame();
    EXPECT_NEAR(AxisOf(runtime().input(), Gamepad::kStickX), 1.0f, 1e-3f);
    EXPECT_FALSE(WentDown(runtime().input(), Gamepad::kA));
    EXPECT_TRUE(Holds(runtime().input(), Gamepad::kA));

    // Inside the dead zone the stick reads 0; the left trigger brakes; the button lets go.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    // SDL spreads a virtual pad's trigger over the axis's whole range: its middle is half pressed.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    Frame();
    EXPECT_EQ(AxisOf(runtime().input(), Gamepad::kStickX), 0.0f);
    EXPECT_NEAR(AxisOf(runtime().input(), Gamepad::kBrake), 0.5f, 1e-2f);
    EXPECT_FALSE(Holds(runtime().input(), Gamepad::kA));
    EXPECT_TRUE(WentDown(runtime().input(), Gamepad::kStart));

    // The pad unplugged lets go of all it held.
    SDL_JoystickClose(pad);
    pad = nullptr;
    SDL_JoystickDetachVirtual(m_index);
    Frame();
    EXPECT_EQ(window->gamepads().openCount(), 0u);
    EXPECT_FALSE(Holds(runtime().input(), Gamepad::kStart));
    EXPECT_EQ(AxisOf(runtime().input(), Gamepad::kBrake), 0.0f);
    EXPECT_EQ(AxisOf(runtime().input(), Gamepad::kStickY), 0.0f);
}

TEST(GamepadStick, TheDeadZoneIsTakenOutAndTheRestRunsToOne) {
    EXPECT_EQ(SdlGamepadMapper::StickValue(0), 0.0f);
    EXPECT_EQ(SdlGamepadMapper::StickValue(4000), 0.0f);
    EXPECT_NEAR(SdlGamepadMapper::StickValue(32767), 1.0f, 1e-6f);
    EXPECT_NEAR(SdlGamepadMapper::StickValue(-32768), -1.0f, 1e-6f);
    const float half = SdlGamepadMapper::StickValue(static_cast<std::int16_t>(32767 * 0.575f));
    EXPECT_NEAR(half, 0.5f, 1e-3f);
}

} // namespace
