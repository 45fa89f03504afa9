/*
 * Plays levels 1, 2, 4 and 5 headless from scripts and judges them by the text the commands print.
 * Play adds the test commands and runs the script, Enter supplies the opening lines that lead past
 * the level's story, and Has looks for a whole line in the output. The player and the car are put
 * in place instead of travelling, and a short wait after each move lets the game react before the
 * next command asks about it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "automation/ScriptedDriver.h"
#include "platform/Runtime.h"
#include "platform/render/Drawer.h"
#include "player/PlayerController.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// The gameplay scene of the real game, headless, with the objective commands and `teleport X Y Z`, which
// puts the walking controller's body there (the walk itself is the walking suites' business).
class LevelObjectives : public ::testing::Test {
protected:
    // Starts a new game for the script and returns what it printed. The added commands hold the
    // driver and the runtime by reference, so they are valid only while those two exist.
    std::string Play(const std::string& script) {
        HeadlessGameOptions options;
        options.dataDir = dataDir;
        options.commands.player = true;
        options.commands.open = true;
        options.commands.objectives = true;
        options.commands.extra = [](ScriptedDriver& driver, Runtime& rt, std::ostream&) {
            driver.AddCommand("teleport", [&rt](const std::string& rest) {
                Vec3 to{0.0f};
                // Numbers left out stay 0, so "teleport 5" goes to (5, 0, 0).
                std::istringstream(rest) >> to.x >> to.y >> to.z;
                // With no controller found the command moves nothing and still returns true, so it
                // prints no error itself. A test notices only through what it checks afterwards.
                SceneObject* holder = rt.FindObject("ScriptManager");
                if (PlayerController* controller = holder ? holder->Get<PlayerController>() : nullptr) {
                    controller->PlayerBody->transform().SetPosition(to);
                }
                return true;
            });
            // `drawn PATH`: whether the object's own drawer draws it.
            driver.AddCommand("drawn", [&rt, &driver](const std::string& rest) {
                // Drops the space after the command's name. A path is required: with nothing but
                // blanks, substr would be given npos and throw.
                const std::string path = rest.substr(rest.find_first_not_of(' '));
                SceneObject* object = rt.FindObject(path);
                const Drawer* drawer = object ? object->Get<Drawer>() : nullptr;
                // A missing object, one without a drawer and one whose drawer is off all print
                // "no". A test needs a "yes" for the same path to show that the object is there at
                // all.
                driver.out() << "drawn " << path << " = " << (drawer && drawer->enabled() ? "yes" : "no")
                             << "\n";
                return true;
            });
            // The car's physics is not these tests' business either: it is put where it should arrive.
            driver.AddCommand("teleport-car", [&rt](const std::string& rest) {
                Vec3 to{0.0f};
                std::istringstream(rest) >> to.x >> to.y >> to.z;
                // Without a car this does nothing and reports nothing, like teleport without a
                // controller.
                if (SceneObject* car = rt.FindObject("PlayerCar")) {
                    car->transform().SetPosition(to);
                }
                return true;
            });
        };
        return HeadlessGame(options).Play(script);
    }
    static std::string Enter(int level) {
        return "wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level) +
               "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n";
    }
    static bool Has(const std::string& out, const std::string& line) {
        // The newline put in front lets the very first line match too, and the one behind stops a
        // line that merely begins with the text from counting. It says nothing about order or how
        // often the line occurs.
        return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
    }

    // GoogleTest builds a new fixture for each test, so settings stored by one test do not reach
    // another. Two Play calls within one test would share the folder.
    TempFolder dataDir{"fe-objectives"};
};

TEST_F(LevelObjectives, HandPressesTheShowingButtonAndSaysSoWhenNoneIs) {
    // The first hand comes too early and must fail, yet the script has to carry on after it. The
    // second comes at level 1's wake place, and between the two the TaskTrigger goes from inactive
    // to active.
    const std::string out = Play(Enter(1) + "hand\n"
                                            "active Levels/Level1/TaskTrigger\n"
                                            "teleport -5 0 3.8\nwait 0.2\nhand\nwait 0.1\n"
                                            "active Levels/Level1/TaskTrigger\n"
                                            "active Levels/Level1/Arrows/Arrow2\n"
                                            "where\nquit\n");
    EXPECT_NE(out.find("error: line 9: hand: no hand button is showing"), std::string::npos) << out;
    EXPECT_TRUE(Has(out, "active Levels/Level1/TaskTrigger = false")) << out;
    EXPECT_TRUE(Has(out, "active Levels/Level1/TaskTrigger = true")) << out;
    EXPECT_TRUE(Has(out, "active Levels/Level1/Arrows/Arrow2 = true")) << out;
    EXPECT_TRUE(Has(out, "where = position (-5.00, 0.00, 3.80) heading 0.0")) << out;
}

TEST_F(LevelObjectives, WhereFollowsTheCarOnceThePlayerHasGotIn) {
    // The car by the pond, facing north; the father steps up to its driver's side.
    const std::string out = Play(Enter(5) + "teleport 30.5 0 6\nwait 0.2\n"
                                            "active PlayerCarBtn\n"
                                            "press PlayerCarBtn\nwait 3.2\n"
                                            "where\nactive DadPlayer\nquit\n");
    EXPECT_TRUE(Has(out, "active PlayerCarBtn = true")) << out;
    EXPECT_TRUE(Has(out, "active DadPlayer = false")) << out;
    // The father stood at x 30.5, so 32.00 can only be the car's position. The height between the
    // two searched pieces is left open, which is why Has is not used here.
    EXPECT_NE(out.find("where = position (32.00, "), std::string::npos) << out;
    EXPECT_NE(out.find(", 6.00) heading 0.0"), std::string::npos) << out;
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
}

TEST_F(LevelObjectives, LevelTwoFromTheFamilyToTheCarToTheEndingWalk) {
    // The call in the hall, the car on the drive, the checkpoint on the street north of the city square.
    const std::string out = Play(Enter(2) + "teleport 0 0 4\nwait 0.2\nhand\n"
                                            "active Levels/Level2/Arrows/Arrow3\n"
                                            "teleport 14 0 0\nwait 0.2\npress PlayerCarBtn\nwait 3.2\n"
                                            "active VehicleCamera\n"
                                            "teleport-car 30 0 90\nwait 0.2\n"
                                            "active CutSceneCamera\nactive PlayerCar\n"
                                            "wait 8\nscene\nquit\n");
    // Covers the hand command too, which prints an error when no button is showing. The teleports
    // stay silent when they find nothing, so the checks below have to catch those.
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    EXPECT_TRUE(Has(out, "active Levels/Level2/Arrows/Arrow3 = true")) << out;
    EXPECT_TRUE(Has(out, "active VehicleCamera = true")) << out;
    EXPECT_TRUE(Has(out, "active CutSceneCamera = true")) << out;
    // Asked 0.2 s after the car reaches the checkpoint, so the car must already be gone when the
    // ending walk starts; the 8 s wait then leaves time for the walk to finish.
    EXPECT_TRUE(Has(out, "active PlayerCar = false")) << out;
    EXPECT_TRUE(Has(out, "scene = levelCompleted")) << out;
}

TEST_F(LevelObjectives, TheArcadeRoofVanishesWhileThePlayerWalksUnderItAndReturnsAfter) {
    // The arcade along the city shop's front; its roof is 3 m up over the pavement.
    const std::string out = Play(Enter(4) + "drawn ArcadeRoof\n"
                                            "teleport -30 0.1 38\nwait 0.3\ndrawn ArcadeRoof\n"
                                            "teleport -30 0.1 31\nwait 0.3\ndrawn ArcadeRoof\n");
    // The two spots differ only in z, 38 under the roof and 31 clear of it, so the change comes
    // from that 7 m step alone.
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> drawn;
    while (std::getline(lines, line)) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind("drawn ", 0) == 0) {
            drawn.push_back(line);
        }
    }
    // The whole sequence is compared because both "yes" lines are identical: a roof that never
    // came back would still pass a search for one of them.
    const std::vector<std::string> expected = {"drawn ArcadeRoof = yes", "drawn ArcadeRoof = no",
                                               "drawn ArcadeRoof = yes"};
    EXPECT_EQ(drawn, expected) << out;
}

} // namespace
