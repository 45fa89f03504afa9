/*
 * Plays the game without a window at several screen sizes and checks that the buttons a finger can
 * reach are exactly those a screen should offer. A test calls Start first, because the other
 * helpers use the runtime and host pointers it sets without checking them. From there it waits
 * with RunUntil for a scene or panel, compares the display with ExpectScreen and moves on with
 * Tap. Both of these ask UiHitTest what lies at a button's centre, so a covered button fails just
 * as a missing one does. The steps build on one another, since what one tap changes decides what
 * later screens show.
 */
#include <gtest/gtest.h>

#include "support/ScenePaths.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/HostOptions.h"
#include "engine/headless/HeadlessHost.h"
#include "flow/SceneNames.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiPlacement.h"
#include "scenes/SceneOptions.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

struct Resolution {
    int width;
    int height;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as Resolution. Without it a failing case would print its parameter as raw bytes.
void PrintTo(const Resolution& r, std::ostream* out) {
    *out << r.width << "x" << r.height;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap. With x from 0
// to 10 and x from 10 to 20, the smaller right edge is 10 and the larger left edge is 10, and 10 >
// 10 is false.
bool Overlap(const UiRect& a, const UiRect& b) {
    return std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
           std::min(a.max.y, b.max.y) > std::max(a.min.y, b.min.y);
}

// Walks from the object itself up through its parents and takes the first canvas it meets, so a
// nested canvas wins over an outer one. An object under no canvas counts as unscaled.
float ScaleOf(const SceneObject& object) {
    for (const SceneObject* up = &object; up; up = up->parent()) {
        if (const Canvas* canvas = up->Get<Canvas>()) {
            return canvas->scaleFactor();
        }
    }
    return 1.0f;
}

// The whole game on a screen of one size, from a fresh installation, as the program runs it headless with
// developer controls (the real services on a temporary folder, the embedded promotion folder). Each screen
// is reached by tapping: a tap lands at the centre of the button's rectangle and must hit that button.
class ScreenLayout : public ::testing::TestWithParam<Resolution> {
protected:
    // The scene options are shared by the whole process, so they are set here, before Start builds
    // a game that could read them.
    ScreenLayout() {
        scenes::Options().developer = true;
        scenes::Options().promoServer = HostOptions::EmbeddedPromoFolder();
    }
    // The game goes first, while the options it ran with still hold. After that the shared options
    // are put back, so that a later test in the same process does not inherit the developer
    // controls or the promotion folder.
    ~ScreenLayout() override {
        game.reset();
        scenes::Options().developer = false;
        scenes::Options().promoServer.clear();
    }

    // Builds the session at the size of the test's parameter. The host and runtime pointers are
    // borrowed from the game and are valid only as long as it lives.
    Runtime& Start(SplashScreen splash) {
        HeadlessGameOptions options;
        options.dataDir = dataDir;
        options.splash = splash;
        options.screenWidth = GetParam().width;
        options.screenHeight = GetParam().height;
        game = std::make_unique<HeadlessGame>(options);
        host = &game->host();
        runtime = &game->runtime();
        return *runtime;
    }

    // Frames until `done`, within `seconds` of game time and a bound on the wall clock (the promotion
    // icon waits for a real fetch).
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        // This limit counts in the runtime's own time, which moves on as frames are run, not in
        // seconds spent waiting.
        const double end = runtime->time().realTime + seconds;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // The condition is asked before the limits are looked at. One that already holds costs no
        // frame, and one that comes true in the very last frame still counts as reached.
        while (!done()) {
            if (runtime->time().realTime > end || std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            host->RunFrame();
        }
        return true;
    }
    bool RunUntilScene(const char* scene) {
        return RunUntil([&] { return runtime->activeSceneName() == scene; });
    }
    bool Active(const std::string& path) { return ActiveAt(*runtime, path); }

    // Gives null both for a path that leads nowhere and for an object that carries no button, so
    // callers check a single result.
    Button* ButtonOf(const std::string& path) {
        SceneObject* object = runtime->FindPath(path);
        return object ? object->Get<Button>() : nullptr;
    }

    // A button without a placement yields a default rectangle here; ExpectScreen reports the
    // missing placement in a check of its own.
    static UiRect RectOf(const Button& button) {
        const UiPlacement* rect = button.object().Get<UiPlacement>();
        return rect ? rect->ScreenRect() : UiRect{};
    }

    // A tap at the middle of the button: it must reach the button, which then handles it.
    void Tap(const std::string& path) {
        // An ASSERT leaves only this helper, not the test that called it, so after a failed tap
        // the test runs on to its next step. No frame is run here either: callers run at least one
        // before they look at what the tap has changed.
        Button* button = ButtonOf(path);
        ASSERT_NE(button, nullptr) << path;
        // Comparing the hit with the button itself makes a tap fail when something else lies on
        // top, even though the button exists and could be pressed from code.
        ASSERT_EQ(UiHitTest::ButtonAt(*runtime, RectOf(*button).center()), button) << path;
        ASSERT_TRUE(button->Press()) << path;
    }

    // The screen as it is now shows exactly the buttons `expected` (paths) to a finger: each has a
    // rectangle of its own inside the screen, overlapping no other of them, and a tap at its centre hits it.
    // Every other button that is active lies under an overlay that takes its taps. Texts that are shown
    // lie inside the screen, and their letters fit the height of their box.
    void ExpectScreen(const char* screen, const std::vector<std::string>& expected) {
        // Puts the screen's name into the failure messages from here on; the same checks serve
        // many screens, and a line number alone would not tell them apart.
        SCOPED_TRACE(screen);
        const UiRect whole{Vec2(0.0f),
                           Vec2(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height))};
        // Allows for rounding in the scaled layout, so a rectangle flush with the border is not
        // reported for a tiny fraction of a pixel.
        constexpr float kSlack = 0.01f;
        // The size has to be positive as well: a rectangle shrunk to a point inside the screen
        // would pass the four border checks, yet nobody could tap it.
        const auto inside = [&](const UiRect& r) {
            return r.min.x >= whole.min.x - kSlack && r.min.y >= whole.min.y - kSlack &&
                   r.max.x <= whole.max.x + kSlack && r.max.y <= whole.max.y + kSlack && r.size().x > 0.0f &&
                   r.size().y > 0.0f;
        };

        // All expected buttons are looked up before anything is measured, and a missing one ends
        // the check, because the loops below rely on pointers that are not null.
        std::vector<Button*> front;
        for (const std::string& path : expected) {
            Button* button = ButtonOf(path);
            ASSERT_NE(button, nullptr) << path;
            EXPECT_TRUE(button->CanPress()) << path << " cannot be pressed";
            EXPECT_NE(button->object().Get<UiPlacement>(), nullptr) << path << " has no place";
            front.push_back(button);
        }
        for (Button* button : front) {
            const std::string path = button->object().Path();
            const UiRect rect = RectOf(*button);
            EXPECT_TRUE(inside(rect)) << path << " reaches out of the screen: (" << rect.min.x << ", "
                                      << rect.min.y << ") - (" << rect.max.x << ", " << rect.max.y << ")";
            const Button* hit = UiHitTest::ButtonAt(*runtime, rect.center());
            EXPECT_EQ(hit, button) << "a tap on " << path << " hits "
                                   << (hit ? hit->object().Path() : std::string("nothing"));
            for (Button* other : front) {
                // Comparing the paths picks one order of every pair, so an overlap is reported
                // once. Canvas/Exit is checked against Canvas/Play, but not the other way round.
                if (other != button && other->object().Path() > path) {
                    EXPECT_FALSE(Overlap(rect, RectOf(*other)))
                        << path << " overlaps " << other->object().Path();
                }
            }
        }
        const std::set<Button*> shown(front.begin(), front.end());
        // The reverse check: a button that could be pressed but is not in the list must not be
        // what a tap at its own centre finds. This catches a window that fails to cover the
        // buttons behind it.
        for (Button* button : runtime->FindComponents<Button>()) {
            if (button->CanPress() && !shown.count(button)) {
                EXPECT_NE(UiHitTest::ButtonAt(*runtime, RectOf(*button).center()), button)
                    << button->object().Path() << " can be tapped on this screen";
            }
        }
        for (const Text* text : runtime->FindComponents<Text>()) {
            const UiPlacement* rect = text->object().Get<UiPlacement>();
            if (!text->enabled() || text->text.empty() || !rect) {
                continue;
            }
            const UiRect box = rect->ScreenRect();
            // Both sides must be zero for the text to be skipped. A box that has collapsed in one
            // direction only goes on to the checks and fails them.
            if (box.size().x <= 0.0f && box.size().y <= 0.0f) {
                continue; // inside a window scaled to nothing
            }
            const std::string path = text->object().Path();
            EXPECT_TRUE(inside(box)) << "text " << path << " reaches out of the screen";
            // The font size is in canvas units and the box in screen units, so the size is scaled
            // first. At a scale of 1.5 a font of 40 needs a box at least 60 high.
            EXPECT_LE(static_cast<float>(text->fontSize) * ScaleOf(text->object()), box.size().y + kSlack)
                << "text " << path << " is taller than its box";
        }
    }

    // Declared before the game, so it is destroyed after it and the folder outlives the session
    // that uses it.
    TempFolder dataDir{"fe-layout"};
    std::unique_ptr<HeadlessGame> game;
    HeadlessHost* host = nullptr;
    Runtime* runtime = nullptr;
};

// Ten level buttons, numbered from 1, and the way back: eleven paths in all.
std::vector<std::string> LevelSelection() {
    std::vector<std::string> paths;
    for (int level = 1; level <= 10; ++level) {
        paths.push_back("Canvas/Levels/LevelButton" + std::to_string(level));
    }
    paths.push_back("Canvas/BackButton");
    return paths;
}

// One session carries the whole walk, so the order of the steps matters: the second visit to the
// menu brings the rate prompt, and level 1 is first completed and then lost. A wait that runs out
// ends the test, as the later steps would have no screen to work on.
TEST_P(ScreenLayout, EveryScreenFromConsentToTheResultsCanBeTapped) {
    Start(SplashScreen::ConsentPanel);
    ASSERT_TRUE(RunUntil([&] { return Active("Canvas/container"); }));
    ExpectScreen("consent panel",
                 {"Canvas/container/Yes", "Canvas/container/No", "Canvas/container/Privacy"});
    Tap("Canvas/container/Yes");
    ASSERT_TRUE(RunUntilScene(flow::kMainMenu));

    // The icon is in the menu's list below, so the comparison has to wait until it has arrived.
    ASSERT_TRUE(RunUntil([&] { return Active("CrossPromo/cpIcon"); }));
    host->RunFor(1.0); // the icon's wiggle under way
    const std::vector<std::string> menu = {"Canvas/Play",      "Canvas/Settings", "Canvas/Privacy",
                                           "Canvas/MoreGames", "Canvas/RateUs",   "Canvas/Exit",
                                           "CrossPromo/cpIcon"};
    ExpectScreen("main menu", menu);

    Tap("Canvas/Settings");
    host->RunFrame();
    // Only the panel's own buttons are listed, so this also proves that the open panel keeps taps
    // from the menu behind it.
    ExpectScreen("settings", {"Canvas/SettingContainer/MusicOn", "Canvas/SettingContainer/SoundOn",
                              "Canvas/SettingContainer/Close"});
    Tap("Canvas/SettingContainer/MusicOn");
    Tap("Canvas/SettingContainer/SoundOn");
    host->RunFrame();
    ExpectScreen("settings, both off", {"Canvas/SettingContainer/MusicOff",
                                        "Canvas/SettingContainer/SoundOff", "Canvas/SettingContainer/Close"});
    Tap("Canvas/SettingContainer/MusicOff");
    Tap("Canvas/SettingContainer/SoundOff");
    Tap("Canvas/SettingContainer/Close");
    host->RunFrame();

    // Tap checks what lies on top, so reaching this button also shows that the settings panel has
    // really gone.
    Tap("Canvas/Exit");
    host->RunFor(0.5); // the window has grown to its size
    ExpectScreen("quit question",
                 {"PopupCanvas/PopUp/Quitcontainer/Yes", "PopupCanvas/PopUp/Quitcontainer/No"});
    Tap("PopupCanvas/PopUp/Quitcontainer/No");
    host->RunFrame();

    Tap("Canvas/RateUs");
    host->RunFor(0.3);
    std::vector<std::string> stars;
    for (int star = 1; star <= 5; ++star) {
        stars.push_back("RatingCanvas/RatePanel/Stars/Star" + std::to_string(star));
    }
    // The cross that leaves the panel is there before a choice too.
    stars.push_back("RatingCanvas/RatePanel/Dismiss");
    ExpectScreen("star rating", stars);
    Tap("RatingCanvas/RatePanel/Stars/Star4");
    host->RunFor(0.3); // in the middle of the rate button's pulse
    // The list grows instead of being replaced: the stars and the cross must stay within reach
    // beside the two buttons that a choice brings.
    stars.push_back("RatingCanvas/RatePanel/RateButton");
    stars.push_back("RatingCanvas/RatePanel/Close");
    ExpectScreen("star rating, a star chosen", stars);
    Tap("RatingCanvas/RatePanel/Close");
    host->RunFrame();
    ExpectScreen("main menu again", menu);

    Tap("Canvas/Play");
    ASSERT_TRUE(RunUntilScene(flow::kLevelSelections));
    host->RunFrame();
    ExpectScreen("level selection", LevelSelection());
    Tap("Canvas/BackButton");
    // The second visit of the menu opens the rate prompt once.
    ASSERT_TRUE(RunUntilScene(flow::kMainMenu));
    ASSERT_TRUE(RunUntil([&] { return Active("RateUsCanvas/RatePanel"); }));
    ExpectScreen("rate prompt", {"RateUsCanvas/RatePanel/Later", "RateUsCanvas/RatePanel/Never",
                                 "RateUsCanvas/RatePanel/Rate"});
    Tap("RateUsCanvas/RatePanel/Later");
    host->RunFrame();

    Tap("Canvas/Play");
    ASSERT_TRUE(RunUntilScene(flow::kLevelSelections));
    host->RunFrame();
    Tap("Canvas/Levels/LevelButton1");
    ASSERT_TRUE(RunUntilScene(flow::kGameplay));
    const std::string story = "Canvas/DialogBox/Typewriter (1)/FinishButton";
    ASSERT_TRUE(RunUntil([&] { return Active(story); }, 30.0));
    ExpectScreen("story panel", {story});
    Tap(story);
    ASSERT_TRUE(RunUntil([&] { return Active("Canvas/PauseButton"); }));
    host->RunFrame();
    // The two DeveloperPanel buttons belong to the list because the constructor has switched the
    // developer option on.
    const std::vector<std::string> hud = {
        "Canvas/PauseButton", "Canvas/objectiveButton", "Canvas/AllButtons/CameraButton",
        "Canvas/DeveloperPanel/CompleteLevelButton", "Canvas/DeveloperPanel/EndLevelButton"};
    ExpectScreen("playing", hud);
    // The objective window brings its close button; closing it leaves the display as it was.
    Tap("Canvas/objectiveButton");
    host->RunFrame();
    // A copy, because the plain list is needed again once the window is closed.
    std::vector<std::string> withObjective = hud;
    withObjective.push_back("Canvas/BackGroundImg/objectivePanelBttn");
    ExpectScreen("objective panel", withObjective);
    Tap("Canvas/BackGroundImg/objectivePanelBttn");
    host->RunFrame();
    EXPECT_FALSE(Active("Canvas/BackGroundImg"));
    ExpectScreen("playing after the objective", hud);
    Tap("Canvas/PauseButton");
    host->RunFor(1.0);
    ExpectScreen("pause panel", {"Canvas/PausePanel/ResumeButton", "Canvas/PausePanel/ReplayButton",
                                 "Canvas/PausePanel/MainMenuButton"});
    Tap("Canvas/PausePanel/ResumeButton");
    host->RunFrame();
    ExpectScreen("playing after the pause", hud);

    Tap("Canvas/DeveloperPanel/CompleteLevelButton");
    ASSERT_TRUE(RunUntilScene(flow::kLevelCompleted));
    host->RunFrame();
    ExpectScreen("completed", {"Canvas/NextButton", "Canvas/ReplayButton", "Canvas/MainMenuButton"});

    // Replayed with only a few seconds on the clock, the level runs out.
    Settings::WriteFloat("Level1Time", 2.0f);
    Tap("Canvas/ReplayButton");
    ASSERT_TRUE(RunUntilScene(flow::kGameplay));
    ASSERT_TRUE(RunUntil([&] { return Active(story); }, 30.0));
    Tap(story);
    ASSERT_TRUE(RunUntilScene(flow::kLevelFailed));
    host->RunFrame();
    ExpectScreen("failed", {"Canvas/ReplayButton", "Canvas/MainMenuButton", "Canvas/MoreGamesButton"});
}

// TapToContinue is expected both with the pop-up and without it, so the pop-up must leave the
// middle of that button free.
TEST_P(ScreenLayout, TheTapToContinueScreenAndItsPopupCanBeTapped) {
    Start(SplashScreen::TapToContinue);
    host->RunFrame();
    ASSERT_TRUE(Active("Canvas/GDPopup"));
    ExpectScreen("tap to continue with the pop-up",
                 {"Canvas/TapToContinue", "Canvas/GDPopup/Accept", "Canvas/GDPopup/PrivacyPolicy"});
    Tap("Canvas/GDPopup/Accept");
    host->RunFrame();
    ExpectScreen("tap to continue", {"Canvas/TapToContinue"});
    Tap("Canvas/TapToContinue");
    EXPECT_TRUE(RunUntilScene(flow::kMainMenu));
}

// Three shapes of screen: 16:9, a long phone screen of 19.5:9, and 4:3, the narrowest.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         ::testing::Values(Resolution{1280, 720}, Resolution{2340, 1080},
                                           Resolution{1024, 768}),
                         [](const ::testing::TestParamInfo<Resolution>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, so a size may be listed only once. The
                             // first one becomes 1280x720.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
