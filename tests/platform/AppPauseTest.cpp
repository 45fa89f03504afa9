#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/HeadlessHost.h"
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/Time.h"

// The application counts as paused while the host has it in the background or a screen of the system's
// own covers it; the pause hooks hear each change of that once, and a paused frame moves no scaled time
// and gives the game no input.
namespace {

class Ear : public Component {
public:
    std::vector<std::string>* heard = nullptr;
    // Covers the game again from inside the resume hook, as an app-open ad shown on return does.
    bool coverOnResume = false;

    void OnAppPause(bool paused) override {
        heard->push_back(paused ? "pause" : "resume");
        if (!paused && coverOnResume) {
            coverOnResume = false;
            object().runtime().SetCovered(true);
        }
    }
};

struct Step {
    // 'b' background, 'f' front (back from the background), 'c' covered, 'u' uncovered, 'n' a notice
    // up, 'd' the notice down
    char what;
    std::vector<std::string> heard; // what each of the two ears hears on this step
    bool paused;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

class AppPause : public ::testing::TestWithParam<Case> {};

TEST_P(AppPause, EachEarHearsEveryChangeOnceAndInOrder) {
    HeadlessHost host;
    Runtime& rt = host.runtime();
    std::vector<std::string> first;
    std::vector<std::string> second;
    Ear& a = *rt.CreateObject("A").Add<Ear>();
    a.heard = &first;
    Ear& b = *rt.CreateObject("B").Add<Ear>();
    b.heard = &second;
    host.RunFrame();
    for (const Step& step : GetParam().steps) {
        first.clear();
        second.clear();
        switch (step.what) {
        case 'b':
            rt.SetAppPaused(true);
            break;
        case 'f':
            rt.SetAppPaused(false);
            break;
        case 'c':
            rt.SetCovered(true);
            break;
        case 'u':
            rt.SetCovered(false);
            break;
        case 'n':
            rt.SetNoticeCovering(true);
            break;
        case 'd':
            rt.SetNoticeCovering(false);
            break;
        case 'r': // back from the background, and the first ear covers the game again at once
            a.coverOnResume = true;
            rt.SetAppPaused(false);
            break;
        }
        EXPECT_EQ(first, step.heard) << "step " << step.what;
        EXPECT_EQ(second, step.heard) << "step " << step.what;
        EXPECT_EQ(Application::IsPaused(), step.paused) << "step " << step.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AppPause,
    ::testing::Values(
        Case{"BackgroundAndBack", {{'b', {"pause"}, true}, {'b', {}, true}, {'f', {"resume"}, false}}},
        Case{"CoveredAndUncovered", {{'c', {"pause"}, true}, {'u', {"resume"}, false}, {'u', {}, false}}},
        // Covered while in the background: the game is in front only when both have ended.
        Case{"CoveredInTheBackground",
             {{'b', {"pause"}, true}, {'c', {}, true}, {'f', {}, true}, {'u', {"resume"}, false}}},
        // A notice, the ad it announces coming up over it, the notice going down under the ad: one pause,
        // and the resume only when the ad closes.
        Case{"NoticeThenTheScreenItAnnounces",
             {{'n', {"pause"}, true}, {'c', {}, true}, {'d', {}, true}, {'u', {"resume"}, false}}},
        Case{"NoticeAlone", {{'n', {"pause"}, true}, {'n', {}, true}, {'d', {"resume"}, false}}},
        // A resume hook that covers the game again: every ear hears the resume, then the pause.
        Case{"CoveredFromTheResumeHook", {{'b', {"pause"}, true}, {'r', {"resume", "pause"}, true}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(AppPauseFrames, APausedFrameMovesRealTimeOnlyAndGivesTheGameNoInput) {
    HeadlessHost host;
    Runtime& rt = host.runtime();
    host.RunFrame();
    rt.SetCovered(true);
    const double scaled = rt.time().time;
    const double real = rt.time().realTime;
    rt.pendingInput().pointerDown[0] = true;
    rt.pendingInput().pointerHeld[0] = true;
    rt.pendingInput().backKeyDown = true;
    host.RunFrame();
    EXPECT_EQ(rt.time().time, scaled);
    EXPECT_EQ(rt.time().frameStep, 0.0f);
    EXPECT_GT(rt.time().realTime, real);
    EXPECT_FALSE(Input::PointerWentDown(0));
    EXPECT_FALSE(Input::PointerHeld(0));
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_TRUE(rt.sampledInput().pointerDown[0]) << "the screen in front has the frame's input";
    EXPECT_TRUE(rt.TakeBackKey());
    EXPECT_FALSE(rt.TakeBackKey());

    rt.SetCovered(false);
    host.RunFrame();
    EXPECT_GT(rt.time().time, scaled);
    EXPECT_TRUE(Input::PointerHeld(0)) << "what is still held reaches the game again";
}

} // namespace
