#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AdServices.h"
#include "engine/ads/OfflineAdDisplay.h"
#include "engine/ads/OfflinePrimaryAdNetwork.h"
#include "flow/LevelManager.h"
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "support/HeadlessGame.h"

// The interstitial a level starts with stands in front of the game as an ad's own screen does on a
// phone: the game is paused behind it (its hooks hear it), its story does not type and its time does not
// run, and the card alone takes the taps and keys; when it closes the game comes back once and the story
// types from its beginning.
namespace {

// Hears the application's pause hooks and whether the game saw any input, across scenes.
class PauseEar : public Component {
public:
    std::vector<std::string>* heard = nullptr;
    bool* sawInput = nullptr;

    void OnAppPause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }
    void OnFrame() override {
        if (Input::PointerWentDown(0) || Input::BackPressed() || Input::PointerHeld(0)) {
            *sawInput = true;
        }
    }
};

OfflineAdDisplay* Screen() {
    auto* offline = dynamic_cast<OfflinePrimaryAdNetwork*>(Services::Get<PrimaryAdNetwork>());
    return offline ? offline->display().get() : nullptr;
}

std::string StoryText(Runtime& rt) {
    SceneObject* story = rt.FindAnyObject(LevelManager::TypewriterName(1));
    SceneObject* display = story ? story->FindChild("StoryText") : nullptr;
    const Text* text = display ? display->Get<Text>() : nullptr;
    return text ? text->text : std::string("(no story)");
}

enum class Ending { CloseTap, Countdown, BackKey };

struct Case {
    const char* name;
    const char* ads; // the offline networks' configuration
    Ending ending;
};

class FullScreenAd : public ::testing::TestWithParam<Case> {};

TEST_P(FullScreenAd, TheStoryTypesOnlyOnceTheLevelStartAdHasClosed) {
    const Case& c = GetParam();
    HeadlessGameOptions options;
    options.commands.open = true;
    options.commands.ads = true;
    const std::string config = c.ads;
    options.beforeScenes = [config](Runtime& runtime) { InstallAdServices(runtime, config); };
    HeadlessGame game(options);
    Runtime& rt = game.runtime();
    game.Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int 1\n");
    OfflineAdDisplay* screen = Screen();
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> heard;
    bool sawInput = false;
    SceneObject& earObject = rt.CreateObject("PauseEar");
    earObject.KeepAcrossScenes();
    PauseEar& ear = *earObject.Add<PauseEar>();
    ear.heard = &heard;
    ear.sawInput = &sawInput;

    // As the level's tile opens it: the loading scene asks for the interstitial.
    game.Play("open GameLoading\n");
    int frames = 0;
    while (!screen->CardShowing() && frames++ < 600) {
        game.host().RunFrame();
    }
    ASSERT_TRUE(screen->CardShowing()) << "the level start's interstitial never came up";
    EXPECT_EQ(heard, (std::vector<std::string>{"pause"}));
    EXPECT_TRUE(Application::IsPaused());

    // Behind the card: the level opens, but neither its story nor its clock moves on, and the game
    // feels nothing of what is pressed.
    rt.pendingInput().pointerHeld[0] = true; // a finger resting on the card
    rt.pendingInput().pointerPosition = Vec2(640.0f, 360.0f);
    for (int i = 0; i < 5 && rt.activeSceneName() != "Gameplay"; ++i) {
        game.host().RunFrame();
    }
    ASSERT_EQ(rt.activeSceneName(), "Gameplay");
    const std::string before = StoryText(rt);
    EXPECT_EQ(before, "");
    const double scaledBefore = rt.time().time;
    const double realBefore = rt.time().realTime;
    for (int i = 0; i < 150 && screen->CardShowing(); ++i) {
        game.host().RunFrame();
        EXPECT_EQ(StoryText(rt), before) << "typed behind the ad on frame " << i;
    }
    rt.pendingInput().pointerHeld[0] = false;
    ASSERT_TRUE(screen->CardShowing());
    EXPECT_EQ(rt.time().time, scaledBefore);
    EXPECT_GT(rt.time().realTime, realBefore + 2.0) << "the card's own clock runs on";
    EXPECT_EQ(heard, (std::vector<std::string>{"pause"}));

    switch (c.ending) {
    case Ending::CloseTap: {
        // The close control in the card's top-right corner, in pointer pixels from the bottom left.
        const float sw = static_cast<float>(Application::screenWidth());
        const float sh = static_cast<float>(Application::screenHeight());
        const float x = (OfflineAdDisplay::kCardWidth - 38.0f) / OfflineAdDisplay::kCardWidth * sw;
        const float y = sh - 38.0f / OfflineAdDisplay::kCardHeight * sh;
        rt.pendingInput().pointerPosition = Vec2(x, y);
        rt.pendingInput().pointerDown[0] = true;
        rt.pendingInput().pointerHeld[0] = true;
        game.host().RunFrame();
        EXPECT_FALSE(screen->CardShowing()) << "the tap on the close control closes the card at once";
        rt.pendingInput().pointerHeld[0] = false;
        rt.pendingInput().pointerUp[0] = true;
        break;
    }
    case Ending::Countdown:
        break;
    case Ending::BackKey:
        rt.pendingInput().backKeyDown = true;
        game.host().RunFrame();
        EXPECT_FALSE(screen->CardShowing()) << "the back key closes a card without a countdown at once";
        break;
    }
    for (int i = 0; i < 600 && screen->CardShowing(); ++i) {
        game.host().RunFrame();
    }
    EXPECT_FALSE(screen->CardShowing());
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(sawInput) << "the card's taps and keys reached the game";

    // In front again: the story types, and no app-open ad follows the interstitial.
    game.Play("wait 2\n");
    EXPECT_GT(rt.time().time, scaledBefore + 1.9);
    EXPECT_NE(StoryText(rt), before);
    EXPECT_FALSE(StoryText(rt).empty());
    EXPECT_FALSE(screen->CardShowing());
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "resume"}));
}

INSTANTIATE_TEST_SUITE_P(Endings, FullScreenAd,
                         ::testing::Values(Case{"CloseTap", "", Ending::CloseTap},
                                           Case{"Countdown", "", Ending::Countdown},
                                           Case{"BackKey", "close=0", Ending::BackKey}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
