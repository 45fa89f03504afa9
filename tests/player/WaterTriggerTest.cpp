/*
 * Moves tagged bodies in and out of a sensor box by hand, runs the host briefly after each move so
 * the physics can report the overlap, and checks that Swimming follows the "Player" body alone.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "player/WaterTrigger.h"

namespace {

class Water : public PhysicsFixture {
protected:
    SceneObject& water = rt().CreateObject("WaterProDaytime");
    WaterTrigger& trigger = *water.Add<WaterTrigger>();

    void SetUp() override {
        auto* volume = water.Add<BoxCollider>();
        volume->SetSensor(true);
        // Full extents: the box reaches 5 from its centre along x and z, so x = 20 is outside and
        // (1, 0, 1) inside.
        volume->SetSize({10, 4, 10});
    }
    SceneObject& Swimmer(const char* tag, const Vec3& at) {
        SceneObject& body = rt().CreateObject(tag);
        body.SetTag(tag);
        body.transform().SetPosition(at);
        // Without gravity only the case's own moves change the overlap.
        body.Add<RigidBody>()->SetUsesGravity(false);
        body.Add<CapsuleCollider>()->SetRadius(0.3f);
        return body;
    }
};

TEST_F(Water, SwimmingFollowsThePlayersPresence) {
    SceneObject& player = Swimmer("Player", {20, 0, 0});
    host->RunFor(0.1);
    EXPECT_FALSE(trigger.Swimming);
    player.transform().SetPosition({0, 0, 0});
    host->RunFor(0.1);
    EXPECT_TRUE(trigger.Swimming);
    player.transform().SetPosition({20, 0, 0});
    host->RunFor(0.1);
    EXPECT_FALSE(trigger.Swimming);
}

TEST_F(Water, OtherBodiesNeitherSetNorClearIt) {
    SceneObject& player = Swimmer("Player", {0, 0, 0});
    SceneObject& ball = Swimmer("ball", {1, 0, 1});
    host->RunFor(0.1);
    EXPECT_TRUE(trigger.Swimming);
    ball.transform().SetPosition({30, 0, 0});
    host->RunFor(0.1);
    EXPECT_TRUE(trigger.Swimming);
    // Both move before the next step: the ball's arrival must not keep the flag set once the
    // player is out.
    player.transform().SetPosition({30, 0, 30});
    ball.transform().SetPosition({0, 0, 0});
    host->RunFor(0.1);
    EXPECT_FALSE(trigger.Swimming);
}

} // namespace
