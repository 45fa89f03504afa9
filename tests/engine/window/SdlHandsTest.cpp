/*
 * Drives a window through SdlHands and reads the outcome back through Input, so keys, fingers and
 * controller values make the whole trip through SDL's events and the window's mappers. The fixture
 * swaps the base class's window for one that ignores user input and connects the hands to it. Each
 * test then acts on the hands, runs a frame and checks the input of that frame.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "WindowFixture.h"
#include "engine/window/SdlHands.h"
#include "platform/Input.h"
#include "platform/controls/Gamepad.h"

namespace {

// The hands in a window make SDL events, which the window's own mappers turn into the input the headless
// hands write: a window that takes no person's input takes the hands' and nothing else.
class SdlHandsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        host.SetFrameHooks({}, {});
        // Emptied before the new window is made: assigning alone would construct the second while
        // the first still lived.
        window.reset();
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.ignoreUserInput = true; // as the bot's and a script's window
        window = std::make_unique<SdlWindowHost>(host.runtime(), options);
        ASSERT_TRUE(window->ok());
        host.SetFrameHooks([this] { window->BeginFrame(); }, [this] { window->EndFrame(false); });
        hands = std::make_unique<SdlHands>(runtime());
        // The window gets a plain pointer; the fixture keeps ownership of the hands.
        window->TakeInputOf(hands.get());
        host.RunFrames(2); // the controller's arrival
    }
    void TearDown() override {
        hands.reset();
        WindowTest::TearDown();
    }

    // Copies the touch into the fixture's member, so the pointer outlives the call but the next
    // call overwrites what it points to. Null when no touch has that index.
    const Touch* Finger(int index) {
        return index < Input::TouchCount() ? &(touch = Input::TouchAt(index)) : nullptr;
    }

    std::unique_ptr<SdlHands> hands;
    Touch touch;
};

TEST_F(SdlHandsTest, KeysAndFingersArriveAsTheMapperMakesThem) {
    hands->KeyDown("f");
    SDL_Event foreign;
    SDL_zero(foreign);
    foreign.type = SDL_KEYDOWN;
    foreign.key.keysym.sym = SDLK_g;
    SDL_PushEvent(&foreign); // nobody's hands: the window takes no person's input
    host.RunFrame();
    EXPECT_TRUE(Input::KeyWentDown("f"));
    EXPECT_FALSE(Input::KeyHeld("g"));
    hands->KeyUp("f");
    hands->KeyDown("escape");
    host.RunFrame();
    EXPECT_FALSE(Input::KeyHeld("f"));
    EXPECT_TRUE(Input::BackPressed());

    struct Step {
        const char* what;
        Vec2 at;
        Touch::Phase phase;
    };
    // The rest step sends nothing, so Held has to come from the frame passing alone.
    const Step steps[] = {
        {"down", {200.0f, 150.0f}, Touch::Phase::Down},
        {"rest", {200.0f, 150.0f}, Touch::Phase::Held},
        {"move", {260.0f, 190.0f}, Touch::Phase::Moved},
        {"up", {260.0f, 190.0f}, Touch::Phase::Up},
    };
    for (const Step& step : steps) {
        const std::string what = step.what;
        if (what == "down") {
            hands->FingerDown(7, step.at);
        } else if (what == "move") {
            hands->FingerMove(7, step.at);
        } else if (what == "up") {
            hands->FingerUp(7, step.at);
        }
        host.RunFrame();
        // A lifted finger is still listed in the frame that reports Up, so the count is 1 in all
        // four steps and drops to 0 a frame later.
        ASSERT_EQ(Input::TouchCount(), 1) << what;
        const Touch* t = Finger(0);
        EXPECT_EQ(t->finger, 0) << what << ": the window numbers fingers from 0";
        EXPECT_EQ(t->phase, step.phase) << what;
        EXPECT_NEAR(t->position.x, step.at.x, 0.01f) << what;
        EXPECT_NEAR(t->position.y, step.at.y, 0.01f) << what;
    }
    host.RunFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlHandsTest, TheControllersStickAndTriggersReadBackAsSet) {
    ASSERT_TRUE(hands->hasController()) << SDL_GetError();
    EXPECT_EQ(window->gamepads().openCount(), 1u) << "the window opens the hands' controller";
    struct Case {
        float stick, drive, brake;
    };
    // A stick of 0.01 has to survive the mapper's dead zone, where even a raw 4000 of 32767 reads
    // as 0, so the hands must send a deflection already beyond it. The final zeros show that
    // nothing lingers from the case before.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f}, {-0.3f, 0.3f, 0.0f}, {1.0f, 0.0f, 0.6f}, {0.01f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        hands->Controller(c.stick, c.drive, c.brake);
        host.RunFrame();
        EXPECT_NEAR(Input::Axis(Gamepad::kStickX), c.stick, 1e-3f) << c.stick;
        EXPECT_NEAR(Input::Axis(Gamepad::kDrive), c.drive, 1e-3f) << c.drive;
        EXPECT_NEAR(Input::Axis(Gamepad::kBrake), c.brake, 1e-3f) << c.brake;
        // Controller takes no forward value for the stick, so this axis stays at exactly 0.
        EXPECT_EQ(Input::Axis(Gamepad::kStickY), 0.0f);
    }
}

} // namespace
