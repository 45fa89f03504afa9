#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

struct BodyLine {
    std::string name;
    Vec3 position{0.0f};
    float heading = 0.0f;
    std::string clip;
};

// A headless session on the real services and scenes, with the player's driver commands; the gameplay
// scene is opened directly at the level the script stores.
class PlayerOnFoot : public ::testing::Test {
protected:
    std::string Play(const std::string& script) {
        HeadlessGameOptions options;
        options.dataDir = dataDir;
        options.commands.player = true;
        options.commands.open = true;
        return HeadlessGame(options).Play(script);
    }

    static std::vector<BodyLine> Bodies(const std::string& out) {
        std::vector<BodyLine> bodies;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            char name[64] = {};
            char clip[64] = {};
            BodyLine b;
            if (std::sscanf(line.c_str(), "body %63s = position (%f, %f, %f) heading %f clip %63s", name,
                            &b.position.x, &b.position.y, &b.position.z, &b.heading, clip) == 6) {
                b.name = name;
                b.clip = clip;
                bodies.push_back(b);
            }
        }
        return bodies;
    }

    // Into the level: consent, the gameplay scene at `level`, the story read and finished.
    static std::string Enter(int level) {
        return "wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level) +
               "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n";
    }

    TempFolder dataDir{"fe-foot"};
};

TEST_F(PlayerOnFoot, JoystickRunsTurnsAndReleasesTheFather) {
    const std::string out = Play(Enter(2) + "body\njoystick 0 1\nwait 1\nbody\njoystick 1 0\nwait 1.5\nbody\n"
                                            "release\nframes 3\nbody\nquit\n");
    const auto bodies = Bodies(out);
    ASSERT_EQ(bodies.size(), 4u) << out;
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    for (const BodyLine& b : bodies) {
        EXPECT_EQ(b.name, "DadPlayer");
    }
    // One second of running forward (+Z at heading 0), at 6 units a second.
    EXPECT_NEAR(bodies[1].position.z - bodies[0].position.z, 6.0f, 0.15f);
    EXPECT_NEAR(bodies[1].position.x, bodies[0].position.x, 0.01f);
    EXPECT_EQ(bodies[1].clip, "Runing");
    // 1.5 s of turning left at 60 degrees a second, standing.
    EXPECT_NEAR(bodies[2].heading, 360.0f - 90.0f, 1.5f);
    EXPECT_NEAR(bodies[2].position.z, bodies[1].position.z, 0.01f);
    EXPECT_EQ(bodies[3].clip, "Idle");
}

TEST_F(PlayerOnFoot, TheMotherPlaysLevelOneAndASwipeTurnsHer) {
    const std::string out = Play(Enter(1) + "body\nswipe 40\nbody\nquit\n");
    const auto bodies = Bodies(out);
    ASSERT_EQ(bodies.size(), 2u) << out;
    EXPECT_EQ(bodies[0].name, "MomPlayer");
    // One drag frame: 40 pixels / -20 = -2, two degrees a frame... 120 degrees a second to the right.
    EXPECT_NEAR(bodies[1].heading - bodies[0].heading, 120.0f / 60.0f, 0.05f);
}

TEST_F(PlayerOnFoot, CommandsRefuseBadArguments) {
    const std::string out = Play("joystick 2 0\njoystick a\nswipe x\npointer 1\njoystick 0 1\nbody\nquit\n");
    EXPECT_NE(out.find("error: line 1: joystick takes X Y"), std::string::npos) << out;
    EXPECT_NE(out.find("error: line 2: joystick takes X Y"), std::string::npos) << out;
    EXPECT_NE(out.find("error: line 3: swipe takes DX"), std::string::npos) << out;
    EXPECT_NE(out.find("error: line 4: pointer takes"), std::string::npos) << out;
    EXPECT_NE(out.find("error: line 5: joystick: no joystick is on screen now"), std::string::npos) << out;
    EXPECT_NE(out.find("error: line 6: body: no player body in this scene"), std::string::npos) << out;
}

} // namespace
