#include "CharacterWorld.h"

#include <vector>

#include "characters/NormalPeople.h"
#include "platform/Keys.h"

namespace {

class Strikes : public CharacterWorld {
protected:
    SceneObject& Fist() { return *strike->hand; }
    SceneObject& Foot() { return *strike->leg; }
    // Frames from now, and in which of them `limb` was open.
    std::vector<double> OpenTimes(SceneObject& limb, double seconds) {
        std::vector<double> open;
        const double start = Now();
        while (Now() < start + seconds) {
            host->RunFrame();
            if (Open(limb)) {
                open.push_back(Now() - start);
            }
        }
        return open;
    }
};

TEST_F(Strikes, APunchOrAKickOpensItsLimbOnlyWhileTheBlowLands) {
    const struct {
        const char* clip;
        bool punch;
    } cases[] = {{"Punch", true}, {"Kick", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        SceneObject& limb = c.punch ? Fist() : Foot();
        SceneObject& other = c.punch ? Foot() : Fist();
        EXPECT_TRUE(limb.HasTag(c.punch ? "hand" : "leg"));
        EXPECT_FALSE(Open(limb));
        ASSERT_TRUE(c.punch ? strike->Punch() : strike->Kick());
        EXPECT_EQ(strike->strikes->currentClipName(), c.clip);
        EXPECT_FALSE(c.punch ? strike->Punch() : strike->Kick()); // one strike at a time
        const std::vector<double> open = OpenTimes(limb, 1.0);
        ASSERT_FALSE(open.empty());
        EXPECT_NEAR(open.front(), PlayerStrike::kWindUp, 1.5 / 60.0);
        EXPECT_NEAR(open.back(), PlayerStrike::kWindUp + PlayerStrike::kOpen, 1.5 / 60.0);
        EXPECT_NEAR(static_cast<double>(open.size()) / 60.0, PlayerStrike::kOpen, 1.5 / 60.0);
        EXPECT_FALSE(Open(other));
        EXPECT_FALSE(strike->striking());
    }
    // The walking clips go on under the strike: the body's own animation is still its walking one.
    EXPECT_EQ(Clip(*player), "Idle");
}

TEST_F(Strikes, ThePunchSwingsTheRightArmForward) {
    const Vec3 hanging = Fist().transform().position() - player->transform().position();
    strike->Punch();
    host->RunFor(PlayerStrike::kWindUp + 0.12);
    const Vec3 out = Fist().transform().position() - player->transform().position();
    EXPECT_GT(out.z, hanging.z + 0.4f); // well out in front
    EXPECT_GT(out.y, hanging.y + 0.4f); // up at the shoulder
    host->RunFor(0.6);
    EXPECT_NEAR(glm::distance(Fist().transform().position() - player->transform().position(), hanging), 0.0f,
                0.1f);
}

TEST_F(Strikes, KeysStrikeOnlyWhereTheSceneAllowsItAndOnlyForThePlayersBody) {
    const auto press = [this](const char* key) {
        rt().pendingInput().keysDown.emplace_back(key);
        host->RunFrame();
    };
    press(Keys::F);
    EXPECT_FALSE(strike->striking());
    strike->keys = true;
    press(Keys::F);
    EXPECT_TRUE(strike->striking());
    EXPECT_EQ(strike->strikes->currentClipName(), "Punch");
    host->RunFor(0.7);
    press(Keys::G);
    EXPECT_EQ(strike->strikes->currentClipName(), "Kick");
    host->RunFor(0.7);
    controller->PlayerBody = nullptr; // another body is the player's now
    press(Keys::F);
    EXPECT_FALSE(strike->striking());
}

TEST_F(Strikes, APunchOnATownspersonLandsOnceAndAKickLandsToo) {
    SceneObject& person = rt().CreateObject("Target");
    Place(person, Vec3(0, 0, 0.95f), 180.0f);
    NormalPeople& target = scenes::BuildTownsperson(rt(), person, {}, false);
    target.goal = &person;
    target.Health = 5.0f;
    host->RunFrame();
    Place(*player, Vec3(0, 0, 0));
    host->RunFor(0.3);
    target.NormalMood = true;
    strike->Punch();
    host->RunFor(0.7);
    EXPECT_FLOAT_EQ(target.Health, 5.0f - NormalPeople::kBlow);
    strike->Kick();
    host->RunFor(0.7);
    EXPECT_FLOAT_EQ(target.Health, 5.0f - 2.0f * NormalPeople::kBlow);
    host->RunFor(1.0); // standing beside it without striking does nothing
    EXPECT_FLOAT_EQ(target.Health, 5.0f - 2.0f * NormalPeople::kBlow);
}

} // namespace
