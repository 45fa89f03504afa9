/*
 * Drives the startup scenes frame by frame and checks which scene is entered in which frame, what
 * is written to the settings, and what the player sees. Each case starts a run through the
 * fixture, steps it to absolute frame numbers and compares the recorded scene entries and writes
 * with exact lists. Runs in one test share the data folder, so a second run acts as a later start
 * of the installed game unless the folder is emptied in between. A scene change asked for in one
 * frame shows up as an entry in the next, which explains the frame numbers that are one higher
 * than the waits suggest.
 */
#include <gtest/gtest.h>

#include "support/ScenePaths.h"

#include <optional>
#include <string>
#include <vector>

#include "GameRun.h"
#include "flow/GlobalSettingsObject.h"
#include "flow/SceneNames.h"
#include "flow/Splash.h"
#include "flow/SplashMnger.h"
#include "outreach/AdsInappManager.h"
#include "platform/Application.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"

namespace {

// The game's own scenes from the first one on, at 60 frames a second unless a case says otherwise.
class Startup : public GameRun {
protected:
    // Returns with frame 1 already run, so the splash scene has started and its first writes are
    // recorded when the caller looks.
    Runtime& StartGame(SplashScreen screen = SplashScreen::ConsentPanel) {
        Runtime& r = NewRun([screen](Runtime& runtime) { RegisterGameScenes(runtime, screen); });
        r.OpenScene(flow::kSplashIndex);
        host->RunFrame();
        return r;
    }

    // Unlike StartGame, this runs no frame: the caller can still add objects, settings or a time
    // scale before the scene's first frame.
    Runtime& StartAt(int buildIndex, float frameStep = 1.0f / 60.0f) {
        Runtime& r = NewRun([](Runtime& runtime) { RegisterGameScenes(runtime, SplashScreen::ConsentPanel); },
                            frameStep);
        r.OpenScene(buildIndex);
        return r;
    }

    bool Active(const std::string& path) { return ActiveAt(rt(), path); }
    void Press(const std::string& path) { PressAt(rt(), path); }

    // The argument is an absolute frame number of the current run, not a number of frames to add.
    // A target already reached runs nothing.
    void RunTo(std::uint64_t lastFrame) {
        while (frame() < lastFrame) {
            host->RunFrame();
        }
    }

    // The run is ended before its folder is deleted, so no live run is left working on files that
    // have gone. The empty folder is then made again for the next run.
    void FreshInstall() {
        EndRun();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }

