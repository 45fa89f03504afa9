#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AdServices.h"
#include "engine/ads/OfflineAdDisplay.h"
#include "engine/ads/OfflinePrimaryAdNetwork.h"
#include "flow/LevelManager.h"
#include "flow/TypewriterText.h"
#include "outreach/AdsInappManager.h"
#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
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
    // Before the game, so that they outlive its last pause hooks.
    std::vector<std::string> heard;
    bool sawInput = false;
    HeadlessGame game(options);
    Runtime& rt = game.runtime();
    game.Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int 1\n");
    OfflineAdDisplay* screen = Screen();
    ASSERT_NE(screen, nullptr);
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

    // Behind the card (and the loading picture before it) no scaled time runs: the loading scene stands
    // where it was, no story types and the game feels nothing of what is pressed.
    rt.pendingInput().pointerHeld[0] = true; // a finger resting on the card
    rt.pendingInput().pointerPosition = Vec2(640.0f, 360.0f);
    const std::string before = StoryText(rt);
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

    // In front again: the level opens, its story types, and no app-open ad follows the interstitial.
    for (int i = 0; i < 1200 && rt.activeSceneName() != "Gameplay"; ++i) {
        game.host().RunFrame();
    }
    ASSERT_EQ(rt.activeSceneName(), "Gameplay");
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

// Pausing a level asks for an interstitial: the loading picture comes first, then the ad, and the pause
// panel lies under both. The level's clock does not move from the press until the player resumes, and
// scaled time stands still under the picture as under the ad.
TEST(FullScreenAdOnPause, TheClockStandsStillFromThePressThroughTheNoticeAndTheAdUntilResume) {
    HeadlessGameOptions options;
    options.commands.open = true;
    options.commands.ads = true;
    options.beforeScenes = [](Runtime& runtime) { InstallAdServices(runtime, "close=0"); };
    HeadlessGame game(options);
    Runtime& rt = game.runtime();
    game.Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int 1\nopen GameLoading\n");
    OfflineAdDisplay* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // The level start's ad, closed with the back key.
    for (int i = 0; i < 600 && !screen->CardShowing(); ++i) {
        game.host().RunFrame();
    }
    ASSERT_TRUE(screen->CardShowing());
    rt.pendingInput().backKeyDown = true;
    game.host().RunFrame();
    ASSERT_FALSE(screen->CardShowing());
    for (int i = 0; i < 1200 && rt.activeSceneName() != "Gameplay"; ++i) {
        game.host().RunFrame();
    }
    ASSERT_EQ(rt.activeSceneName(), "Gameplay");
    game.host().RunFrame();
    LevelManager* manager = LevelManager::instance.get();
    ASSERT_NE(manager, nullptr);
    SceneObject* story = manager->DialogBox->FindChild(LevelManager::TypewriterName(1));
    ASSERT_NE(story, nullptr);
    story->Get<TypewriterText>()->FinishButtonPressed();
    AdsInappManager* ads = rt.FindComponent<AdsInappManager>();
    ASSERT_NE(ads, nullptr);
    for (int i = 0; i < 600 && !(manager->ActiveTimer && ads->IsInterstitialReady()); ++i) {
        game.host().RunFrame();
    }
    ASSERT_TRUE(manager->ActiveTimer);
    ASSERT_TRUE(ads->IsInterstitialReady());
    game.Play("wait 1\n");
    const float atPress = manager->MissionTime;

    rt.FindObject("PauseButton")->Get<Button>()->Press();
    ASSERT_TRUE(ads->isDisplayingAd) << "the pause asks for the ad, the loading picture comes up";
    const double scaledAtPress = rt.time().time;
    int noticeFrames = 0;
    while (!screen->CardShowing() && noticeFrames++ < 600) {
        game.host().RunFrame();
        ASSERT_TRUE(Application::IsPaused())
            << "the game runs under the loading picture, frame " << noticeFrames;
        ASSERT_EQ(rt.time().time, scaledAtPress) << "scaled time ran under the loading picture";
        ASSERT_EQ(manager->MissionTime, atPress) << "the clock ran under the loading picture";
    }
    ASSERT_TRUE(screen->CardShowing());
    EXPECT_GT(noticeFrames, 30) << "the picture stood for a real second";
    for (int i = 0; i < 120; ++i) {
        game.host().RunFrame();
    }
    EXPECT_EQ(manager->MissionTime, atPress) << "the clock ran under the ad";
    rt.pendingInput().backKeyDown = true;
    game.host().RunFrame();
    ASSERT_FALSE(screen->CardShowing());
    EXPECT_FALSE(Application::IsPaused());
    // Back on the pause panel: the half-second pause lands, and the clock still stands.
    game.host().RunFrames(120);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_EQ(manager->MissionTime, atPress) << "the clock ran under the pause panel";

    rt.FindObject("ResumeButton")->Get<Button>()->Press();
    game.host().RunFrames(10);
    EXPECT_LT(manager->MissionTime, atPress) << "the clock runs on after resume";
}

} // namespace
