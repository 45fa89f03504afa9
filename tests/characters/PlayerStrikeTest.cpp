#include "CharacterWorld.h"

#include <vector>

#include "characters/BlowFeedback.h"
#include "characters/NormalPeople.h"
#include "platform/Keys.h"
#include "platform/render/ParticleEmitter.h"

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

// The ring under a townsperson promises what a blow does: where it shows, a punch and a kick both land;
// well away from where it shows, both meet nobody (and only the swing is heard). Between the two a punch,
// which reaches further round to the right, may still land unmarked.
TEST_F(Strikes, WhereTheReachRingShowsBothBlowsLandAndFarFromItNeither) {
    const struct {
        float distance;
        float angle; // off the player's facing, degrees, positive to the right
        bool marked;
        bool lands; // ignored in the band between
        bool band;
    } cases[] = {{0.75f, 0.0f, true, true, false},    {1.1f, 0.0f, true, true, false},
                 {1.0f, 20.0f, true, true, false},    {1.0f, -20.0f, true, true, false},
                 {0.8f, 25.0f, true, true, false},    {1.45f, 0.0f, false, false, true},
                 {1.0f, 60.0f, false, false, true},   {2.0f, 0.0f, false, false, false},
                 {1.0f, -90.0f, false, false, false}, {1.0f, 130.0f, false, false, false},
                 {0.9f, 180.0f, false, false, false}};
    for (const auto& c : cases) {
        for (const bool punch : {true, false}) {
            SCOPED_TRACE(std::to_string(c.distance) + " m at " + std::to_string(c.angle) +
                         (punch ? " degrees, punch" : " degrees, kick"));
            Place(*player, Vec3(0, 0, 0));
            const Vec3 at = math::FromEuler(Vec3(0, c.angle, 0)) * Vec3(0, 0, c.distance);
            SceneObject& person = rt().CreateObject("Target");
            Place(person, at, c.angle + 180.0f);
            // A calm fighter: it neither runs from the player nor turns on him until struck.
            NormalPeople& target = scenes::BuildTownsperson(rt(), person, {}, true);
            target.goal = &person;
            target.Health = 5.0f;
            const BlowFeedback& feedback = *person.Get<BlowFeedback>();
            host->RunFrames(2);
            EXPECT_EQ(feedback.ringShown(), c.marked);
            const int swings = Played("Swing");
            const int thuds = Played("Thud");
            ASSERT_TRUE(punch ? strike->Punch() : strike->Kick());
            EXPECT_EQ(Played("Swing"), swings + 1) << "every blow is heard through the air";
            host->RunFor(0.7);
            if (!c.band) {
                EXPECT_EQ(target.Health < 5.0f, c.lands);
                EXPECT_EQ(feedback.knocks() > 0, c.lands);
                EXPECT_EQ(Played("Thud"), thuds + (c.lands ? 1 : 0));
            }
            rt().DestroyNow(person);
            host->RunFrame();
        }
    }
}

TEST_F(Strikes, TheRingGoesWithTheTownspersonsLife) {
    SceneObject& person = rt().CreateObject("Target");
    Place(person, Vec3(0, 0, 0.9f), 180.0f);
    NormalPeople& target = scenes::BuildTownsperson(rt(), person, {}, true);
    target.goal = &person;
    target.Health = 0.5f;
    const BlowFeedback& feedback = *person.Get<BlowFeedback>();
    host->RunFrames(2);
    EXPECT_TRUE(feedback.ringShown());
    EXPECT_FALSE(feedback.impact->IsPlaying());
    strike->Punch();
    const double start = Now();
    // The killing blow knocks too, though its townsperson hears of it first and dies.
    ASSERT_TRUE(RunUntil([&] { return feedback.knocks() > 0; }, 0.6));
    EXPECT_LE(Now() - start, PlayerStrike::kWindUp + PlayerStrike::kOpen);
    EXPECT_TRUE(feedback.impact->IsPlaying()) << "the sparks of the blow";
    host->RunFor(0.5);
    EXPECT_FALSE(target.IsAlive);
    EXPECT_FALSE(feedback.ringShown()) << "nothing more to strike";
    Place(*player, Vec3(0, 0, -5), 180.0f);
    SceneObject& other = rt().CreateObject("Other");
    Place(other, Vec3(0, 0, -4), 180.0f);
    NormalPeople& second = scenes::BuildTownsperson(rt(), other, {}, true);
    second.goal = &other;
    host->RunFrames(2);
    EXPECT_FALSE(other.Get<BlowFeedback>()->ringShown()) << "behind the player";
    player->transform().SetRotation(math::FromEuler(Vec3(0, 0, 0)));
    host->RunFrames(2);
    EXPECT_TRUE(other.Get<BlowFeedback>()->ringShown()) << "turned to face it";
}

} // namespace
