#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "flow/LevelManager.h"
#include "platform/Math.h"
#include "platform/Runtime.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshDrawer.h"
#include "player/PlayerController.h"
#include "player/WallClearance.h"
#include "support/HeadlessGame.h"

namespace {

// The house of the real gameplay scene as the house levels play it: its doors and see-through volumes
// react to the player's body, which the tests put where the player would walk.
class HouseLevels : public ::testing::Test {
protected:
    void Enter(int level) {
        HeadlessGameOptions options;
        options.commands.player = true;
        options.commands.open = true;
        game.emplace(options);
        const std::string out =
            game->Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level) +
                       "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n");
        ASSERT_EQ(out.find("error:"), std::string::npos) << out;
    }

    Runtime& rt() { return game->runtime(); }

    LevelManager& Manager() { return *rt().FindObject("ScriptManager")->Get<LevelManager>(); }

    void MoveTo(const Vec3& at) {
        rt().FindObject("ScriptManager")->Get<PlayerController>()->PlayerBody->transform().SetPosition(at);
        game->host().RunFor(0.3);
    }

    Vec3 Ground(const char* name) {
        SceneObject* object = rt().FindObject(name);
        FE_ASSERT(object != nullptr);
        Vec3 at = object->transform().position();
        at.y = 0.0f;
        return at;
    }

    bool SeeThrough(const Ref<SceneObject>& wall) {
        return wall->Get<MeshDrawer>()->material() == Manager().TransparentWall;
    }
    static bool Solid(const Ref<SceneObject>& wall) { return wall->Get<MeshCollider>()->enabled(); }
    static bool Drawn(const Ref<SceneObject>& wall) { return wall->Get<MeshDrawer>()->enabled(); }

    std::optional<HeadlessGame> game;
};

// Somewhere in the hall that no door, glow or see-through volume reaches.
const Vec3 kHallAside{0.0f, 0.0f, -3.0f};

TEST_F(HouseLevels, EveryDoorSwingsOpenForThePlayerAndShutsBehindHer) {
    Enter(4);
    SceneObject* doors = rt().FindObject("PlayerHouse")->FindChild("Doors");
    ASSERT_NE(doors, nullptr);
    ASSERT_EQ(doors->childNumber(), 8u);
    for (std::size_t i = 0; i < doors->childNumber(); ++i) {
        SceneObject& door = *doors->child(i);
        SceneObject& hinge = *door.FindChild("Hinge");
        const auto swing = [&] { return math::ToEuler(hinge.transform().localRotation()).y; };
        MoveTo(kHallAside);
        game->host().RunFor(1.0);
        EXPECT_NEAR(std::fmod(swing() + 180.0f, 360.0f), 180.0f, 0.5f)
            << door.name() << " shut to begin with";
        Vec3 at = door.transform().position();
        at.y = 0.0f;
        MoveTo(at);
        game->host().RunFor(1.0);
        EXPECT_NEAR(swing(), 100.0f, 0.5f) << door.name();
        MoveTo(kHallAside);
        game->host().RunFor(1.0);
        EXPECT_NEAR(std::fmod(swing() + 180.0f, 360.0f), 180.0f, 0.5f) << door.name() << " shut again";
    }
}

using Wall = Ref<SceneObject> LevelManager::*;

struct SeeThroughCase {
    int level;
    const char* volume;
    std::vector<Wall> opened;  // see-through and no longer solid
    std::vector<Wall> undrawn; // no longer drawn at all
};

TEST_F(HouseLevels, EachDoorwaysVolumeOpensTheWallsBeforeItOnTheRoutesThatUseIt) {
    const std::vector<SeeThroughCase> cases = {
        // Level 1: into the children's room, into the kitchen, from the kitchen to the dining room.
        {1, "SeeThroughRoom1", {&LevelManager::Room1WallOutside, &LevelManager::Room1WallInside}, {}},
        {1, "SeeThroughKitchen", {&LevelManager::Room1WallOutside}, {&LevelManager::Room2WallOutside}},
        {1, "SeeThroughRoom3", {&LevelManager::RoomWall3}, {}},
        // Level 6: out of the living room.
        {6, "SeeThroughLevel6", {&LevelManager::Room1WallOutside, &LevelManager::Level6Wall2}, {}},
        // The kitchen's volume is the mother's only: the father walks in on solid walls.
        {4, "SeeThroughKitchen", {}, {}},
    };
    const std::vector<Wall> all = {&LevelManager::Room1WallOutside, &LevelManager::Room1WallInside,
                                   &LevelManager::Room2WallOutside, &LevelManager::RoomWall3,
                                   &LevelManager::Level6Wall2};
    for (const SeeThroughCase& c : cases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + " " + c.volume);
        Enter(c.level);
        LevelManager& m = Manager();
        for (const Wall wall : all) {
            ASSERT_FALSE(SeeThrough(m.*wall)) << (m.*wall)->name();
            ASSERT_TRUE(Solid(m.*wall) && Drawn(m.*wall)) << (m.*wall)->name();
        }
        MoveTo(Ground(c.volume));
        for (const Wall wall : all) {
            const bool opened = std::find(c.opened.begin(), c.opened.end(), wall) != c.opened.end();
            const bool undrawn = std::find(c.undrawn.begin(), c.undrawn.end(), wall) != c.undrawn.end();
            EXPECT_EQ(SeeThrough(m.*wall), opened) << (m.*wall)->name();
            EXPECT_EQ(Solid(m.*wall), !opened) << (m.*wall)->name();
            EXPECT_EQ(Drawn(m.*wall), !undrawn) << (m.*wall)->name();
        }
        game.reset();
    }
}

