#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>

#include "WindowFixture.h"
#include "engine/window/SdlInputMapper.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/Runtime.h"

#include "support/SdlEvents.h"

namespace {

bool Has(const std::vector<std::string>& keys, const char* key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

using SdlInput = WindowTest;

// Events between two frames are what the next frame's input shows: positions in pixels from the bottom
// left, pointer axes as movements, edges for one frame and held state until released.
TEST_F(SdlInput, EventsBecomeTheNextFramesInput) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 200;
    motion.motion.xrel = 10;
    motion.motion.yrel = -5;
    Push(motion);
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.0f;
    Push(wheel);
    Push(Key(SDL_KEYDOWN, SDLK_w));
    Push(Key(SDL_KEYDOWN, SDLK_UP));
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Push(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    host.RunFrame();

    const InputState& in = runtime().input();
    EXPECT_EQ(in.pointerPosition, Vec2(100.0f, 520.0f));
    EXPECT_FLOAT_EQ(in.axes.at("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(in.axes.at("Mouse Y"), 0.5f);
    EXPECT_FLOAT_EQ(in.axes.at("Mouse ScrollWheel"), 0.2f);
    EXPECT_TRUE(in.pointerDown[0]);
    EXPECT_TRUE(in.pointerHeld[0]);
    EXPECT_FALSE(in.pointerHeld[1]);
    for (const char* key : {Keys::W, Keys::Up, Keys::Escape}) {
        EXPECT_TRUE(Has(in.keysDown, key)) << key;
        EXPECT_TRUE(Has(in.keysHeld, key)) << key;
    }
    EXPECT_TRUE(in.backKeyDown);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].finger, 0);
    EXPECT_EQ(in.touches[0].phase, Touch::Phase::Down);
    EXPECT_EQ(in.touches[0].position, Vec2(640.0f, 540.0f));
    EXPECT_TRUE(Input::KeyHeld(Keys::W));
    EXPECT_TRUE(Input::PointerWentDown(0));

    // Nothing new: edges and movements are gone, held state stays, the touch rests.
    Push(Key(SDL_KEYDOWN, SDLK_w)); // a second down without an up (key repeat) is not a new press
    host.RunFrame();
    EXPECT_FALSE(in.pointerDown[0]);
    EXPECT_TRUE(in.pointerHeld[0]);
    EXPECT_EQ(in.axes.count("Mouse X"), 0u);
    EXPECT_TRUE(in.keysDown.empty());
    EXPECT_TRUE(Has(in.keysHeld, "w"));
    EXPECT_FALSE(in.backKeyDown);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].phase, Touch::Phase::Held);

    Push(Finger(SDL_FINGERMOTION, 77, 0.75f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200));
    Push(Key(SDL_KEYUP, SDLK_w));
    host.RunFrame();
    EXPECT_TRUE(in.pointerUp[0]);
    EXPECT_FALSE(in.pointerHeld[0]);
    EXPECT_FALSE(Has(in.keysHeld, "w"));
    EXPECT_TRUE(Has(in.keysHeld, "up"));
    ASSERT_EQ(in.touches.size(), 2u);
    EXPECT_EQ(in.touches[0].phase, Touch::Phase::Moved);
    EXPECT_EQ(in.touches[0].movedBy, Vec2(320.0f, 0.0f));
    EXPECT_EQ(in.touches[1].finger, 1);
    EXPECT_EQ(in.touches[1].phase, Touch::Phase::Down);

    Push(Finger(SDL_FINGERUP, 77, 0.75f, 0.25f));
    host.RunFrame();
    ASSERT_EQ(in.touches.size(), 2u);
    EXPECT_EQ(in.touches[0].phase, Touch::Phase::Up);
    host.RunFrame();
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].finger, 1);
}

// Losing focus lets go of everything held: the releases would never arrive.
TEST_F(SdlInput, LosingFocusReleasesHeldKeysButtonsAndTouches) {
    Push(Key(SDL_KEYDOWN, SDLK_d));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    Push(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    host.RunFrame();
    ASSERT_TRUE(Input::KeyHeld("d"));
    ASSERT_TRUE(Input::PointerHeld(1));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    host.RunFrame();
    EXPECT_FALSE(Input::KeyHeld("d"));
    EXPECT_FALSE(Input::PointerHeld(1));
    EXPECT_TRUE(Input::PointerWentUp(1));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, Touch::Phase::Cancelled);
    host.RunFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// The mapper names every key the game knows exactly as the game's table does, whatever SDL calls it
// ("Left Shift", "Return", "A"); a key outside the table keeps SDL's name in lower case, which the table
// does not know.
TEST(SdlInputKeyNames, TheMapperSpeaksTheGamesKeyTable) {
    const struct {
        SDL_Keycode sdl;
        const char* key;
    } cases[] = {
        {SDLK_w, Keys::W},
        {SDLK_a, Keys::A},
        {SDLK_s, Keys::S},
        {SDLK_d, Keys::D},
        {SDLK_f, Keys::F},
        {SDLK_g, Keys::G},
        {SDLK_c, Keys::C},
        {SDLK_z, Keys::Z},
        {SDLK_0, Keys::Digit0},
        {SDLK_9, Keys::Digit9},
        {SDLK_UP, Keys::Up},
        {SDLK_DOWN, Keys::Down},
        {SDLK_LEFT, Keys::Left},
        {SDLK_RIGHT, Keys::Right},
        {SDLK_SPACE, Keys::Space},
        {SDLK_RETURN, Keys::Return},
        {SDLK_KP_ENTER, Keys::Return},
        {SDLK_ESCAPE, Keys::Escape},
        {SDLK_LSHIFT, Keys::LeftShift},
        {SDLK_AC_BACK, Keys::PhoneBack},
        {SDLK_F1, Keys::F1},
        {SDLK_F5, Keys::F5},
        {SDLK_F12, Keys::F12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlInputMapper::KeyName(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
        EXPECT_TRUE(Keys::Known(c.key)) << c.key;
    }
    EXPECT_EQ(SdlInputMapper::KeyName(SDLK_PAGEUP), "pageup");
    EXPECT_FALSE(Keys::Known("pageup"));
    EXPECT_FALSE(Keys::Known("W")) << "names are lower case, as the window gives them";
    EXPECT_FALSE(Keys::Known("nosuchkey"));
    EXPECT_FALSE(Keys::Known(""));
}

// Every name of the table is there once, and the back key is Escape or the phone's back button only.
TEST(SdlInputKeyNames, TheTableHoldsEachNameOnce) {
    const auto all = Keys::All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_STRNE(all[i], all[j]);
        }
        EXPECT_EQ(Keys::IsBack(all[i]),
                  std::string_view(all[i]) == Keys::Escape || std::string_view(all[i]) == Keys::PhoneBack)
            << all[i];
    }
}

} // namespace
