/*
 * Feeds SDL events to a hidden window and checks that the text lines its recorder emits rebuild
 * the same input elsewhere. Two runtimes advance in step: the window drives the recorded one, and
 * a ScriptedDriver executes the lines on the replayed one. In each frame the events are pushed,
 * the window runs and tells its lines, the driver executes them, the replayed host runs, and only
 * then are the two InputState values compared.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/InputCommands.h"
#include "automation/PlayerCommands.h"
#include "automation/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/window/SdlWindowHost.h"
#include "support/SanitizerQuiet.h"
#include "support/SdlEvents.h"
#include "support/XvfbDisplay.h"

namespace {

// An axis without an entry reads as 0, so a missing entry and a stored 0 compare equal.
float Axis(const InputState& in, const char* name) {
    const auto it = in.axes.find(name);
    return it == in.axes.end() ? 0.0f : it->second;
}

// Takes a copy to sort, since the order in which keys are listed is not part of what must match.
std::vector<std::string> Sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// What a frame sampled, bit for bit where it is a number.
void ExpectSame(const InputState& window, const InputState& replay, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(window.backKeyDown, replay.backKeyDown);
    for (const char* axis : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) {
        EXPECT_EQ(Axis(window, axis), Axis(replay, axis)) << axis;
    }
    for (int i = 0; i < InputState::kPointerButtons; ++i) {
        EXPECT_EQ(window.pointerHeld[i], replay.pointerHeld[i]) << i;
        EXPECT_EQ(window.pointerDown[i], replay.pointerDown[i]) << i;
        EXPECT_EQ(window.pointerUp[i], replay.pointerUp[i]) << i;
    }
    EXPECT_EQ(window.pointerPosition, replay.pointerPosition);
    EXPECT_EQ(window.pointerFromTouch, replay.pointerFromTouch);
    EXPECT_EQ(Sorted(window.keysHeld), Sorted(replay.keysHeld));
    EXPECT_EQ(Sorted(window.keysDown), Sorted(replay.keysDown));
    // Stops here on a mismatch, because the loop below indexes both lists with one index. It
    // leaves only this function; the test goes on to the next frame.
    ASSERT_EQ(window.touches.size(), replay.touches.size());
    for (std::size_t i = 0; i < window.touches.size(); ++i) {
        EXPECT_EQ(window.touches[i].finger, replay.touches[i].finger);
        EXPECT_EQ(window.touches[i].position, replay.touches[i].position);
        EXPECT_EQ(window.touches[i].movedBy, replay.touches[i].movedBy);
        EXPECT_EQ(window.touches[i].phase, replay.touches[i].phase);
    }
}

// The window's input, told as driver lines and played into a headless runtime frame by frame, is the
// same input: several events a frame, clicks within one frame, drags whose moves add up, a finger up and
// down again in one frame, key repeats, touch-made clicks, a focus loss with everything held.
TEST(InputRecording, TheWindowsLinesReplayIntoTheSameInputFrameForFrame) {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (display.status() == XvfbDisplay::Status::NotInstalled) {
        GTEST_SKIP() << display.message();
    }
    ASSERT_EQ(display.status(), XvfbDisplay::Status::Ready) << display.message();
    KeepGraphicsLibrariesLoaded();

    HeadlessHost recorded;
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    auto window = std::make_unique<SdlWindowHost>(recorded.runtime(), options);
    ASSERT_TRUE(window->ok());
    // Takes in events already queued by opening the window before the recorder is set, so they are
    // not told as lines.
    window->PollEvents();
    std::vector<std::string> lines;
    window->SetInputRecorder([&lines](const std::string& line) { lines.push_back(line); });

    HeadlessHost replayed;
    std::ostringstream out;
    ScriptedDriver driver(replayed, out);
    AddInputCommands(driver, false);
    AddPlayerCommands(driver); // pointer

    // One inner list is one frame, and state carries over between them. Finger 40 goes down at x
    // 0.31 in frame 1 and moves to 0.333 and then 0.35 in frame 2, a net 0.04. The empty lists
    // check frames in which nothing new arrives while earlier input may still be held. Frame 6
    // releases W after the focus was lost in frame 5.
    const std::vector<std::vector<SDL_Event>> frames = {
        {Motion(100, 200, 3, -1), Motion(110, 190, 7, 2), Wheel(1.5f), Key(SDL_KEYDOWN, SDLK_w)},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 333, 444),
         Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 333, 444), Key(SDL_KEYDOWN, SDLK_w, 1),
         Finger(SDL_FINGERDOWN, 40, 0.31f, 0.77f)},
        {Finger(SDL_FINGERMOTION, 40, 0.333f, 0.7f), Finger(SDL_FINGERMOTION, 40, 0.35f, 0.6123f),
         Finger(SDL_FINGERDOWN, 41, 0.9f, 0.1f), Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE)},
        {},
        {Finger(SDL_FINGERUP, 40, 0.36f, 0.6f), Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f),
         Finger(SDL_FINGERUP, 42, 0.51f, 0.5f),
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360, SDL_TOUCH_MOUSEID)},
        {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2), Key(SDL_KEYDOWN, SDLK_LSHIFT), FocusLost()},
        {Key(SDL_KEYUP, SDLK_w), Motion(5, 5, -2, 0)},
        {},
    };
    int frame = 0;
    for (const std::vector<SDL_Event>& events : frames) {
        // Copied because SDL_PushEvent takes a pointer to a non-const event.
        for (SDL_Event event : events) {
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
        // Drops the previous frame's lines, which would otherwise be executed again.
        lines.clear();
        window->RunFrame(recorded.frameStep());
        int number = 0;
        for (const std::string& line : lines) {
            // The lines must run before replayed.RunFrame(), so that its frame samples them just
            // as the window's frame sampled the events.
            driver.Execute(line, ++number);
        }
        replayed.RunFrame();
        ExpectSame(recorded.runtime().input(), replayed.runtime().input(), frame++);
    }
    EXPECT_EQ(out.str(), "") << "the driver refused a line the window told";
    // The recorder refers to lines, which is declared after window and so would be destroyed
    // before it; closing the window here keeps that reference valid for as long as it exists.
    window.reset();
}

} // namespace