    // The count is capped at the number of writes, so asking for 2 when there is 1 returns that
    // one instead of stepping before the start of the list.
    std::vector<std::string> Tail(std::size_t count) const {
        const auto& all = writes();
        return {all.end() - static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
    }
};

using Writes = std::vector<std::string>;
// The one write of the other single instances at their start: the promotion rotation begins at the top
// of its list in every run.
const Writes kOthersWrites{"WriteInt GameToShow 0"};
using Entries = std::vector<SceneEntry>;

TEST_F(Startup, FirstRunAsksOnceAndEveryAnswerLeadsToTheMainMenuOnTime) {
    // "" closes the game while the panel is open, without an answer.
    for (const std::string answer : {"Yes", "No", ""}) {
        SCOPED_TRACE("answer \"" + answer + "\"");
        FreshInstall();
        StartGame();
        EXPECT_EQ(entries, (Entries{{"Splash", 1}}));
        // A fatal check, because front() on an empty list is undefined.
        ASSERT_FALSE(writes().empty());
        EXPECT_EQ(writes().front(), "WriteInt settingsDone000029 24179") << "the defaults come first";
        // The screen counts as shown before the player answers.
        EXPECT_EQ(Tail(2), (Writes{"WriteInt displayedPermissionPopupppppp 1", "Save"}));

        RunTo(60);
        EXPECT_FALSE(Active("Canvas/container")) << "one second has not passed yet";
        RunTo(61);
        EXPECT_TRUE(Active("Canvas/container"));
        if (answer.empty()) {
            RunTo(300);
            EXPECT_EQ(entries, (Entries{{"Splash", 1}})) << "without an answer the panel stays";
        } else {
            // Drops the startup writes, so the comparison after the press covers the answer alone.
            recorder->ClearWrites();
            Press("Canvas/container/" + answer);
            // Only No stores a value. Yes leaves consentGiven absent, which is why the lookup
            // further down expects nothing for it rather than 1.
            EXPECT_EQ(writes(), (answer == "No" ? Writes{"WriteInt consentGiven 0", "Save"} : Writes{}));
            RunTo(240);
            // Pressed in frame 61: 0.75 s later (frame 106) the menu loading scene is asked for, 2 s after
            // its first frame (frame 227) the main menu.
            EXPECT_EQ(entries, (Entries{{"Splash", 1}, {"MenuLoading", 107}, {"MainMenu", 228}}));
            EXPECT_EQ(Settings::Lookup("consentGiven"),
                      answer == "No" ? std::optional<SettingsValue>(std::int32_t{0}) : std::nullopt);
        }

        // Every later run passes straight on, whatever was answered, and writes nothing.
        StartGame();
        EXPECT_FALSE(Active("Canvas/container"));
        // The panel is skipped, so MenuLoading begins in frame 2; 120 frames of waiting end in
        // frame 122, and MainMenu is entered in 123. Stopping at 122 keeps the main menu's own
        // writes out of the comparison.
        RunTo(122);
        EXPECT_EQ(writes(), kOthersWrites) << "up to the main menu, whose rate check writes its own keys";
        RunTo(130);
        EXPECT_EQ(entries, (Entries{{"Splash", 1}, {"MenuLoading", 2}, {"MainMenu", 123}}));
        EXPECT_EQ(Settings::ReadInt("displayedPermissionPopupppppp"), 1);
    }
}

TEST_F(Startup, PrivacyOpensTheDocumentAndLeavesThePanelOpen) {
    StartGame();
    RunTo(61);
    recorder->ClearWrites();
    Press("Canvas/container/Privacy");
    EXPECT_EQ(Application::openedLinks(), std::vector<std::string>{Splash::kPrivacyPolicyUrl});
    // 180 frames, or 3 s, after the link was pressed: long enough to show that opening the
    // document neither closes the panel nor starts the 0.75 s wait.
    RunTo(241);
    EXPECT_TRUE(Active("Canvas/container"));
    EXPECT_EQ(entries, (Entries{{"Splash", 1}}));
    EXPECT_EQ(writes(), Writes{});

    // Pressed in frame 241, so the 45 frames of 0.75 s end in 286 and the next scene is entered in
    // 287.
    Press("Canvas/container/No");
    RunTo(300);
    EXPECT_EQ(entries, (Entries{{"Splash", 1}, {"MenuLoading", 287}}));
    EXPECT_EQ(Settings::ReadInt("consentGiven"), 0);
    // Checked besides the value, because a stored 0 and a missing key are different outcomes: No
    // writes the 0, Yes writes nothing.
    EXPECT_TRUE(Settings::Stored("consentGiven"));
}

// Three runs on one folder: the first continues without accepting, the second accepts without
// continuing, the third does neither at the popup because it no longer appears. Each run depends
// on what the one before it stored or left unstored.
TEST_F(Startup, TapToContinueGoesOnAtOnceAndThePopupShowsUntilAccepted) {
    StartGame(SplashScreen::TapToContinue);
    EXPECT_NE(GlobalSettingsObject::instance, nullptr) << "the single instances come with this screen too";
    // An exact count, so adding or removing a first-run default means changing the 32 here.
    EXPECT_EQ(writes().size(), 32u + kOthersWrites.size())
        << "the first-run defaults and nothing of the consent panel";
    EXPECT_TRUE(Active("Canvas/GDPopup"));
    Press("Canvas/TapToContinue"); // before accepting
    host->RunFrame();
    // Pressed in frame 1 and entered in frame 2: this screen has no 0.75 s delay after the tap.
    EXPECT_EQ(entries, (Entries{{"Splash", 1}, {"MenuLoading", 2}}));
    EXPECT_FALSE(Settings::Stored("GDPRPopup"));

    StartGame(SplashScreen::TapToContinue);
    EXPECT_TRUE(Active("Canvas/GDPopup")) << "still pending, so shown again";
    Press("Canvas/GDPopup/PrivacyPolicy");
    EXPECT_EQ(Application::openedLinks(), std::vector<std::string>{SplashMnger::kPrivacyPolicyUrl});
    EXPECT_TRUE(Active("Canvas/GDPopup"));
    Press("Canvas/GDPopup/Accept");
    // The list starts with the rotation's write from the start of this run, since the recorder was
    // not cleared before the press.
    EXPECT_EQ(writes(), (Writes{"WriteInt GameToShow 0", "WriteInt GDPRPopup 1", "Save"}));
    EXPECT_FALSE(Active("Canvas/GDPopup"));
    RunTo(200);
    EXPECT_EQ(entries, (Entries{{"Splash", 1}})) << "accepting does not continue by itself";

    StartGame(SplashScreen::TapToContinue);
    EXPECT_FALSE(Active("Canvas/GDPopup"));
    RunTo(10);
    Press("Canvas/TapToContinue");
    // The tap in frame 10 enters MenuLoading in 11; its 120 frames end in 131, the last frame
    // before the main menu can write anything.
    RunTo(131);
    EXPECT_EQ(writes(), kOthersWrites) << "up to the main menu, whose rate check writes its own keys";
    RunTo(200);
    EXPECT_EQ(entries, (Entries{{"Splash", 1}, {"MenuLoading", 11}, {"MainMenu", 132}}));
}

// Registers the scenes without naming a screen, so the build's own choice applies. The
// expectations follow SplashScreenOfThisBuild, which lets the same test pass for either screen
// while still requiring that the other one is absent.
TEST_F(Startup, TheBuildCarriesOneOfTheTwoScreens) {
    Runtime& r = NewRun([](Runtime& runtime) { RegisterGameScenes(runtime); });
    r.OpenScene(flow::kSplashIndex);
    host->RunFrame();
    const bool tap = SplashScreenOfThisBuild() == SplashScreen::TapToContinue;
    EXPECT_EQ(r.FindComponent<SplashMnger>() != nullptr, tap);
    EXPECT_EQ(r.FindComponent<Splash>() != nullptr, !tap);
}

TEST_F(Startup, TheMenuLoadingSceneLoadsTheMainMenuOnTheFirstFramePastTwoSeconds) {
    struct Case {
        float frameStep;
        std::uint64_t framesToRequest; // after the scene's first frame: the first n with n * step >= 2
    };
    // The steps cover waits that meet 2 s exactly and waits that overshoot it: 0.25 s needs 8
    // frames, while 0.3 s gives 1.8 s after 6 frames and 2.1 s after 7.
    for (const Case c :
         {Case{1.0f / 60.0f, 120}, Case{0.25f, 8}, Case{0.3f, 7}, Case{0.5f, 4}, Case{0.7f, 3}}) {
        SCOPED_TRACE("frame step " + std::to_string(c.frameStep));
        StartAt(flow::kMenuLoadingIndex, c.frameStep);
        // The scene's first frame counts as time zero, hence the 1. With 0.25 s steps the request
        // falls in frame 9 and the main menu is entered in frame 10.
        RunTo(1 + c.framesToRequest);
        EXPECT_EQ(entries, (Entries{{"MenuLoading", 1}})) << "not before two seconds";
        host->RunFrame();
        EXPECT_EQ(entries, (Entries{{"MenuLoading", 1}, {"MainMenu", 2 + c.framesToRequest}}));
    }
}

TEST_F(Startup, TheLoadingSceneRestoresTheTimeScaleAndOpensTheLevelTwoSecondsLaterWithOrWithoutAds) {
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager ? "with an advertising manager" : "without an advertising manager");
        Runtime& r = StartAt(flow::kGameLoadingIndex);
        AdsInappManager* manager = nullptr;
        if (withManager) {
            SceneObject& ads = r.CreateObject("AdsInappManager");
            // The manager has to outlive the loading scene, since it is compared again after
            // Gameplay has been entered.
            ads.KeepAcrossScenes();
            manager = ads.Add<AdsInappManager>();
            // Adding the component may already have set the shared instance, so it is assigned
            // only when still empty.
            if (!AdsInappManager::instance) {
                AdsInappManager::instance = manager;
            }
        }
        // Without a manager this requires the instance to be null, so nothing may remain from an
        // earlier run.
        ASSERT_EQ(AdsInappManager::instance.get(), manager);
        Time::SetScale(0.0f); // left through the pause panel

