/*
 * Checks the game's interface on two levels: the first tests read pixels straight from generated
 * icons and button faces, and the rest play text scripts through a headless game and compare what
 * it prints. A script writes settings, opens a scene, lets time pass and queries objects, in that
 * order, because the settings must be in place before the scene that shows them opens. Sessions in
 * one test share the fixture's data folder, so saved settings carry over between them unless a
 * test asks for a folder of its own.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "automation/ScriptedDriver.h"
#include "flow/LevelManager.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/UiPlacement.h"
#include "scenes/SceneOptions.h"
#include "scenes/art/UiIcons.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// Turns fractions of the width and height into a pixel, cutting off the remainder: 0.5 of a 100
// pixel picture is column 50. A fraction of 1.0 would name the column or row just past the last
// one, so callers stay below it.
const std::uint8_t* At(const Picture& picture, float fx, float fy) {
    return picture.Pixel(static_cast<int>(fx * static_cast<float>(picture.width)),
                         static_cast<int>(fy * static_cast<float>(picture.height)));
}

TEST(UiIcons, EveryNamedIconIsASquareWithSomethingDrawnAndIsDrawnOnce) {
    ASSERT_GE(UiIcons::Names().size(), 20u);
    for (const std::string& name : UiIcons::Names()) {
        SCOPED_TRACE(name);
        const auto icon = UiIcons::Get(name, 64);
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->valid());
        EXPECT_EQ(icon->width, 64);
        EXPECT_EQ(icon->height, 64);
        int opaque = 0;
        // Starts at byte 3 and steps by 4 to read only the alpha of each RGBA pixel. A 64 by 64
        // icon has 4096 pixels, so the check below needs just over one in 64 to be clearly
        // visible.
        for (std::size_t i = 3; i < icon->rgba.size(); i += 4) {
            opaque += icon->rgba[i] > 100 ? 1 : 0;
        }
        EXPECT_GT(opaque, 64) << "nearly nothing drawn";
        // The same name and size must give back the very same picture, while another size must
        // give a different one. Holding `icon` during both calls keeps the addresses comparable.
        EXPECT_EQ(UiIcons::Get(name, 64).get(), icon.get());
        EXPECT_NE(UiIcons::Get(name, 32).get(), icon.get());
    }
    // The loop above passes with any twenty drawable names, so losing or renaming one of these
    // would go unnoticed there. They are also asked for without a size, which covers the default.
    for (const char* needed : {"pause", "hand", "punch", "kick", "throttle", "brake", "left", "right",
                               "leave-car", "music-on", "music-off", "sound-on", "sound-off", "back",
                               "padlock", "star-filled", "star-empty", "hand-cursor", "close"}) {
        EXPECT_NE(UiIcons::Get(needed), nullptr) << needed;
    }
    // An unknown name and a size of zero both give null, not an empty picture, so callers can test
    // the pointer alone.
    EXPECT_EQ(UiIcons::Get("no-such-icon"), nullptr);
    EXPECT_EQ(UiIcons::Get("pause", 0), nullptr);
}

TEST(UiIcons, TheFilledStarIsGoldAtItsPointsAndCentreAndClearAtItsBoxCorners) {
    const auto star = UiIcons::Get("star-filled", 100);
    ASSERT_NE(star, nullptr);
    // Gold here means nearly opaque, strong red, medium or stronger green and limited blue. The
    // alpha test comes with it so that a faint edge pixel does not count.
    const auto gold = [](const std::uint8_t* p) {
        return p[3] > 240 && p[0] > 200 && p[1] > 120 && p[2] < 130;
    };
    EXPECT_TRUE(gold(At(*star, 0.5f, 0.53f)));
    // A little way in from each of the five tips (the first straight up, then every 72 degrees).
    for (int k = 0; k < 5; ++k) {
        // Rows grow downwards, so minus a quarter turn points up, and each step adds a fifth of a
        // full turn. Point 0 samples (0.5, 0.23) and point 1 about (0.79, 0.44), measured from a
        // centre slightly below the middle of the picture.
        const float a = -1.5707963f + 1.2566371f * static_cast<float>(k);
        EXPECT_TRUE(gold(At(*star, 0.5f + 0.3f * std::cos(a), 0.53f + 0.3f * std::sin(a)))) << "point " << k;
    }
    // Two upper corners and the middle of the bottom edge, which falls in the gap between the two
    // lower points.
    for (const auto& [x, y] :
         std::vector<std::pair<float, float>>{{0.02f, 0.02f}, {0.97f, 0.02f}, {0.5f, 0.97f}}) {
        EXPECT_LT(At(*star, x, y)[3], 100) << x << ", " << y;
    }
    // The empty star has the same outline but no gold inside.
    const auto empty = UiIcons::Get("star-empty", 100);
    EXPECT_FALSE(gold(At(*empty, 0.5f, 0.53f)));
    // Opaque but not gold: together with the check above this tells a star filled with another
    // colour from one with a hole in it.
    EXPECT_GT(At(*empty, 0.5f, 0.53f)[3], 240);
}

TEST(UiIcons, ButtonFacesAreRoundedAndThePressedOneIsDarkerAtTheTop) {
    const auto face = UiIcons::ButtonFace(200, 80);
    const auto pressed = UiIcons::ButtonFace(200, 80, true);
    ASSERT_EQ(face->width, 200);
    ASSERT_EQ(face->height, 80);
    EXPECT_EQ(face->Pixel(0, 0)[3], 0);      // a rounded corner
    EXPECT_EQ(face->Pixel(100, 40)[3], 255); // the middle
    EXPECT_LT(pressed->Pixel(100, 10)[0], face->Pixel(100, 10)[0]);
    // Asked for again after the pressed face was made, the plain one must still be the first
    // picture, so the two states may not share one stored entry.
    EXPECT_EQ(UiIcons::ButtonFace(200, 80).get(), face.get());
}

// A headless session with the developer controls and the player's commands, and `fail N`: the level
// manager of the gameplay scene fails the level with reason N.
class InterfaceLook : public ::testing::Test {
protected:
    // This option lives outside the fixture and outlasts it, so the destructor switches it off
    // again for whichever test runs next. The `scenes::` prefix is needed because the fixture has
    // an `Options` of its own.
    InterfaceLook() { scenes::Options().developer = true; }
    ~InterfaceLook() override { scenes::Options().developer = false; }

    HeadlessGameOptions Options() {
        HeadlessGameOptions options;
        options.dataDir = dataDir;
        options.commands.open = true;
        options.commands.player = true;
        options.commands.extra = [](ScriptedDriver& driver, Runtime& runtime, std::ostream& out) {
            driver.AddCommand("fail", [&runtime, &out](const std::string& arg) {
                // Looked up when the command runs, not when it is added, because the script opens
                // the gameplay scene only later. If the manager is absent, the printed line takes
                // the place of a crash and the expected output then fails to match.
                SceneObject* manager = runtime.FindAnyObject("ScriptManager");
                LevelManager* level = manager ? manager->Get<LevelManager>() : nullptr;
                if (!level) {
                    out << "fail = no level manager\n";
                    return true;
                }
                // The failure runs as a sequence over later frames, so a script has to wait after
                // `fail` before asking which scene is open. The argument must be a number, since
                // `std::stoi` throws on anything else, and it is cast without a range check.
                level->StartSequence(level->LevelFailed(static_cast<FailReason>(std::stoi(arg))));
                return true;
            });
        };
        return options;
    }
    // Each call starts a new game on the fixture's folder, so a later call in the same test sees
    // what an earlier one saved.
    std::string Play(const std::string& script) { return HeadlessGame(Options()).Play(script); }
    // On a data folder of its own, from the first scene straight on (the consent panel left alone).
    std::string PlayFresh(const std::string& script) {
        // Declared before the game so that it outlives it: the temporary game is destroyed as the
        // return statement ends, the folder after that.
        TempFolder folder("fe-look-case");
        HeadlessGameOptions options = Options();
        options.dataDir = folder;
        return HeadlessGame(options).Play("frames 2\n" + script);
    }

    // Finds whole lines in the given order, with other output allowed in between. The newline put
    // in front lets the first line match like the rest. A line expected twice must appear twice.
    static void ExpectLines(const std::string& out, const std::vector<std::string>& lines) {
        const std::string text = "\n" + out;
        std::size_t at = 0;
        for (const std::string& line : lines) {
            const std::size_t found = text.find("\n" + line + "\n", at);
            ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n--- output:\n"
                                                << out;
            // Stops on the newline that ends the match, not after it, because that same newline
            // must open the next line. In "\na\nb\n", finding "a" at 0 leaves `at` at 2, where
            // "\nb\n" begins.
            at = found + line.size() + 1;
        }
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    }

    // Takes a session from its first scene past the Yes button. Each new game needs it again, even
    // on a folder already used.
    static constexpr const char* kMenu = "wait 1.1\npress Yes\nwait 3\n";
    TempFolder dataDir{"fe-look"};
};

TEST_F(InterfaceLook, TheCompletedScreenShowsTheStarsEarnedTheTimeLeftAndANewBest) {
    struct Case {
        float allowance, left, best;
        int stars;
        bool newBest;
        const char* clock;
    };
    // The cases sit close to the limits. Of 200 seconds, 151 left earns three stars but exactly
    // 150 only two, and 119.5 earns one. That 119.5 also reads 01:59, so the clock drops fractions
    // and does not round. The last case equals its old best of 80, and a tie is no new best.
    for (const Case c : {Case{200, 151, 0, 3, true, "02:31"}, Case{200, 150, 170, 2, false, "02:30"},
                         Case{200, 119.5f, 100, 1, true, "01:59"}, Case{100, 80, 80, 3, false, "01:20"}}) {
        SCOPED_TRACE(std::to_string(c.left));
        // A fresh folder for each case keeps the best time and stars of one from reaching the
        // next.
        const std::string out = PlayFresh(
            std::string("setting-set CurrentLevel int 3\nsetting-set Level3Time float ") +
            std::to_string(c.allowance) + "\nsetting-set Level3CompleteTime float " + std::to_string(c.left) +
            "\nsetting-set Level3MaxCompletedTime float " + std::to_string(c.best) +
            "\nopen levelCompleted\nframes 2\nactive Canvas/Stars/Star1\nactive Canvas/Stars/Star2\n"
            "active Canvas/Stars/Star3\nactive Canvas/Stars/Slot3\nactive Canvas/NewBest\ntext "
            "Canvas/TimeLeft\n");
        const auto shown = [](bool on) { return on ? "true" : "false"; };
        ExpectLines(out, {std::string("active Canvas/Stars/Star1 = ") + shown(c.stars >= 1),
                          std::string("active Canvas/Stars/Star2 = ") + shown(c.stars >= 2),
                          std::string("active Canvas/Stars/Star3 = ") + shown(c.stars >= 3),
                          "active Canvas/Stars/Slot3 = true",
                          std::string("active Canvas/NewBest = ") + shown(c.newBest),
                          std::string("text Canvas/TimeLeft = Time left ") + c.clock});
    }
}

TEST_F(InterfaceLook, TheFailedScreenSaysWhyAndTheCountdownSaysTimeRanOut) {
    struct Case {
        int reason;
        const char* text;
    };
    // The numbers are cast to `FailReason` by the `fail` command, so reordering that enum would
    // break these pairs.
    for (const Case c : {Case{1, "The camera saw you!"}, Case{2, "You touched the teacher!"},
                         Case{3, "You struck a passer-by!"}, Case{0, "Time ran out!"}}) {
        SCOPED_TRACE(c.text);
        const std::string out =
            PlayFresh(std::string("setting-set CurrentLevel int 4\nopen Gameplay\nframes 2\nfail ") +
                      std::to_string(c.reason) + "\nwait 2.2\nscene\ntext Canvas/Reason\n");
        ExpectLines(out, {"scene = levelFailed", std::string("text Canvas/Reason = ") + c.text});
    }
    // A reason from an earlier failure does not stay: the countdown running out passes its own.
    const std::string out = Play(
        std::string(kMenu) +
        "setting-set CurrentLevel int 1\nsetting-set FailReason int 2\n"
        "setting-set Level1Time float 2\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\n"
        "wait 6\nscene\ntext Canvas/Reason\nsetting FailReason\n");
    ExpectLines(
        out, {"scene = levelFailed", "text Canvas/Reason = Time ran out!", "setting FailReason = 0 (int)"});
}

TEST_F(InterfaceLook, LevelTilesShowTheirNumberStarsAndBestTime) {
    // Only level 2 is unlocked here, so level 3 shows the locked form, with its number on the lock
    // and the usual text hidden. The best of 151.6 seconds reads 02:31, the fraction dropped.
    const std::string out =
        Play(std::string(kMenu) +
             "setting-set Level2Locked int 0\nsetting-set Level2MaxCompletedTime float 151.6\n"
             "setting-set Level2Time float 200\nopen LevelSelections\nframes 2\n"
             "text Canvas/Levels/LevelButton2/Text\ntext Canvas/Levels/LevelButton2/Text/Best\n"
             "active Canvas/Levels/LevelButton2/Star1\nactive Canvas/Levels/LevelButton2/Text/Slots\n"
             "active Canvas/Levels/LevelButton3/Text\ntext Canvas/Levels/LevelButton3/Lock/Number\n"
             "active Canvas/Levels/LevelButton3/Lock/Number\n");
    ExpectLines(out, {"text Canvas/Levels/LevelButton2/Text = 2",
                      "text Canvas/Levels/LevelButton2/Text/Best = 02:31 left",
                      "active Canvas/Levels/LevelButton2/Star1 = true",
                      "active Canvas/Levels/LevelButton2/Text/Slots = true",
                      "active Canvas/Levels/LevelButton3/Text = false",
                      "text Canvas/Levels/LevelButton3/Lock/Number = 3",
                      "active Canvas/Levels/LevelButton3/Lock/Number = true"});
    // Level 1, playable but never completed, has no best time.
    HeadlessGame game(Options());
    game.Play(std::string(kMenu) + "open LevelSelections\nframes 2\n");
    EXPECT_EQ(game.runtime().FindPath("Canvas/Levels/LevelButton1/Text/Best"), nullptr);
}

TEST_F(InterfaceLook, TheJoystickShowsWhileHeldWithTheKnobTowardsTheFinger) {
    HeadlessGame game(Options());
    const std::string out = game.Play(
        std::string(kMenu) +
        "setting-set CurrentLevel int 2\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\n"
        "wait 1\nactive Canvas/Joystick/Knob\njoystick -1 0\nframes 2\n"
        "active Canvas/Joystick/Base\nactive Canvas/Joystick/Knob\n");
    ExpectLines(out, {"active Canvas/Joystick/Knob = false", "active Canvas/Joystick/Base = true",
                      "active Canvas/Joystick/Knob = true"});
    Runtime& runtime = game.runtime();
    const UiPlacement* base = runtime.FindPath("Canvas/Joystick/Base")->Get<UiPlacement>();
    const UiPlacement* knob = runtime.FindPath("Canvas/Joystick/Knob")->Get<UiPlacement>();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(knob, nullptr);
    // A turn to the right (a negative X, as the driver says) is a finger to the right of the base.
    EXPECT_GT(knob->ScreenRect().center().x, base->ScreenRect().center().x + 50.0f);
    EXPECT_NEAR(knob->ScreenRect().center().y, base->ScreenRect().center().y, 1.0f);
    EXPECT_GT(base->ScreenRect().min.x, -1.0f) << "the base lies off the screen";
    // Continues the same session, in which the joystick is still held from the first script, so
    // the release has something to end.
    const std::string released =
        game.Play("release\nframes 2\nactive Canvas/Joystick/Knob\nactive Canvas/Joystick/Base\n");
    ExpectLines(released, {"active Canvas/Joystick/Knob = false", "active Canvas/Joystick/Base = false"});
}

TEST_F(InterfaceLook, TheDragHintShowsOnLevelOneUntilTheFirstMoveAndOnlyOnce) {
    const std::string enter = std::string(kMenu) +
                              "setting-set CurrentLevel int 1\nopen Gameplay\nwait-for shown FinishButton\n"
                              "press FinishButton\nwait 1\n";
    // The second query, 30 frames on, shows that the hint waits for a move and does not fade by
    // itself. The move then hides it and stores `MoveHintShown`, which the next game reads.
    ExpectLines(Play(enter +
                     "active Canvas/Joystick/MoveHint\nframes 30\nactive Canvas/Joystick/MoveHint\n"
                     "joystick 0 1\nframes 2\nactive Canvas/Joystick/MoveHint\nsetting MoveHintShown\n"),
                {"active Canvas/Joystick/MoveHint = true", "active Canvas/Joystick/MoveHint = true",
                 "active Canvas/Joystick/MoveHint = false", "setting MoveHintShown = 1 (int)"});
    HeadlessGame again(Options());
    again.Play(enter);
    EXPECT_EQ(again.runtime().FindPath("Canvas/Joystick/MoveHint"), nullptr) << "shown a second time";
    // Another level never shows it.
    TempFolder fresh("fe-look-fresh");
    HeadlessGameOptions options = Options();
    options.dataDir = fresh;
    HeadlessGame other(options);
    other.Play(std::string(kMenu) + "setting-set CurrentLevel int 2\nopen Gameplay\nwait-for shown "
                                    "FinishButton\npress FinishButton\nwait 1\n");
    EXPECT_EQ(other.runtime().FindPath("Canvas/Joystick/MoveHint"), nullptr);
}

} // namespace

namespace {

TEST_F(InterfaceLook, TheStarPanelsCrossClosesItBeforeAnyChoice) {
    // With no choice made, the panel's `Close` is still hidden, so `Dismiss` is the way out being
    // tested, and one frame after the press the panel must be gone.
    ExpectLines(PlayFresh("wait 3.5\nopen MainMenu\nframes 2\npress Canvas/RateUs\nframes 3\n"
                          "active RatingCanvas/RatePanel\nactive RatingCanvas/RatePanel/Close\n"
                          "press RatingCanvas/RatePanel/Dismiss\nframes 1\nactive RatingCanvas/RatePanel\n"),
                {"active RatingCanvas/RatePanel = true", "active RatingCanvas/RatePanel/Close = false",
                 "active RatingCanvas/RatePanel = false"});
}

} // namespace
