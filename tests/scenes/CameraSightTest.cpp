#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "automation/FigureSight.h"
#include "platform/Runtime.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// A player who does not know the way: runs about the house for about a minute, turning now and
// then, into walls and corners and through whatever door comes up, as a new player does. The follow
// camera keeps the figure in sight nearly all the time, wherever she is.
struct Wander {
    int level;
    const char* moves; // joystick X Y seconds, repeated
};

class CameraSight : public ::testing::TestWithParam<Wander> {};

TEST_P(CameraSight, KeepsTheFigureInSightWhileThePlayerWandersThroughTheHouse) {
    const Wander wander = GetParam();
    TempFolder data{"fe-camera-sight"};
    figure_sight::Tally sight;
    HeadlessGameOptions options;
    options.dataDir = data;
    options.commands.player = true;
    options.commands.open = true;
    options.beforeScenes = [&sight](Runtime& runtime) { runtime.AddSystem(sight); };
    HeadlessGame game(options);
    game.Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(wander.level) +
              "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n");
    std::ostringstream script;
    for (int round = 0; round < 3; ++round) {
        std::istringstream moves(wander.moves);
        for (float x = 0, y = 0, seconds = 0; moves >> x >> y >> seconds;) {
            script << "joystick " << x << " " << y << "\nwait " << seconds << "\nbody\n";
        }
    }
    script << "release\n";
    const std::string out = game.Play(script.str());
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    std::printf("level %d wandering: %s\n", wander.level, sight.Describe().c_str());
    EXPECT_GT(sight.footFrames, 40 * 60);
    EXPECT_GE(sight.FootShare(), 95.0) << sight.Describe() << "\n" << out;
    // Beside a wall the camera comes in or swings round rather than looking down on her head: the way
    // she is going stays in the picture.
    EXPECT_GE(sight.LevelShare(), 95.0) << sight.Describe();
    EXPECT_GE(sight.AheadShare(), 80.0) << sight.Describe();

    game.runtime().RemoveSystem(sight);
}

INSTANTIATE_TEST_SUITE_P(
    House, CameraSight,
    ::testing::Values(
        // Up the hall, a sharp left into the children's room, along its walls and back out, across
        // into the kitchen, down to the dining room.
        Wander{1, "0 1 1.1  1 0 1.5  0 1 3  -1 1 0.8  0 1 2.5  1 0 1  0 1 3  -1 0 0.7  0 1 4  1 1 0.6 0 1 3"},
        // The mother of level 6 from the living room: right turns and long runs along the walls.
        Wander{6, "0 1 2  -1 0 0.9  0 1 3  -1 1 0.5  0 1 2  1 0 1.2  0 1 4  1 1 1  0 1 2.5  -1 0 0.4 0 1 3"},
        // The mother of level 1 backing into the walls and corners of the hall and the children's room,
        // and sidling along them: the camera has no room behind her.
        Wander{1, "0 -1 2  1 0 0.4  0 -1 1.5  0 1 0.8  -1 0 0.8  0 -1 2  1 -1 1  0 1 1.5  0 -1 2  -1 -1 1  "
                  "0 -1 1.5"},
        // The father of level 4 from the hall: circles that keep him in the house (the front door now
        // lets him out, and the city's shop fails the level at its counter).
        Wander{4, "0.5 1 2  -0.5 1 2  1 0 1.5  0 1 3  -1 1 1.5  0 1 2  1 1 1.5  -1 0 1"}),
    [](const ::testing::TestParamInfo<Wander>& info) {
        return "Level" + std::to_string(info.param.level) + "_" + std::to_string(info.index);
    });

} // namespace
