/*
 * Checks how TOML level files become LevelData and how a faulty file is reported. Text goes to
 * ReadLevelText with a level number, and the outcome is either filled data or a DataError whose
 * description gives the file, the line where there is one, and the key. The parser is reached
 * through the global Services, so a reader has to be installed before the text is read. The broken
 * cases each make one edit to kLevel5 through Replaced, and the last test follows a broken file
 * from a folder on disk to the level selection's tile and log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/data/TomlDataReader.h"
#include "flow/LevelKeys.h"
#include "platform/Services.h"
#include "platform/data/DataReader.h"
#include "platform/ui/Button.h"
#include "scenes/SceneOptions.h"
#include "scenes/levels/LevelFiles.h"
#include "support/FlowWorld.h"
#include "support/TempFolder.h"

// The level files the build embeds in the game, by file name.
std::string_view EmbeddedLevelText(std::string_view name);

namespace {

using scenes::levels::LevelData;

// Keeps a TOML reader in the global Services for the length of one test. As a local object it also
// takes the reader out when an ASSERT leaves the test early, so nothing leaks into the next one.
struct ReaderInstalled {
    ReaderInstalled() { Services::Install<DataReader>(std::make_shared<TomlDataReader>()); }
    ~ReaderInstalled() { Services::Install<DataReader>(nullptr); }
};

// Level 5's file as it could stand: a car, its bags, the goal and one arrow to the car.
const char* const kLevel5 = R"(# level 5
[spawn]
at = [22.0, 0.0, 5.0]
heading = 90.0

[places]
car = [32.0, 0.0, 6.0]
bags = [34.4, 0.0, 5.0]
goal = [30.0, 0.0, 270.0]

[sizes]
goal = [12.0, 3.0, 6.0]

[[arrows]]
at = "spawn"
goal = "car"

[angles]
car = [0.0, 0.0, 0.0]
)";

// Swaps the first occurrence only, so `from` must be long enough to be unique up to the spot
// meant. Text that is not found fails the expectation and comes back unchanged; without that check
// a case could go on testing an unedited file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The loop loads levels 1 to 10 by number, while the second half reads kLevel5 from memory, where
// the expected values are known. It also proves that kLevel5 is valid, which the broken cases rely
// on: each of their errors must come from the edit alone.
TEST(LevelFiles, EveryLevelsFileReadsWithItsPlacesAndArrows) {
    ReaderInstalled reader;
    for (int level = 1; level <= 10; ++level) {
        LevelData data;
        DataError error;
        ASSERT_TRUE(scenes::levels::LoadLevelData(level, data, error)) << error.Describe();
        EXPECT_FALSE(data.arrows.empty()) << level;
    }
    LevelData data;
    DataError error;
    ASSERT_TRUE(scenes::levels::ReadLevelText(5, kLevel5, "level05.toml", data, error)) << error.Describe();
    EXPECT_EQ(data.Place("car"), Vec3(32.0f, 0.0f, 6.0f));
    EXPECT_EQ(data.Size("goal"), Vec3(12.0f, 3.0f, 6.0f));
    EXPECT_FLOAT_EQ(data.spawnHeading, 90.0f);
    // Fatal, because the next line indexes the first arrow.
    ASSERT_EQ(data.arrows.size(), 1u);
    EXPECT_EQ(data.arrows[0].at, data.spawn) << "an arrow at a place stands where the place is";
}

TEST(LevelFiles, ABystandersRefugesAreReadInOrderAndAWrongOneIsNamed) {
    ReaderInstalled reader;
    const std::string text(EmbeddedLevelText("level08.toml"));
    ASSERT_FALSE(text.empty());
    LevelData data;
    DataError error;
    ASSERT_TRUE(scenes::levels::ReadLevelText(8, text, "level08.toml", data, error)) << error.Describe();
    const auto& people = data.People("bystanders");
    ASSERT_FALSE(people.empty());
    ASSERT_EQ(people[0].refuges.size(), 3u);
    EXPECT_EQ(people[0].refuges[0], Vec3(-522.0f, 0.0f, 14.0f));
    // Only the first refuge turns into a string; the others stay lists of numbers, so the error
    // has to single out one element.
    const std::string broken = Replaced(text, "refuges = [[-522.0, 0.0, 14.0]", "refuges = [\"the shop\"");
    LevelData none;
    EXPECT_FALSE(scenes::levels::ReadLevelText(8, broken, "level08.toml", none, error));
    // Keys count list entries from 1, so people[0].refuges[0] is bystanders.1.refuges.1 here.
    EXPECT_THAT(error.Describe(),
                ::testing::HasSubstr("bystanders.1.refuges.1: expected a list of three numbers"));
}

TEST(LevelFiles, ASpawnThatFacesAPlaceAndAnArrowAlongTheWayAreWorkedOutFromThePlaces) {
    ReaderInstalled reader;
    // The heading is replaced, not joined, by faces, since a spawn that has both is refused. The
    // arrow likewise trades its `at` for a way and a distance along it.
    const std::string text = Replaced(Replaced(kLevel5, "heading = 90.0", "faces = \"goal\""),
                                      "at = \"spawn\"", "along = [\"spawn\", \"car\"]\nmetres = 5.0");
    LevelData data;
    DataError error;
    ASSERT_TRUE(scenes::levels::ReadLevelText(5, text, "level05.toml", data, error)) << error.Describe();
    // The goal lies 8 m east and 265 m north of the spawn.
    EXPECT_NEAR(data.spawnHeading, glm::degrees(std::atan2(8.0f, 265.0f)), 1e-4f);
    // 10 m east and 1 m north to the car: 5 m of it.
    const Vec3 way = Vec3(32.0f, 0.0f, 6.0f) - Vec3(22.0f, 0.0f, 5.0f);
    // The way is (10, 0, 1), about 10.05 m long, so 5 m along it is near (26.98, 0, 5.50).
    // Comparing the distance to that point with zero covers all three coordinates in one check.
    EXPECT_NEAR(glm::distance(data.arrows[0].at, Vec3(22.0f, 0.0f, 5.0f) + glm::normalize(way) * 5.0f), 0.0f,
                1e-4f);
}

struct BrokenFile {
    const char* what;
    std::string text;
    const char* error; // what DataError::Describe says (the start of it, for the format reader's own words)
};

class BrokenLevelFiles : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenLevelFiles, NameTheFileTheLineAndTheKey) {
    ReaderInstalled reader;
    LevelData data;
    DataError error;
    EXPECT_FALSE(scenes::levels::ReadLevelText(5, GetParam().text, "level05.toml", data, error));
    // Only the start is compared, so the TOML parser's own wording after "level05.toml:11: " is
    // left open.
    EXPECT_THAT(error.Describe(), ::testing::StartsWith(GetParam().error));
}

// The expected lines count from kLevel5's opening comment as 1: [spawn] is 2, [places] 6, [sizes]
// 11, and the text ends at 19, so an appended section starts at 20. Adding or removing a line in
// kLevel5 shifts them. A missing key is reported at its section's header, as bags is at 6, and a
// missing section has no line to give.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevelFiles,
    ::testing::Values(
        BrokenFile{"an unknown section", std::string(kLevel5) + "[weather]\nrain = 1\n",
                   "level05.toml:20: weather: unknown key"},
        BrokenFile{"an unknown place", Replaced(kLevel5, "bags =", "bag ="),
                   "level05.toml:6: places.bags: missing"},
        BrokenFile{"a place the level does not read",
                   Replaced(kLevel5, "[sizes]", "pond = [1, 2, 3]\n[sizes]"),
                   "level05.toml:11: places.pond: unknown key (this level reads: car, bags, goal)"},
        BrokenFile{"a missing section", Replaced(kLevel5, "[sizes]\ngoal = [12.0, 3.0, 6.0]\n", ""),
                   "level05.toml: sizes.goal: missing"},
        BrokenFile{"a wrong type", Replaced(kLevel5, "car = [32.0, 0.0, 6.0]", "car = \"by the pond\""),
                   "level05.toml:7: places.car: expected a list of three numbers"},
        BrokenFile{"two numbers for a place",
                   Replaced(kLevel5, "car = [32.0, 0.0, 6.0]", "car = [32.0, 6.0]"),
                   "level05.toml:7: places.car: expected a list of three numbers"},
        BrokenFile{"a number that is none", Replaced(kLevel5, "heading = 90.0", "heading = nan"),
                   "level05.toml:4: spawn.heading: expected a number"},
        BrokenFile{"an arrow to a goal that does not exist",
                   Replaced(kLevel5, "goal = \"car\"", "goal = \"pond\""),
                   "level05.toml:16: arrows.1.goal: no goal called \"pond\" (goals: car)"},
        BrokenFile{"an arrow at a place that does not exist",
                   Replaced(kLevel5, "at = \"spawn\"", "at = \"pond\""),
                   "level05.toml:15: arrows.1.at: no place called \"pond\" (places: spawn, car, bags, goal)"},
        BrokenFile{"a spawn with heading and faces",
                   Replaced(kLevel5, "heading = 90.0", "heading = 90.0\nfaces = \"car\""),
                   "level05.toml:2: spawn: expected either heading or faces"},
        BrokenFile{"no spawn", Replaced(kLevel5, "[spawn]\nat = [22.0, 0.0, 5.0]\nheading = 90.0\n", ""),
                   "level05.toml: spawn: missing"},
        BrokenFile{"text that is not TOML", Replaced(kLevel5, "[sizes]", "[sizes"), "level05.toml:11: "}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "no spawn"
        // becomes no_spawn. Two cases whose descriptions turn into the same name would clash.
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast matters because std::isalnum is undefined for negative char values.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(LevelFiles, TheLevelSelectionRefusesALevelWhoseFileIsBrokenAndStoresNothing) {
    // The shipped file with one place cut short.
    std::ifstream shipped(std::string(FE_LEVEL_SOURCE_DIR) + "/level01.toml");
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::string wake = "wake = [-5.0, 0.0, 3.8]";
    ASSERT_NE(text.find(wake), std::string::npos);
    // The newlines before the entry plus one give its line, so the shipped file may gain or lose
    // lines above it. The replacement contains no newline and leaves the count valid.
    const auto line =
        1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find(wake)), '\n');
    TempFolder folder("fe-level-files");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game reads it.
    std::ofstream(folder.path() / "level01.toml") << Replaced(text, wake, "wake = [-5.0, 0.0]");
    // Whatever happens below, the next test reads the shipped files again.
    struct DesignerFolder {
        // The option is global. This object is destroyed after the world and before the folder, so
        // the setting outlasts the game and never names a deleted folder.
        explicit DesignerFolder(const std::filesystem::path& path) { scenes::Options().levelFolder = path; }
        ~DesignerFolder() { scenes::Options().levelFolder.clear(); }
    } designer(folder.path());
    // Created after the folder option is set, so the selection scene already builds its tiles from
    // the broken file.
    FlowWorld world;
    world.WriteFirstRunDefaults();
    world.Open(flow::kLevelSelections);
    SceneObject& tile = *Runtime::Current()->FindAnyObject("LevelButton1");
    ASSERT_NE(tile.FindChild("CannotBePlayed"), nullptr) << "the tile says the level cannot be played";
    // The folder holds no level02.toml, so this also shows that a level absent from it can still
    // be played.
    EXPECT_EQ(Runtime::Current()->FindAnyObject("LevelButton2")->FindChild("CannotBePlayed"), nullptr);
    // Cleared after the scene is open, so the message looked for below must come from the press
    // and not from building the tiles.
    Log::Clear();
    ASSERT_TRUE(tile.Get<Button>()->Press());
    // Gives a scene change time to happen; checked straight after the press, the scene could still
    // be the old one even if the level were going to open.
    world.host->RunFrames(3);
    EXPECT_EQ(world.scene(), flow::kLevelSelections);
    EXPECT_FALSE(world.store->Stored("CurrentLevel"));
    EXPECT_TRUE(Log::Contains("Level 1 cannot be played: " + (folder.path() / "level01.toml").string() + ":" +
                              std::to_string(line) + ": places.wake: expected a list of three numbers"));
}

} // namespace
