#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <SDL.h>

#include "ScreenImage.h"
#include "WindowFixture.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPlacement.h"
#include "support/OutsideWait.h"

namespace {

const Vec4 kPanel{0.1f, 0.5f, 0.2f, 1.0f};

class UiPainting : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        shot = std::filesystem::temp_directory_path() / ("fe-ui-" + std::to_string(::getpid()) + ".png");
        SceneObject& canvas = runtime().CreateObject("Canvas");
        canvas.Add<Canvas>();
        // A 400 x 200 panel whose lower-left corner is at the screen centre (reference units).
        SceneObject& panel = runtime().CreateObject("Panel", &canvas);
        UiPlacement& rect = *panel.Add<UiPlacement>();
        rect.size = Vec2(400.0f, 200.0f);
        rect.pivot = Vec2(0.0f);
        panel.Add<Image>()->color = kPanel;
        button = panel.Add<Button>();
        button->AddHandler([this] { ++presses; });
        SceneObject& label = runtime().CreateObject("Label", &panel);
        label.Add<UiPlacement>()->Stretch();
        Text& text = *label.Add<Text>();
        text.text = "HELLO";
        text.fontSize = 60;
        text.color = Vec4(1.0f);
    }
    void TearDown() override {
        std::error_code ignored;
        if (!std::getenv("FE_KEEP_SHOT"))
            std::filesystem::remove(shot, ignored);
        WindowTest::TearDown();
    }

    ScreenImage Capture() {
        EXPECT_TRUE(window->SaveScreenshot(shot));
        return ScreenImage::Load(shot);
    }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // A mouse button event at a point in pixels from the bottom left of a 1280 x 720 window.
    void Mouse(Uint32 type, Vec2 point, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(point.x);
        e.button.y = static_cast<Sint32>(720.0f - point.y);
        Push(e);
    }
    void Finger(Uint32 type, Vec2 point) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 5;
        e.tfinger.x = point.x / 1280.0f;
        e.tfinger.y = 1.0f - point.y / 720.0f;
        Push(e);
    }

    std::filesystem::path shot;
    Button* button = nullptr;
    int presses = 0;
};

struct ScreenCase {
    int width;
    int height;
};

class UiScaling : public UiPainting, public ::testing::WithParamInterface<ScreenCase> {};

// The panel sits where its rect transform puts it on a canvas scaled to the screen, in its colour, with
// its text drawn in the real font over it.
TEST_P(UiScaling, PaintsThePanelAtItsPlaceWithItsText) {
    const ScreenCase& c = GetParam();
    if (c.width != 1280) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), c.width, c.height);
        WaitOutside([&] { return runtime().application().screenWidth == c.width; }, [&] { host.RunFrame(); },
                    std::chrono::milliseconds(10));
        ASSERT_EQ(runtime().application().screenWidth, c.width);
    }
    host.RunFrame();
    EXPECT_TRUE(window->imgui().hasUiFont());
    const ScreenImage image = Capture();
    ASSERT_EQ(image.width, c.width);
    const float scale = static_cast<float>(c.width) / 1280.0f;
    // The panel covers x in [w/2, w/2 + 400 s) and, from the top, y in [h/2 - 200 s, h/2).
    const int left = c.width / 2, top = c.height / 2 - static_cast<int>(200.0f * scale);
    const int right = left + static_cast<int>(400.0f * scale), bottom = c.height / 2;
    for (const auto& [x, y] : {std::pair{left + 3, top + 3}, std::pair{right - 3, bottom - 3}}) {
        const glm::ivec3 p = image.At(x, y);
        EXPECT_NEAR(p.g, Bytes(kPanel).g, 3) << "panel corner " << x << "," << y;
        EXPECT_NEAR(p.r, Bytes(kPanel).r, 3);
    }
    for (const auto& [x, y] : {std::pair{left - 4, top + 10}, std::pair{left + 10, top - 4}}) {
        EXPECT_LT(image.At(x, y).g, 20) << "outside the panel " << x << "," << y;
    }
    int white = 0, whiteOutsideMiddle = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const glm::ivec3 p = image.At(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                ++white;
                const bool middle = std::abs(y - (top + bottom) / 2) < static_cast<int>(45.0f * scale);
                whiteOutsideMiddle += middle ? 0 : 1;
            }
        }
    }
    EXPECT_GT(white, static_cast<int>(400.0f * scale * scale)) << "the text was not drawn";
    EXPECT_EQ(whiteOutsideMiddle, 0) << "the text is centred vertically in its box";
}