// The walls the see-through volumes switch off are inner walls: with every one of them gone (not solid,
// not drawn), a line from anywhere in the house out to the garden still meets the outer shell, or leaves
// through one of its three doorways.
TEST_F(HouseLevels, SwitchingTheNamedWallsOffLeavesTheHouseClosedToTheGarden) {
    Enter(1);
    LevelManager& m = Manager();
    for (const Wall wall :
         {&LevelManager::Room1WallOutside, &LevelManager::Room1WallInside, &LevelManager::Room2WallOutside,
          &LevelManager::RoomWall3, &LevelManager::Level6Wall2}) {
        (m.*wall)->Get<MeshCollider>()->SetEnabled(false);
        (m.*wall)->Get<MeshDrawer>()->SetEnabled(false);
    }
    game->host().RunFrame();
    // The outline (24 x 16 m, walls 0.2 m thick) and its doorways, where a line may leave.
    const auto throughDoorway = [](const Vec3& at) {
        const bool frontOrBack = std::abs(std::abs(at.z) - 8.0f) < 0.2f && std::abs(at.x) < 1.0f;
        const bool side = std::abs(at.x - 12.0f) < 0.2f && std::abs(at.z - 4.0f) < 1.0f;
        return frontOrBack || side;
    };
    const Vec3 rooms[] = {{-7, 1.5f, 4},  {7, 1.5f, 4},  {7, 1.5f, -4},  {-7, 1.5f, -4},  {0, 1.5f, 0},
                          {-11, 1.5f, 7}, {11, 1.5f, 7}, {11, 1.5f, -7}, {-11, 1.5f, -7}, {0, 1.5f, 7}};
    int escaped = 0;
    for (const Vec3& from : rooms) {
        for (int step = 0; step < 120; ++step) {
            const float heading = glm::radians(3.0f * static_cast<float>(step));
            const Vec3 to = from + 40.0f * Vec3(std::sin(heading), 0.0f, std::cos(heading));
            const float free = WallClearance::FreeLength(from, to, nullptr);
            const Vec3 out = from + glm::normalize(to - from) * free;
            if (free >= 39.9f || std::abs(out.x) > 12.15f || std::abs(out.z) > 8.15f) {
                // Out of the house: only through a doorway. Find where the line crossed the outline.
                const Vec3 along = glm::normalize(to - from);
                const float tx = along.x != 0.0f ? (std::copysign(12.0f, along.x) - from.x) / along.x : 1e9f;
                const float tz = along.z != 0.0f ? (std::copysign(8.0f, along.z) - from.z) / along.z : 1e9f;
                const Vec3 crossing = from + along * std::min(tx, tz);
                if (!throughDoorway(crossing)) {
                    ++escaped;
                    ADD_FAILURE() << "a line from " << math::ToText(from) << " leaves the house at "
                                  << math::ToText(crossing);
                }
            }
        }
    }
    EXPECT_EQ(escaped, 0);
}

TEST_F(HouseLevels, TheDiningRoomWallShutsAgainOnceTheMotherHasWalkedOnPastIt) {
    Enter(1);
    LevelManager& m = Manager();
    const auto own = m.RoomWall3->Get<MeshDrawer>()->material();
    MoveTo(Ground("SeeThroughRoom3"));
    MoveTo(Ground("SeeThroughRoom3Back"));
    EXPECT_TRUE(SeeThrough(m.RoomWall3));
    EXPECT_FALSE(Solid(m.RoomWall3));
    MoveTo(Vec3(10.0f, 0.0f, -5.5f)); // on into the dining room
    EXPECT_EQ(m.RoomWall3->Get<MeshDrawer>()->material(), own);
    EXPECT_TRUE(Solid(m.RoomWall3));
    EXPECT_FALSE(m.PlayerHouse->FindChild("SeeThroughVolumes/SeeThroughRoom3Back")->IsActive())
        << "it acts once";
}

TEST_F(HouseLevels, LevelFoursCoinsGoOneAtATimeWhereTheFatherRunsOverThem) {
    Enter(4);
    SceneObject& coins = *rt().FindObject("Levels")->FindChild("Level4/Coins");
    ASSERT_GE(coins.childNumber(), 2u);
    for (std::size_t i = 0; i < coins.childNumber(); ++i) {
        ASSERT_TRUE(coins.child(i)->IsActive()) << i;
    }
    SceneObject& first = *coins.child(0)->FindChild("Ring/CoinTrigger");
    SceneObject& spin = *first.FindChild("Spin");
    MoveTo(first.transform().position());
    EXPECT_FALSE(spin.IsActive()) << "the coin is taken at once";
    game->host().RunFor(2.0);
    EXPECT_FALSE(coins.child(0)->IsActive());
    for (std::size_t i = 1; i < coins.childNumber(); ++i) {
        EXPECT_TRUE(coins.child(i)->IsActive()) << "coin " << i + 1 << " stays for the rest of the route";
    }
}

} // namespace
