#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automation/FigureSight.h"
#include "flow/FailReason.h"
#include "platform/Runtime.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

// Each level's walkthrough (tests/walkthroughs/*.txt) played headless on the real gameplay scene, as the
// player would play it: the script starts when the level's scene has opened (story on screen) and may
// use only what a player does (the joystick, the swipe pad, the car's pedals and wheel, the on-screen
// buttons) and read-only queries. Its header says what must come of it:
//
//   # level: 3
//   # expect: completed 3        (the level completed with at least that many stars)
//   # expect: failed touched-teacher
namespace {

struct Walkthrough {
    std::string file;
    int level = 0;
    bool completes = false;
    int stars = 1;
    std::string failure; // time-up, seen-by-camera, touched-teacher, struck-passer-by
    std::string script;
    std::vector<std::string> problems; // what is wrong with the file itself
};

std::vector<std::string> Files() {
    std::vector<std::string> files;
    std::stringstream list(FE_WALKTHROUGHS);
    for (std::string name; std::getline(list, name, ',');) {
        if (!name.empty()) {
            files.push_back(name);
        }
    }
    return files;
}

// A player's input and what a player could see; nothing that moves the player, opens a scene or writes
// progress for them.
const std::set<std::string>& PlayerCommands() {
    static const std::set<std::string> commands = {
        "wait",  "wait-for", "frames", "joystick", "release", "swipe", "pointer", "hand",
        "drive", "brake",    "press",  "punch",    "kick",    "touch", "keys",    "where",
        "body",  "car",      "people", "active",   "text",    "scene", "log",     "buttons"};
    return commands;
}

Walkthrough Read(const std::string& file) {
    Walkthrough walk;
    walk.file = file;
    std::ifstream in(std::string(FE_WALKTHROUGH_DIR) + "/" + file);
    std::ostringstream script;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "#") {
            std::string key;
            words >> key;
            if (key == "level:") {
                words >> walk.level;
            } else if (key == "expect:") {
                std::string outcome;
                words >> outcome;
                walk.completes = outcome == "completed";
                if (walk.completes) {
                    words >> walk.stars;
                } else {
                    words >> walk.failure;
                }
            }
        } else if (!first.empty() && first[0] != '#') {
            if (!PlayerCommands().count(first)) {
                walk.problems.push_back("line " + std::to_string(number) + ": '" + first +
                                        "' is not something a player does");
            }
            if (first == "press" && line.find("Level") != std::string::npos &&
                line.find("Button") != std::string::npos && line.find("Complete") != std::string::npos) {
                walk.problems.push_back("line " + std::to_string(number) + ": the developer button");
            }
        }
        script << line << "\n";
    }
    if (walk.level < 1 || walk.level > 10) {
        walk.problems.push_back("no '# level: N' header");
    }
    walk.script = script.str();
    return walk;
}

std::string FailureName(FailReason reason) {
    switch (reason) {
    case FailReason::SeenByCamera:
        return "seen-by-camera";
    case FailReason::TouchedTeacher:
        return "touched-teacher";
    case FailReason::StruckPasserby:
        return "struck-passer-by";
    default:
        return "time-up";
    }
}

// The value of `what` in a query's line `what = VALUE ...`, or empty.
std::string Query(const std::string& out, const std::string& what) {
    const std::string key = "\n" + what + " = ";
    const std::size_t at = ("\n" + out).rfind(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t from = at + key.size() - 1;
    return out.substr(from, out.find('\n', from) - from);
}

// Shares of the frames of play in which the player's figure must be in sight, per cent.
constexpr double kFootSeen = 95.0;
constexpr double kCarSeen = 99.0;
// Shares of the frames on foot in which the camera looks down no steeper than figure_sight::kMostPitch,
// and in which the way ahead of the figure is in the picture.
constexpr double kFootLevel = 95.0;
constexpr double kFootAhead = 70.0;

class Walkthroughs : public ::testing::TestWithParam<std::string> {};

TEST_P(Walkthroughs, PlayTheLevelToTheExpectedEnd) {
    const Walkthrough walk = Read(GetParam());
    for (const std::string& problem : walk.problems) {
        ADD_FAILURE() << walk.file << ": " << problem;
    }
    ASSERT_TRUE(walk.problems.empty());

    TempFolder data{"fe-walkthrough"};
    // Every frame of play is looked at as the player sees it: is their figure (or their car) in sight?
    figure_sight::Tally sight;
    HeadlessGameOptions options;
    options.dataDir = data;
    options.beforeScenes = [&sight](Runtime& runtime) { runtime.AddSystem(sight); };
    options.commands.player = true;
    options.commands.objectives = true;
    options.commands.open = true;
    options.commands.input = true;
    HeadlessGame game(options);
    // The way in is the level tile's: consent, the menu, then the level chosen and its scene opened.
    const std::string enter = "wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " +
                              std::to_string(walk.level) + "\nopen Gameplay\n";
    game.Play(enter);
    const std::string out = game.Play(walk.script);
    // The result scene has loaded, and its outcome and the stored result are the expected ones.
    const std::string after = game.Play("wait 3\nscene\nsetting Level" + std::to_string(walk.level) +
                                        "CompleteTime\nsetting Level" + std::to_string(walk.level) +
                                        "Time\nsetting " + flow::kFailReasonKey + "\n");
    const std::string log = out + after;
    EXPECT_EQ(out.find("error:"), std::string::npos) << log;
    const std::string key = "setting Level" + std::to_string(walk.level);
    if (walk.completes) {
        EXPECT_EQ(Query(after, "scene"), "levelCompleted") << log;
        const std::string stored = Query(after, key + "CompleteTime");
        ASSERT_NE(stored.find("(float)"), std::string::npos) << log;
        const float left = std::stof(stored);
        const float allowance = std::stof(Query(after, key + "Time"));
        const float share = 100.0f * left / allowance;
        const int stars = share > 75.0f ? 3 : share > 60.0f ? 2 : 1;
        EXPECT_GE(stars, walk.stars) << left << " s left of " << allowance << "\n" << log;
    } else {
        EXPECT_EQ(Query(after, "scene"), "levelFailed") << log;
        const std::string reason = Query(after, std::string("setting ") + flow::kFailReasonKey);
        const int value = reason.find("(int)") != std::string::npos ? std::stoi(reason) : 0;
        EXPECT_EQ(FailureName(flow::FailReasonFrom(value)), walk.failure) << log;
    }

    // The camera shows the player: the figure on foot in nearly every frame, the car in all but a few.
    std::printf("level %d %s: %s\n", walk.level, walk.file.c_str(), sight.Describe().c_str());
    RecordProperty("sight", sight.Describe());
    EXPECT_GE(sight.FootShare(), kFootSeen) << sight.Describe();
    EXPECT_GE(sight.CarShare(), kCarSeen) << sight.Describe();
    EXPECT_GE(sight.LevelShare(), kFootLevel) << sight.Describe();
    EXPECT_GE(sight.AheadShare(), kFootAhead) << sight.Describe();
    game.runtime().RemoveSystem(sight);
}

INSTANTIATE_TEST_SUITE_P(Levels, Walkthroughs, ::testing::ValuesIn(Files()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Walkthroughs);

} // namespace