        host->RunFrame();
        EXPECT_EQ(entries, (Entries{{"GameLoading", 1}}));
        EXPECT_EQ(Time::Scale(), 1.0f) << "restored before the first wait";
        // Frame 1 ran at scale 0, so scaled time starts moving in frame 2: 1 s + 1 s ends in frame 121.
        RunTo(121);
        EXPECT_EQ(entries.size(), 1u);
        host->RunFrame();
        EXPECT_EQ(entries, (Entries{{"GameLoading", 1}, {"Gameplay", 122}}));
        EXPECT_EQ(AdsInappManager::instance.get(), manager);
    }
}

// Both loading scenes show a bar that fills with the scaled clock over their wait, with the share done
// under it, and is full by the frame that loads the next scene; the level's loading scene names the
// level it opens.
TEST_F(Startup, TheLoadingScenesProgressBarFillsWhileTheyWait) {
    struct Case {
        int index;
        const char* heading;
    };
    constexpr float kStep = 1.0f / 60.0f;
    for (const Case c : {Case{flow::kMenuLoadingIndex, nullptr}, Case{flow::kGameLoadingIndex, "Level 3"}}) {
        SCOPED_TRACE(c.index);
        Runtime& r = StartAt(c.index, kStep);
        // Set before the first frame in both cases; the menu loading scene must show no heading
        // even though a level is stored.
        Settings::WriteInt("CurrentLevel", 3);
        host->RunFrame();
        ASSERT_EQ(entries.size(), 1u);
        SceneObject* heading = r.FindPath("Canvas/Heading");
        if (c.heading) {
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->Get<Text>()->text, c.heading);
        } else {
            EXPECT_EQ(heading, nullptr);
        }
        ASSERT_TRUE(Active("Canvas/Progress/Fill"));
        // These references point into the loading scene and may be used only until the next scene
        // takes over.
        const Image& fill = *r.FindPath("Canvas/Progress/Fill")->Get<Image>();
        ASSERT_TRUE(fill.HasPicture()) << "drawn, not a plain box";
        const Text& percent = *r.FindPath("Canvas/Percent")->Get<Text>();
        EXPECT_LT(fill.Fill(), 0.02f);
        float last = fill.Fill();
        std::uint64_t frames = 1;
        // The limit of 200 frames ends the loop if the next scene never loads; the entry count
        // after the loop then reports it.
        while (entries.size() == 1 && frames < 200) {
            const float before = fill.Fill();
            // Kept from before the frame, because the bar cannot be read any more if this frame
            // changes the scene.
            last = before;
            host->RunFrame();
            ++frames;
            if (entries.size() != 1) {
                break; // the next scene took over in this frame
            }
            const float now = fill.Fill();
            const float seconds = static_cast<float>(frames) * kStep;
            EXPECT_GT(now, before) << "frame " << frames;
            // The bar should show elapsed time over 2 s: at frame 60 that is 1 s and a fill of
            // 0.5. Two frame steps, about 0.033, are allowed either way.
            EXPECT_NEAR(now, seconds / 2.0f, 2.0f * kStep) << "frame " << frames;
            // The cast cuts off decimals, so the small addition keeps a product just under a whole
            // number, such as 28.99999, from reading as 28%.
            EXPECT_EQ(percent.text, std::to_string(static_cast<int>(now * 100.0f + 1e-4f)) + "%");
        }
        // The scene, its bar with it, is gone now: only what was read stays.
        EXPECT_EQ(entries.size(), 2u) << "the next scene loads";
        EXPECT_GT(last, 0.98f) << "full, or as good as, when the wait ends";
        EXPECT_GE(frames, 120u);
    }
}

} // namespace
