/*
 * Plays levels of the gameplay scene in a headless game and checks its townspeople: who is there,
 * their state, health and clip, where the bystanders can flee, and what a punch or kick leads to.
 * Scripts go to the game as text, and the text that comes back is parsed by People or searched for
 * scene, log and error lines. Between scripts the tests reach into the same running game through
 * its runtime, to place the father or to look at objects. Enter has to run before anything that
 * needs a level, and the fighters can be struck only after WatchTheCutScene has brought them in.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "characters/NormalPeople.h"
#include "flow/LevelManager.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavHit.h"
#include "platform/navigation/NavPath.h"
#include "platform/navigation/Navigation.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// The defaults matter: operator[] on the map makes a blank entry for a missing name, which then
// reads as health 0, an empty state and position zero.
struct PersonLine {
    Vec3 position{0.0f};
    std::string state;
    float health = 0.0f;
    std::string clip;
};

// The gameplay scene's characters through the driver's commands, on the real services and scenes.
class CharactersInLevels : public ::testing::Test {
protected:
    CharactersInLevels() {
        HeadlessGameOptions options;
        options.dataDir = dataDir;
        options.commands.player = true;
        options.commands.objectives = true;
        options.commands.open = true;
        // Built here rather than in the initializer list, because the options have to be filled in
        // first.
        game.emplace(options);
    }

    // Starts at the first-run consent, so it suits only a game that has just started. CurrentLevel
    // is set before Gameplay opens, and FinishButton is waited for because it must be on screen to
    // be pressed.
    static std::string Enter(int level) {
        return "wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level) +
               "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n";
    }

    // The `people` lines of `out`, by name, and the count line.
    static std::map<std::string, PersonLine> People(const std::string& out, int* count = nullptr) {
        std::map<std::string, PersonLine> people;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            char name[64] = {};
            char state[16] = {};
            char clip[64] = {};
            PersonLine p;
            // A line counts only when all seven values convert: name, three coordinates, state,
            // health and clip. The widths leave room for the terminator, 63 characters in a buffer
            // of 64 and 15 in one of 16.
            if (std::sscanf(line.c_str(),
                            "people %63s = position (%f, %f, %f) state %15s health %f clip %63s", name,
                            &p.position.x, &p.position.y, &p.position.z, state, &p.health, clip) == 7) {
                p.state = state;
                p.clip = clip;
                // If the output holds several listings, the last line for a name wins.
                people[name] = p;
            } else if (count) {
                // Any other line fails to match and leaves the count as it was, so a caller
                // reusing its variable keeps the earlier number when no count line is printed.
                std::sscanf(line.c_str(), "people = %d", count);
            }
        }
        return people;
    }

    // Puts the father at the level's glow point and presses its hand button: the cut scene plays, and
    // the troublemakers arrive in it.
    void WatchTheCutScene(int level) {
        Runtime& rt = game->runtime();
        SceneObject* point = rt.FindPath("Levels/Level" + std::to_string(level) + "/TriggerPoint");
        SceneObject* dad = rt.FindObject("DadPlayer");
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(point && dad);
        dad->transform().SetPosition(point->transform().position());
        game->Play("wait 0.2\nhand\nwait 10.5\n");
    }

    // Puts the father `gap` metres behind the townsperson `name`, facing it.
    void StepUpTo(const std::string& name, float gap = 0.9f) {
        Runtime& rt = game->runtime();
        SceneObject* person = rt.FindObject(name);
        SceneObject* dad = rt.FindObject("DadPlayer");
        ASSERT_TRUE(person && dad);
        const Vec3 at = person->transform().position();
        // With the person at (10, 0, 5) facing (0, 0, 1) and a gap of 0.9, the father goes to x
        // 10, z 4.1. He keeps his own height, and the target is levelled to it below, so he turns
        // without tilting. A gap of zero would leave no direction to face.
        Vec3 from = at - person->transform().forward() * gap;
        from.y = dad->transform().position().y;
        dad->transform().SetPose(from, math::FacingRotation(Vec3(at.x, from.y, at.z) - from));
    }

    // Declared before the game so that it is destroyed after it: the folder outlives the session
    // using it.
    TempFolder dataDir{"fe-people"};
    std::optional<HeadlessGame> game;
};

TEST_F(CharactersInLevels, LevelThreeHasItsFightersTeacherAndThrowerAndAKnockoutCompletesIt) {
    int count = 0;
    auto people = People(game->Play(Enter(3) + "people\n"), &count);
    ASSERT_EQ(count, 2) << "the fighters come with the cut scene";
    EXPECT_EQ(people.count("Teacher"), 1u);
    WatchTheCutScene(3);
    people = People(game->Play("people\n"), &count);
    ASSERT_EQ(count, 4);
    // Presence is asserted first, so the lookups below cannot read a blank entry.
    for (const char* name : {"Fighter1", "Fighter2", "Teacher", "Thrower"}) {
        ASSERT_EQ(people.count(name), 1u) << name;
    }
    EXPECT_EQ(people["Fighter1"].state, "provoked");  // always, in this level
    EXPECT_FLOAT_EQ(people["Fighter1"].health, 1.5f); // two blows
    EXPECT_EQ(people["Teacher"].state, "calm");
    EXPECT_EQ(people["Teacher"].clip, "WalkingTexting");

    StepUpTo("Fighter1");
    people = People(game->Play("punch\nwait 0.8\npeople\n"));
    EXPECT_NEAR(people["Fighter1"].health, 1.5f - NormalPeople::kBlow, 1e-4f);
    // Placed afresh, since 0.8 seconds of play have passed and either of them may have moved.
    StepUpTo("Fighter1");
    // The people are listed 0.8 seconds after the kick, the scene only 2 seconds later, when the
    // level has had time to end.
    const std::string out = game->Play("kick\nwait 0.8\npeople\nwait 2\nscene\n");
    people = People(out);
    EXPECT_EQ(people["Fighter1"].state, "dead") << out;
    EXPECT_EQ(people["Fighter1"].clip, "Death");
    EXPECT_NE(out.find("scene = levelCompleted"), std::string::npos) << out;
}

TEST_F(CharactersInLevels, LeftAloneLevelThreeGoesOnWithItsThrowerThrowingAndTheTeacherWalking) {
    const std::string out = game->Play(Enter(3) + "wait 40\nscene\npeople\nlog\n");
    EXPECT_NE(out.find("scene = Gameplay"), std::string::npos) << out;
    auto people = People(out);
    EXPECT_FLOAT_EQ(people["Teacher"].health, 4.0f); // his balls never found her on their own
    EXPECT_EQ(people["Thrower"].state, "calm");
    EXPECT_NE(people["Teacher"].position.x, 0.0f); // she walked her route
    EXPECT_NE(out.find("log: player ko maro2"), std::string::npos) << out;
    // The newline is needed: without it this text would also match inside the "maro2" line above.
    EXPECT_NE(out.find("log: player ko maro\n"), std::string::npos) << out;
    EXPECT_NE(out.find("log: Destination"), std::string::npos) << out;
}

TEST_F(CharactersInLevels, StrikingABystanderInLevelEightFailsTheLevel) {
    int count = 0;
    auto people = People(game->Play(Enter(8) + "people\n"), &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(people["Bystander1"].state, "calm");
    // Right at its back: a scared bystander runs, and a blow has to catch it.
    StepUpTo("Bystander1", 0.6f);
    const std::string out = game->Play("punch\nwait 0.8\npeople\nwait 2.2\nscene\n");
    people = People(out);
    EXPECT_FLOAT_EQ(people["Bystander1"].health, 1.0f); // no damage: the blow itself fails the level
    EXPECT_NE(out.find("scene = levelFailed"), std::string::npos) << out;
}

TEST_F(CharactersInLevels, LevelEightsBystandersHaveRefugesOnWalkableGroundAwayFromTheirSpots) {
    game->Play(Enter(8));
    Runtime& rt = game->runtime();
    NavPath path;
    for (const char* name : {"Bystander1", "Bystander2", "Bystander3"}) {
        SCOPED_TRACE(name);
        SceneObject* person = rt.FindObject(name);
        ASSERT_TRUE(person);
        const NormalPeople* people = person->Get<NormalPeople>();
        ASSERT_TRUE(people && !people->CanFight);
        const SceneObject* spot = rt.FindObject(std::string(name) + "Spot");
        ASSERT_TRUE(spot);
        // Routes are planned from the fixed spot, not from the bystander, who may have moved.
        const Vec3 from = spot->transform().position();
        ASSERT_GE(people->PatrolingPoints.size(), 3u) << "somewhere to run whichever side the player comes";
        for (std::size_t i = 0; i < people->PatrolingPoints.size(); ++i) {
            const SceneObject* point = people->PatrolingPoints[i].get();
            ASSERT_TRUE(point);
            SCOPED_TRACE(point->name());
            const Vec3 at = point->transform().position();
            NavHit hit;
            ASSERT_TRUE(Navigation::ClosestOnMesh(at, hit, 1.0f, NavArea::kAllAreas));
            // Height is left out: a point 0.1 off in both x and z is about 0.14 away and passes.
            EXPECT_LT(glm::length(Vec2(hit.position.x - at.x, hit.position.z - at.z)), 0.2f)
                << "off the mesh";
            ASSERT_TRUE(Navigation::PlanPath(from, at, NavArea::kAllAreas, path));
            EXPECT_EQ(path.status(), NavPath::Status::Complete);
            // Compares with earlier points only, so each pair is measured once: three points give
            // three checks.
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_GT(glm::distance(at, people->PatrolingPoints[j]->transform().position()), 7.0f)
                    << "too near " << people->PatrolingPoints[j]->name();
            }
            // Off the street (z -4..4) and out of the parking area the car drives into.
            EXPECT_TRUE(at.z > 4.5f || at.z < -4.5f) << at.z;
            // Both checks apply: at x -575, z -5.5 passes, while z -20 is clear of the street but
            // fails here.
            EXPECT_FALSE(at.x > -601.0f && at.x < -549.0f && at.z < -7.0f && at.z > -51.0f);
        }
    }
}

TEST_F(CharactersInLevels, StrikesNeedABodyAndOneAtATime) {
    const std::string out = game->Play("punch\nkick\n" + Enter(9) + "people\npunch\npunch\n");
    EXPECT_NE(out.find("error: line 1: punch: the player's body cannot strike in this scene"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("error: line 2: kick: the player's body cannot strike in this scene"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("punch: a strike is already under way"), std::string::npos) << out;
    int count = 0;
    auto people = People(out, &count);
    EXPECT_EQ(count, 1); // the child who follows the father; the fighters come with the cut scene
    EXPECT_EQ(people.count("Follower"), 1u);
    WatchTheCutScene(9);
    people = People(game->Play("people\n"), &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(people["Fighter1"].state, "provoked");
}

// The punch and kick buttons are for a player on foot: shown in the levels with townspeople while
// walking, put away in the car (level 8 has both) and back on getting out; never in other levels.
TEST_F(CharactersInLevels, PunchAndKickShowOnlyOnFoot) {
    const struct {
        int level;
        bool strikes;
        bool car;
    } cases[] = {{3, true, false}, {9, true, false}, {8, true, true}, {2, false, true}};
    bool first = true;
    // One game runs through all the cases, so only the first goes through the consent.
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Later levels straight from the one before, as the pause panel's replay opens a level.
        const std::string out = game->Play(
            first ? Enter(c.level)
                  : "setting-set CurrentLevel int " + std::to_string(c.level) +
                        "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n");
        first = false;
        // Stops here on an error, as a level that failed to open could leave the previous one's
        // buttons to be checked.
        ASSERT_EQ(out.find("error:"), std::string::npos) << out;
        Runtime& rt = game->runtime();
        auto shown = [&rt](const char* name) {
            const SceneObject* button = rt.FindAnyObject(name);
            // A missing button counts as not shown, the same as an inactive one.
            return button && button->IsActive();
        };
        EXPECT_EQ(shown("PunchButton"), c.strikes) << "on foot";
        EXPECT_EQ(shown("KickButton"), c.strikes) << "on foot";
        if (!c.car) {
            continue;
        }
        LevelManager* manager = LevelManager::instance.get();
        ASSERT_NE(manager, nullptr);
        manager->DriveInn();
        // One frame runs after each change, before the buttons are read.
        game->host().RunFrame();
        EXPECT_FALSE(shown("PunchButton")) << "in the car";
        EXPECT_FALSE(shown("KickButton")) << "in the car";
        manager->DriveOut();
        game->host().RunFrame();
        // Level 2 expects false here too: getting out must not bring up buttons the level did not
        // have.
        EXPECT_EQ(shown("PunchButton"), c.strikes) << "out of the car";
        EXPECT_EQ(shown("KickButton"), c.strikes) << "out of the car";
    }
}

} // namespace
