/*
 * Feeds simulated controller input to a headless runtime and checks which on-screen buttons fire
 * and how the joystick moves. The fixture puts the button mapper on a canvas; tests hang named
 * buttons under it whose handlers append their names to one shared list. A tap queues a key, runs
 * a frame with it and another without it, and the test then compares the list. Nothing empties
 * that list automatically, so a test clears it whenever earlier presses would spoil the next
 * check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/controls/Gamepad.h"
#include "platform/controls/GamepadButtons.h"
#include "platform/controls/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPlacement.h"

namespace {

class GamepadControls : public ::testing::Test {
protected:
    HeadlessHost host; // 1280 x 720
    Runtime& rt = host.runtime();
    SceneObject* canvas = nullptr;
    std::vector<std::string> pressed;

    void SetUp() override {
        canvas = &rt.CreateObject("Canvas");
        canvas->Add<Canvas>();
        canvas->Add<GamepadButtons>();
    }
    Button& AddButton(const std::string& name, Vec2 at) {
        SceneObject& object = rt.CreateObject(name, canvas);
        UiPlacement& place = *object.Add<UiPlacement>();
        place.anchorOffset = at;
        place.size = Vec2(160.0f, 80.0f);
        object.Add<Image>();
        Button& button = *object.Add<Button>();
        // The name is captured by value because the parameter is only a reference and the handler
        // runs long after this call has returned.
        button.AddHandler([this, name] { pressed.push_back(name); });
        return button;
    }
    // The controller's button goes down for one frame, then up.
    void Tap(const char* key) {
        rt.pendingInput().keysDown.emplace_back(key);
        rt.pendingInput().keysHeld.emplace_back(key);
        host.RunFrame();
        // The comparison is by text, not by pointer. The second frame runs with the key no longer
        // held, so the next tap starts from a released key.
        std::erase(rt.pendingInput().keysHeld, key);
        host.RunFrame();
    }
};

// Each face button presses the first of its buttons that is showing; a button switched off, not
// pressable or out of sight is passed over for the next, and one with none showing presses nothing.
TEST_F(GamepadControls, FaceButtonsPressTheFirstOfTheirButtonsThatIsShowing) {
    Button& hand = AddButton("HandBtn", {0.0f, 0.0f});
    Button& enter = AddButton("PlayerCarBtn", {300.0f, 0.0f});
    // This one exists but is switched off, so its name must not turn up in any list below.
    AddButton("PlayerBtn", {300.0f, -200.0f}).object().SetActivated(false);
    AddButton("PunchButton", {-300.0f, 0.0f});
    host.RunFrame();

    const struct {
        const char* key;
        std::vector<std::string> want;
    } cases[] = {{Gamepad::kA, {"HandBtn"}},      {Gamepad::kX, {"PunchButton"}}, {Gamepad::kY, {}},
                 {Gamepad::kB, {"PlayerCarBtn"}}, {Gamepad::kStart, {}},          {"gamepad back", {}}};
    for (const auto& c : cases) {
        pressed.clear();
        Tap(c.key);
        EXPECT_EQ(pressed, c.want) << c.key;
    }

    // With the hand off, A falls through to the car button that B pressed in the table, so one
    // button can be reached from two keys.
    hand.object().SetActivated(false);
    pressed.clear();
    Tap(Gamepad::kA);
    EXPECT_EQ(pressed, (std::vector<std::string>{"PlayerCarBtn"})) << "the hand hidden: the car";
    enter.pressable = false;
    pressed.clear();
    Tap(Gamepad::kA);
    EXPECT_TRUE(pressed.empty());

    // Held down over many frames it presses once.
    hand.object().SetActivated(true);
    pressed.clear();
    // The down entry is queued once while the held entry stays for all five frames. Reacting to
    // held keys would list HandBtn several times.
    rt.pendingInput().keysDown.emplace_back(Gamepad::kA);
    rt.pendingInput().keysHeld.emplace_back(Gamepad::kA);
    host.RunFrames(5);
    EXPECT_EQ(pressed, (std::vector<std::string>{"HandBtn"}));
}

// Start pauses; with the pause panel over the screen the game's buttons cannot be reached, and Start
// then resumes.
TEST_F(GamepadControls, StartPausesAndAPanelOverTheButtonsKeepsThemFromTheController) {
    Button& pause = AddButton("PauseButton", {-500.0f, 300.0f});
    AddButton("HandBtn", {0.0f, 0.0f});
    SceneObject& panel = rt.CreateObject("PausePanel", canvas);
    panel.Add<UiPlacement>()->Stretch();
    panel.Add<Image>();
    SceneObject* resumeParent = &panel;
    // Built by hand because AddButton parents to the canvas. As a child of the panel this button
    // shows and hides with it, so the first Start finds only the pause button.
    Button& resume = *[&] {
        SceneObject& object = rt.CreateObject("ResumeButton", resumeParent);
        UiPlacement& place = *object.Add<UiPlacement>();
        place.size = Vec2(200.0f, 80.0f);
        object.Add<Image>();
        Button* button = object.Add<Button>();
        button->AddHandler([this] { pressed.push_back("ResumeButton"); });
        return button;
    }();
    // These handlers come on top of the ones that log the name, so one press both records itself
    // and flips the panel.
    pause.AddHandler([&panel] { panel.SetActivated(true); });
    resume.AddHandler([&panel] { panel.SetActivated(false); });
    panel.SetActivated(false);
    host.RunFrame();

    Tap(Gamepad::kStart);
    EXPECT_EQ(pressed, (std::vector<std::string>{"PauseButton"}));
    EXPECT_TRUE(panel.IsActive());
    pressed.clear();
    Tap(Gamepad::kA);
    EXPECT_TRUE(pressed.empty()) << "the hand lies under the pause panel";
    Tap(Gamepad::kStart);
    EXPECT_EQ(pressed, (std::vector<std::string>{"ResumeButton"}));
    EXPECT_FALSE(panel.IsActive());
}

// The left stick walks as the keys do, by as much as it is pushed, and lets go when centred.
TEST_F(GamepadControls, TheLeftStickMovesTheJoystickByHowFarItIsPushed) {
    Joystick& joystick = *rt.CreateObject("Joystick").Add<Joystick>();
    auto& axes = rt.pendingInput().axes;
    axes[Gamepad::kStickX] = 0.5f;
    axes[Gamepad::kStickY] = -0.25f;
    host.RunFrame();
    EXPECT_TRUE(joystick.held());
    EXPECT_NEAR(joystick.Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(joystick.Vertical(), -0.25f, 1e-5f);
    // A push of (1, 1) has length 1.414; cut back to length 1 it leaves 0.7071 on each axis. The
    // earlier (0.5, -0.25) is shorter than 1 and passes unchanged.
    axes[Gamepad::kStickX] = 1.0f;
    axes[Gamepad::kStickY] = 1.0f;
    host.RunFrame();
    EXPECT_NEAR(joystick.Horizontal(), 0.70710678f, 1e-5f) << "no faster diagonally";
    axes[Gamepad::kStickX] = 0.0f;
    axes[Gamepad::kStickY] = 0.0f;
    host.RunFrame();
    EXPECT_FALSE(joystick.held());
}

} // namespace