INSTANTIATE_TEST_SUITE_P(Screens, UiScaling, ::testing::Values(ScreenCase{1280, 720}, ScreenCase{640, 360}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A tap presses the button it starts and ends on, once; the held button is shaded; sliding off
// presses nothing; a touch is one tap even though SDL also reports it as a pointer click.
TEST_F(UiPainting, TapsPressButtonsTheyStartAndEndOn) {
    const Vec2 onButton(840.0f, 460.0f);
    const Vec2 offButton(100.0f, 100.0f);
    Mouse(SDL_MOUSEBUTTONDOWN, onButton);
    host.RunFrame();
    EXPECT_EQ(presses, 0);
    const glm::ivec3 held = Capture().At(645, 250);
    EXPECT_NEAR(held.g, static_cast<int>(Bytes(kPanel).g * 0.78f), 3) << "pressed shade";
    Mouse(SDL_MOUSEBUTTONUP, onButton);
    host.RunFrame();
    EXPECT_EQ(presses, 1);
    EXPECT_NEAR(Capture().At(645, 250).g, Bytes(kPanel).g, 3) << "released";

    Mouse(SDL_MOUSEBUTTONDOWN, onButton);
    host.RunFrame();
    Mouse(SDL_MOUSEBUTTONUP, offButton);
    host.RunFrame();
    EXPECT_EQ(presses, 1) << "slid off";

    Finger(SDL_FINGERDOWN, onButton);
    Mouse(SDL_MOUSEBUTTONDOWN, onButton, SDL_TOUCH_MOUSEID);
    host.RunFrame();
    Finger(SDL_FINGERUP, onButton);
    Mouse(SDL_MOUSEBUTTONUP, onButton, SDL_TOUCH_MOUSEID);
    host.RunFrame();
    EXPECT_EQ(presses, 2) << "one touch, one press";

    button->pressable = false;
    Mouse(SDL_MOUSEBUTTONDOWN, onButton);
    Mouse(SDL_MOUSEBUTTONUP, onButton);
    host.RunFrame();
    EXPECT_EQ(presses, 2) << "not pressable";
    const glm::ivec3 disabled = Capture().At(645, 250);
    EXPECT_NEAR(disabled.g, static_cast<int>(std::round(Bytes(kPanel).g * 0.78f * 0.5f)), 4)
        << "the disabled tint, half see-through over black";
}

// A pedal acts while held: held() is set while the mouse or a finger that went down on the button is
// still over it, and cleared when it slides off or lets go.
TEST_F(UiPainting, ButtonsKnowWhileTheyAreHeld) {
    const Vec2 onButton(840.0f, 460.0f);
    const Vec2 offButton(100.0f, 100.0f);
    auto motion = [this](Vec2 point) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Sint32>(point.x);
        e.motion.y = static_cast<Sint32>(720.0f - point.y);
        e.motion.state = SDL_BUTTON_LMASK;
        Push(e);
    };
    host.RunFrame();
    EXPECT_FALSE(button->held());
    Mouse(SDL_MOUSEBUTTONDOWN, onButton);
    host.RunFrame();
    EXPECT_TRUE(button->held());
    host.RunFrames(3);
    EXPECT_TRUE(button->held()) << "still held a few frames on";
    motion(offButton);
    host.RunFrame();
    EXPECT_FALSE(button->held()) << "slid off";
    motion(onButton);
    host.RunFrame();
    EXPECT_TRUE(button->held()) << "back on";
    Mouse(SDL_MOUSEBUTTONUP, onButton);
    host.RunFrame();
    EXPECT_FALSE(button->held());

    Finger(SDL_FINGERDOWN, onButton);
    Mouse(SDL_MOUSEBUTTONDOWN, onButton, SDL_TOUCH_MOUSEID);
    host.RunFrame();
    EXPECT_TRUE(button->held()) << "a finger";
    Finger(SDL_FINGERUP, onButton);
    Mouse(SDL_MOUSEBUTTONUP, onButton, SDL_TOUCH_MOUSEID);
    host.RunFrame();
    EXPECT_FALSE(button->held());
}

// A held button shows its press: its face is darker under the finger than once let go, and a hold set
// by something other than the pointer (a pedal held by the gamepad) shows the same.
TEST_F(UiPainting, AHeldButtonIsDrawnDarkerThanReleased) {
    const Vec2 onButton(840.0f, 460.0f);
    const int x = 660;
    const int y = 720 - 375; // inside the panel, clear of its label
    host.RunFrame();
    const glm::ivec3 released = Capture().At(x, y);
    EXPECT_NEAR(released.g, Bytes(kPanel).g, 6) << "the panel as it is";
    Mouse(SDL_MOUSEBUTTONDOWN, onButton);
    host.RunFrame();
    ASSERT_TRUE(button->held());
    const glm::ivec3 held = Capture().At(x, y);
    EXPECT_LT(held.g, released.g - 15) << "darker while held";
    EXPECT_GT(held.g, held.r) << "the same hue, shaded";
    Mouse(SDL_MOUSEBUTTONUP, onButton);
    host.RunFrame();
    EXPECT_NEAR(Capture().At(x, y).g, released.g, 2) << "back once let go";

    button->SetHeld(true);
    host.RunFrame();
    EXPECT_LT(Capture().At(x, y).g, released.g - 15) << "held by other means";
    button->SetHeld(false);
}

// A turned image is drawn turned about its pivot, counter-clockwise, while its rectangle stays where it
// was for layout: the panel turned a quarter round its lower-left corner at the screen's middle stands
// up and to the left of it instead of lying to the right.
TEST_F(UiPainting, AnImageIsDrawnTurnedAboutItsPivot) {
    const auto green = [](const glm::ivec3& c) { return c.g > c.r + 60 && c.g > c.b + 60; };
    // Pixels from the top left: one inside the panel as laid out, one inside it turned.
    const glm::ivec2 laidOut(1010, 720 - 380);
    const glm::ivec2 turned(540, 720 - 600);
    host.RunFrame();
    ScreenImage flat = Capture();
    EXPECT_TRUE(green(flat.At(laidOut.x, laidOut.y)));
    EXPECT_FALSE(green(flat.At(turned.x, turned.y)));

    runtime().FindObject("Panel")->Get<Image>()->rotation = 90.0f;
    host.RunFrame();
    ScreenImage up = Capture();
    EXPECT_FALSE(green(up.At(laidOut.x, laidOut.y)));
    EXPECT_TRUE(green(up.At(turned.x, turned.y)));
    EXPECT_FALSE(green(up.At(740, 720 - 600))) << "not to the right of the pivot";
    EXPECT_FALSE(green(up.At(540, 720 - 300))) << "not below the pivot";
}

} // namespace
