/*
 * Plays the gameplay scene in a simulated world and checks how its LevelManager sets a level up,
 * counts its time down, pauses, and ends in the completed or failed scene. Play stores the level
 * number, opens the scene and returns the manager; the tests then press buttons or call its
 * methods and step frames. FinishStory reaches the countdown as a player does, while
 * RunCountdownFrom sets the fields directly to begin at a chosen time. One world with one settings
 * store lasts for a whole test, so tests that loop over cases put back what they depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "audio/MusicManager.h"
#include "flow/LevelManager.h"
#include "flow/TypewriterText.h"
#include "outreach/AdsInappManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Drawer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/gameplay/GameplayParts.h"
#include "support/FlowWorld.h"

namespace {

// A power of two, so times such as 240 s minus whole frames are exact in float and the tests can
// compare them with EXPECT_EQ.
constexpr float kFrame = 1.0f / 64.0f;

class LevelManagerTest : public ::testing::Test {
protected:
    // Opens the gameplay scene on `level` ("CurrentLevel" as stored).
    LevelManager& Play(int level) {
        // Both writes come before the scene opens, because the manager takes its level and
        // allowance from the store as the scene starts.
        world.WriteFirstRunDefaults();
        world.store->WriteInt("CurrentLevel", level);
        if (AdsInappManager::instance) {
            // Cleared so that the check after the opening proves this opening asked for the
            // banner, not an earlier one in the same test.
            AdsInappManager::instance->isBannerShowing = false;
        }
        world.Open(flow::kGameplayIndex);
        EXPECT_TRUE(AdsInappManager::instance && AdsInappManager::instance->isBannerShowing)
            << "a banner is asked for";
        return Manager();
    }
    // Looks the manager up in the scene that is open now. After a scene change call it again,
    // since a reference taken earlier belongs to the scene that was closed.
    LevelManager& Manager() {
        LevelManager* manager = FindObject("ScriptManager")->Get<LevelManager>();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // Presses the story's finish button and runs until the countdown is active.
    void FinishStory(LevelManager& manager) {
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(manager.DialogBox);
        SceneObject* story = manager.DialogBox->FindChild(LevelManager::TypewriterName(manager.CurrentLevel));
        ASSERT_NE(story, nullptr);
        story->Get<TypewriterText>()->FinishButtonPressed();
        // Stops on the very frame that starts the countdown, before any time is taken off, which
        // is why a caller can still read "04:00" for level 1. The bound of 64 frames is one
        // second.
        for (int i = 0; i < 64 && !manager.ActiveTimer; ++i) {
            world.host->RunFrame();
        }
        ASSERT_TRUE(manager.ActiveTimer);
    }
    // Starts the countdown at `seconds` left, as if the story had just closed.
    void RunCountdownFrom(LevelManager& manager, float seconds) {
        // The story panel is not closed by this. The next frame is the first to subtract, so a
        // start of 60 s shows "00:59" after one frame.
        manager.MissionTime = seconds;
        manager.ActiveTimer = true;
    }
    std::string TimerText(LevelManager& manager) { return manager.TimerText->text; }

    FlowWorld world;
};

TEST_F(LevelManagerTest, SceneStartSetsUpEachLevel) {
    struct Case {
        int level;
        bool mother;
        bool car;
        bool water;                // its look switched off
        std::set<std::string> off; // world parts switched off
    };
    const std::set<std::string> village = {"VillageScene", "VillageUpperTerrain", "VillageLowerTerrain"};
    // Levels 1 to 6 share the village set, and from level 7 on each row names its own parts. Row
    // 7, for example, expects the father, a car, the water look off, and all listed parts found
    // except CityTrigger and VillageLowerTerrain.
    const Case cases[] = {
        {1, true, false, true, village},
        {2, false, true, false, village},
        {3, false, false, false, village},
        {4, false, false, false, village},
        {5, false, true, false, village},
        {6, true, false, true, village},
        {7, false, true, true, {"CityTrigger", "VillageLowerTerrain"}},
        {8, false, true, true, {"PlayerHouse", "CityTerrain", "CityScene"}},
        {9, false, false, true, {"PlayerHouse", "CityTerrain", "CityScene"}},
        {10, false, true, true, {"LevelTrigger", "PlayerHouse", "CityScene"}},
    };
    const char* parts[] = {"VillageScene", "VillageUpperTerrain", "VillageLowerTerrain",
                           "CityTrigger",  "LevelTrigger",        "PlayerHouse",
                           "CityTerrain",  "CityScene",           "WaterProDaytime"};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelManager& manager = Play(c.level);
        EXPECT_EQ(manager.CurrentLevel, c.level);
        // Goes through all ten roots rather than just the chosen one, so a level left on beside
        // the right one fails too. The arrays count from 0 and the levels from 1, hence the - 1.
        for (int root = 1; root <= LevelManager::kLevels; ++root) {
            EXPECT_EQ(manager.Level[static_cast<std::size_t>(root - 1)]->IsActivatedSelf(), root == c.level)
                << root;
            EXPECT_EQ(manager.DialogBox->FindChild(LevelManager::TypewriterName(root))->IsActivatedSelf(),
                      root == c.level);
        }
        EXPECT_EQ(manager.objectiveText->Get<Text>()->text, scenes::LevelStory(c.level).front());
        EXPECT_EQ(manager.MissionTime, FlowWorld::kAllowances[static_cast<std::size_t>(c.level - 1)]);
        EXPECT_EQ(manager.CurrentPlayer, c.mother ? manager.MomPlayer : manager.DadPlayer);
        EXPECT_TRUE(manager.CurrentPlayer->IsActivatedSelf());
        EXPECT_FALSE((c.mother ? manager.DadPlayer : manager.MomPlayer)->IsActivatedSelf());
        // Looked up below the level's own root, because each level has a child of this same name.
        const SceneObject* spawn =
            manager.Level[static_cast<std::size_t>(c.level - 1)]->FindChild("SpawnPoint");
        EXPECT_EQ(manager.CurrentPlayer->transform().position(), spawn->transform().position());
        EXPECT_EQ(manager.CarGateGlow->IsActivatedSelf(), c.car);
        EXPECT_EQ(manager.carCameraPoint->IsActivatedSelf(), c.car);
        // FindObject passes over inactive objects, so a null result here means "switched off". A
        // part that is missing from the scene altogether would look the same.
        for (const char* part : parts) {
            // The water object stays active; only its look is switched.
            EXPECT_EQ(FindObject(part) != nullptr, c.off.count(part) == 0) << part;
        }
        // These are expected to be inactive, so they are fetched with FindAnyObject, which also
        // returns inactive objects; FindObject would give null here.
        for (const char* hidden :
             {"PauseButton", "objectiveButton", "Joystick", "TouchControls", "TimeContainer"}) {
            EXPECT_FALSE(world.runtime().FindAnyObject(hidden)->IsActivatedSelf()) << hidden;
        }
        EXPECT_FALSE(manager.backgroundfade->object().IsActivatedSelf());
        EXPECT_EQ(manager.Water->Get<Drawer>()->enabled(), !c.water) << "water look";
        // The manager keeps the wall material found at the start as its default, and all three
        // walls must begin with that same material.
        EXPECT_EQ(manager.DefaultWall, manager.Wall1->Get<Drawer>()->material());
        EXPECT_EQ(manager.Wall2->Get<Drawer>()->material(), manager.DefaultWall);
        EXPECT_EQ(manager.Wall3->Get<Drawer>()->material(), manager.DefaultWall);
        EXPECT_EQ(manager.Room3OriginalWall->name, "Room3Wall");
        EXPECT_EQ(Application::screenSleep(), -1);
    }
}

// The car takes its start place's pose: level 8's -100 degrees as the scene makes it, levels 5 and 10
// turned by their data towards where their routes leave (north from the lawn, east along the village
// street).
TEST_F(LevelManagerTest, CarLevelsPlaceTheCarAtTheirStartWithTheirHeading) {
    const std::pair<int, float> cases[] = {{5, 0.0f}, {8, 260.0f}, {10, 90.0f}};
    for (const auto& [level, heading] : cases) {
        LevelManager& manager = Play(level);
        const Ref<SceneObject>& start = level == 5   ? manager.carspawan5
                                        : level == 8 ? manager.carspawan8
                                                     : manager.carspawan10;
        EXPECT_EQ(manager.mainPlayerCar->transform().position(), start->transform().position()) << level;
        // Angles read back between 0 and 360, so the -100 degrees of level 8 are expected as 260.
        // The tolerance allows for rounding in the rotation.
        EXPECT_NEAR(manager.mainPlayerCar->transform().euler().y, heading, 1e-3f) << level;
    }
}

TEST_F(LevelManagerTest, AMissingOrOutOfRangeCurrentLevelPlaysLevelOneWithALogLine) {
    // No value stands for a missing key; 0 and 11 are the nearest numbers outside the range 1 to
    // 10, and -3 is a negative one.
    const std::optional<int> stored[] = {std::nullopt, 0, 11, -3};
    for (const auto& value : stored) {
        world.WriteFirstRunDefaults();
        // Makes the missing case hold whatever the store contained before. Play is not used in
        // this test because it would write the key itself.
        world.store->Forget("CurrentLevel");
        if (value) {
            world.store->WriteInt("CurrentLevel", *value);
        }
        // Without this, a line logged by an earlier pass could satisfy the check below.
        Log::Clear();
        world.Open(flow::kGameplayIndex);
        LevelManager& manager = Manager();
        EXPECT_EQ(manager.CurrentLevel, 1);
        EXPECT_TRUE(manager.Level[0]->IsActivatedSelf());
        EXPECT_TRUE(manager.DialogBox->FindChild("Typewriter (1)")->IsActivatedSelf());
        EXPECT_EQ(manager.MissionTime, 240.0f);
        const std::string expected = value ? std::to_string(*value) : std::string("absent");
        EXPECT_TRUE(
            Log::Contains("\"CurrentLevel\" is " + expected + ", not a level from 1 to 10; playing level 1"));
    }
}

TEST_F(LevelManagerTest, TheCountdownWaitsForTheStoryThenShowsMinutesAndSeconds) {
    LevelManager& manager = Play(1);
    world.host->RunFor(30.0);
    EXPECT_FALSE(manager.ActiveTimer);
    EXPECT_EQ(manager.MissionTime, 240.0f) << "the countdown does not run while the story is on screen";
    EXPECT_FALSE(manager.TimeContainer->IsActivatedSelf());

    FinishStory(manager);
    EXPECT_EQ(TimerText(manager), "04:00");
    EXPECT_TRUE(manager.PauseButton->IsActivatedSelf());
    EXPECT_FALSE(manager.DialogBox->IsActivatedSelf());
    // One frame leaves 240 - 1/64 = 239.98 s. The display drops the fraction, giving 239 s or 3
    // minutes 59, so the full "04:00" is seen for a single frame.
    world.host->RunFrame();
    EXPECT_EQ(TimerText(manager), "03:59");
    EXPECT_TRUE(manager.TimeContainer->IsActivatedSelf());

    struct Case {
        float left; // before the frame
        const char* shown;
        bool fails;
    };
    // The level fails once less than one whole second is left, not at zero. From 1 + 1/64 a frame
    // leaves exactly 1.0, which shows "00:01" and runs on; from 1 + 1/128 it leaves 0.992, which
    // shows "00:00" and fails. In the first row 425 + 2/64 becomes 425.016, that is 7 * 60 + 5.
    const Case cases[] = {
        {425.0f + 2 * kFrame, "07:05", false}, {60.0f + kFrame, "01:00", false},   {60.0f, "00:59", false},
        {1.0f + kFrame, "00:01", false},       {1.0f + kFrame / 2, "00:00", true}, {0.0f, "00:00", true},
    };
    for (const Case& c : cases) {
        // Opened again for each row, so a failure in one row cannot carry over into the next.
        LevelManager& fresh = Play(1);
        RunCountdownFrom(fresh, c.left);
        world.host->RunFrame();
        EXPECT_EQ(TimerText(fresh), c.shown) << c.left;
        EXPECT_EQ(fresh.ActiveTimer, !c.fails) << c.left;
        EXPECT_TRUE(fresh.TimeContainer->IsActivatedSelf()) << c.left;
        world.host->RunFrame();
        EXPECT_EQ(fresh.TimeContainer->IsActivatedSelf(), !c.fails)
            << "hidden from the frame after the failure";
    }
}

TEST_F(LevelManagerTest, RunningOutOpensLevelFailedTwoSecondsAfterZero) {
    LevelManager& manager = Play(1);
    RunCountdownFrom(manager, 1.5f);
    // From 1.5 s the 32nd frame leaves exactly 1.0 and the 33rd goes below it and stops the timer.
    // The limit of 640 frames only keeps a timer that never stops from hanging the test.
    for (int i = 0; i < 640 && manager.ActiveTimer; ++i) {
        world.host->RunFrame();
    }
    ASSERT_FALSE(manager.ActiveTimer);
    const double failedAt = Time::SinceStart();
    EXPECT_EQ(TimerText(manager), "00:00");
    // Runs to two frames short of the delay, where the level must still be open. The four frames
    // allowed next then hold the load to within two frames of 2 s.
    world.host->RunFor(2.0 - 2 * kFrame);
    EXPECT_EQ(world.scene(), flow::kGameplay);
    ASSERT_TRUE(world.RunUntilScene(flow::kLevelFailed, 4 * kFrame));
    EXPECT_NEAR(Time::SinceStart() - failedAt, 2.0, 2 * kFrame);
}

TEST_F(LevelManagerTest, CompletingStoresTheTimeLeftWhileTheCountdownRunsOn) {
    LevelManager& manager = Play(3);
    RunCountdownFrom(manager, 200.0f);
    // The time left is stored inside this call, so it can be read back before any frame has run.
    manager.LvlComp();
    EXPECT_EQ(world.store->ReadFloat("Level3CompleteTime"), 200.0f);
    world.host->RunFor(1.0 + 4 * kFrame);
    EXPECT_TRUE(manager.Fader->IsActivatedSelf());
    // 68 frames have passed, so about 198.94 s are left. The countdown has moved on while the
    // stored 200 must stay as it is.
    EXPECT_LT(manager.MissionTime, 199.0f);
    ASSERT_TRUE(world.RunUntilScene(flow::kLevelCompleted, 0.25));
    EXPECT_EQ(world.store->ReadFloat("Level3CompleteTime"), 200.0f);
}

TEST_F(LevelManagerTest, OnlyTheFirstCompletionStoresAndOpensTheResult) {
    LevelManager& manager = Play(5);
    RunCountdownFrom(manager, 200.0f);
    manager.LvlComp();
    world.host->RunFor(0.5);
    // By now about 199.5 s are left. If this call counted, it would overwrite the stored 200 and
    // open the result half a second after the first load.
    manager.LvlComp(); // a second arrival by car
    EXPECT_EQ(world.store->ReadFloat("Level5CompleteTime"), 200.0f);
    ASSERT_TRUE(world.RunUntilScene(flow::kLevelCompleted, 1.0));
    // A Ref becomes empty when its object is destroyed, so this one shows whether the result scene
    // was torn down and built again. The 1.5 s below outlast the half second between the two
    // calls.
    const Ref<SceneObject> resultRoot(world.host->runtime().FindPath("Canvas"));
    ASSERT_TRUE(resultRoot);
    world.host->RunFor(1.5);
    EXPECT_TRUE(resultRoot) << "the result scene was opened again";
    EXPECT_EQ(world.store->ReadFloat("Level5CompleteTime"), 200.0f);
}

TEST_F(LevelManagerTest, LevelTwoEndsWithoutTheFader) {
    LevelManager& manager = Play(2);
    // Switched on by hand, so that finding it off later proves the completion of level 2 turned it
    // off. On level 3 the fader is on at about the same moment.
    manager.Fader->SetActivated(true);
    manager.LvlComp();
    world.host->RunFor(1.0 + 2 * kFrame);
    EXPECT_FALSE(manager.Fader->IsActivatedSelf());
}

TEST_F(LevelManagerTest, CompletionAgainstFailureTheFirstLoadWins) {
    struct Case {
        const char* name;
        float left;         // time left when the countdown starts
        double completeLag; // seconds after the failure started (negative: before, at the start)
        const char* wins;
        bool storedBelowOne;
    };
    // Failure loads 2 s after it starts, while completion loads a little over 1 s after LvlComp. A
    // completion 0.75 s late still gets in before 2 s; one 0.9 s late does not, which puts its
    // delay between about 1.1 and 1.25 s. With 1.1 s left, the failure starts after 7 frames and
    // would load at about 2.1 s, long after the completion.
    const Case cases[] = {
        {"1.1 s left", 1.1f, -1.0, flow::kLevelCompleted, false},
        {"0.75 s after running out", 1.5f, 0.75, flow::kLevelCompleted, true},
        {"0.9 s after running out", 1.5f, 0.9, flow::kLevelFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelManager& manager = Play(4);
        world.store->Forget("Level4CompleteTime");
        RunCountdownFrom(manager, c.left);
        // Only the sign of the lag matters here: a negative one completes the level before the
        // first frame, with the full 1.1 s still left.
        if (c.completeLag < 0.0) {
            manager.LvlComp();
            EXPECT_FLOAT_EQ(world.store->ReadFloat("Level4CompleteTime"), 1.1f);
        }
        for (int i = 0; i < 640 && manager.ActiveTimer; ++i) {
            world.host->RunFrame();
        }
        ASSERT_FALSE(manager.ActiveTimer);
        if (c.completeLag >= 0.0) {
            world.host->RunFor(c.completeLag);
            manager.LvlComp();
        }
        ASSERT_TRUE(world.RunUntilScene(c.wins, 2.5));
        if (c.storedBelowOne) {
            // The timer stopped at 1.5 - 33/64 = 0.984 s and stays there after the failure, so
            // 0.75 s later that same value is stored.
            EXPECT_LT(world.store->ReadFloat("Level4CompleteTime"), 1.0f);
            EXPECT_GT(world.store->ReadFloat("Level4CompleteTime"), 0.9f);
        }
    }
}

TEST_F(LevelManagerTest, PauseStopsTheCountdownAtOnceAndTheTimeHalfASecondLaterAndResumeGoesOn) {
    LevelManager& manager = Play(1);
    FinishStory(manager);
    world.host->RunFrame();
    FindObject("PauseButton")->Get<Button>()->Press();
    EXPECT_TRUE(manager.PausePanel->IsActivatedSelf());
    const float atPress = manager.MissionTime;
    world.host->RunFrames(4);
    EXPECT_EQ(Time::Scale(), 1.0f) << "the time scale drops only half a second after the press";
    EXPECT_EQ(manager.MissionTime, atPress) << "the countdown stands still under the pause panel at once";
    world.host->RunFor(0.5 + 2 * kFrame);
    EXPECT_EQ(Time::Scale(), 0.0f);
    const float frozen = manager.MissionTime;
    EXPECT_EQ(frozen, atPress);
    // Frames go on at a time scale of 0, so these ten seconds would show any countdown step that
    // ignores the scale.
    world.host->RunFor(10.0);
    EXPECT_EQ(manager.MissionTime, frozen);
    ASSERT_NE(MusicManager::FindSource(), nullptr);
    EXPECT_TRUE(MusicManager::FindSource()->IsPlaying()) << "the music keeps playing in a pause";

    FindObject("ResumeButton")->Get<Button>()->Press();
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FALSE(manager.PausePanel->IsActivatedSelf());
    world.host->RunFrame();
    EXPECT_LT(manager.MissionTime, frozen);
}

// Resume within the half second before the pause lands: the late pause must not freeze the level. A
// second pause then freezes on its own half second, 32 frames of 1/64 s after its press.
TEST_F(LevelManagerTest, ResumeBeforeThePauseLandsWinsAndTheNextPauseKeepsItsOwnDelay) {
    LevelManager& manager = Play(1);
    FinishStory(manager);
    world.host->RunFrame();
    // Resumes on the first frame, halfway, and on the last frame before the pause would land on
    // the 32nd.
    for (const int resumeAfter : {1, 16, 31}) {
        SCOPED_TRACE(resumeAfter);
        FindObject("PauseButton")->Get<Button>()->Press();
        world.host->RunFrames(resumeAfter);
        ASSERT_EQ(Time::Scale(), 1.0f);
        FindObject("ResumeButton")->Get<Button>()->Press();
        // Goes on to frame 64 after the press, well past the 32nd, and checks every frame so that
        // even a short freeze is caught.
        for (int frame = resumeAfter; frame < 64; ++frame) {
            const float before = manager.MissionTime;
            world.host->RunFrame();
            ASSERT_EQ(Time::Scale(), 1.0f) << "frame " << frame + 1 << " after the pause";
            ASSERT_EQ(manager.MissionTime, before - kFrame) << "the countdown runs on";
        }
        EXPECT_FALSE(manager.PausePanel->IsActivatedSelf());
    }
    // If one of the three withdrawn pauses were still waiting, the scale could drop before the
    // 32nd frame counted from this press.
    FindObject("PauseButton")->Get<Button>()->Press();
    world.host->RunFrames(31);
    EXPECT_EQ(Time::Scale(), 1.0f);
    world.host->RunFrame();
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_TRUE(manager.PausePanel->IsActivatedSelf());
}

TEST_F(LevelManagerTest, TheBackKeyPauses) {
    LevelManager& manager = Play(1);
    // Set before the frame runs, because the frame is what reads it. The story is still on screen
    // here, so the back key pauses before the countdown has begun too.
    world.runtime().pendingInput().backKeyDown = true;
    world.host->RunFrame();
    EXPECT_TRUE(manager.PausePanel->IsActivatedSelf());
    world.host->RunFor(0.5 + 2 * kFrame);
    EXPECT_EQ(Time::Scale(), 0.0f);
}

TEST_F(LevelManagerTest, ReplayFromPauseRestartsTheLevelAndMainMenuGoesThroughMenuLoading) {
    LevelManager& manager = Play(6);
    FinishStory(manager);
    // Lets the countdown fall below 320, so that the full allowance found after the replay shows
    // the level really started over.
    world.host->RunFor(3.0);
    manager.PauseButtonPressed();
    world.host->RunFor(1.0);
    ASSERT_EQ(Time::Scale(), 0.0f);
    FindObject("ReplayButton")->Get<Button>()->Press();
    world.host->RunFrame();
    EXPECT_EQ(world.scene(), flow::kGameLoading);
    ASSERT_TRUE(world.RunUntilScene(flow::kGameplay, 2.1));
    // The replay built a new scene with its own manager, so `manager` must not be used from here
    // on.
    LevelManager& again = Manager();
    EXPECT_EQ(again.CurrentLevel, 6);
    EXPECT_EQ(again.MissionTime, 320.0f);
    EXPECT_FALSE(again.ActiveTimer);
    EXPECT_TRUE(again.DialogBox->FindChild("Typewriter (6)")->IsActivatedSelf());

    again.PauseButtonPressed();
    world.host->RunFor(1.0);
    FindObject("MainMenuButton")->Get<Button>()->Press();
    // The press itself restores the scale, before the frame that changes the scene.
    EXPECT_EQ(Time::Scale(), 1.0f);
    world.host->RunFrame();
    EXPECT_EQ(world.scene(), flow::kMenuLoading);
    EXPECT_TRUE(world.RunUntilScene(flow::kMainMenu, 2.1));
}

} // namespace
