/*
 * Checks three small trigger components by moving bodies between a far place and the origin: a
 * parking spot that tracks whether a player body stands in it, a marker that switches itself off,
 * and an arrival point that completes the level. Components are added before Start(), and bodies
 * that must be ignored go first where the effect would last.
 */
#include <gtest/gtest.h>

#include "objectives/GlowPoint1.h"
#include "objectives/Parking.h"
#include "objectives/StopController.h"
#include "support/ObjectiveWorld.h"

namespace {

const Vec3 kAway{30.0f, 0.0f, 0.0f};

using DrivingPointsTest = ObjectiveWorld;

TEST_F(DrivingPointsTest, TheParkingSpotReportsAPlayerBodyOnlyWhileItStandsThere) {
    Build(8);
    const Parking& spot =
        *Volume("ParkingPoint", Vec3(0.0f), Vec3(6.0f), nullptr, "Glow Trigger").Add<Parking>();
    SceneObject& car = Car(kAway);
    SceneObject& ball = Body("Ball", kAway, "ball");
    Start();
    MoveTo(ball, Vec3(0.0f));
    EXPECT_FALSE(spot.CarParked);
    MoveTo(car, Vec3(0.0f));
    EXPECT_TRUE(spot.CarParked);
    // The ball leaves while the car stays, which shows that exits are filtered as entries are.
    MoveTo(ball, kAway);
    EXPECT_TRUE(spot.CarParked) << "another body leaving changes nothing";
    MoveTo(car, kAway);
    EXPECT_FALSE(spot.CarParked);
}

// The body is untagged, so its name decides. "BodyCollider" is the near miss: it begins with
// "Body" but must not match.
TEST_F(DrivingPointsTest, AStopMarkerGoesOffForVehicleCollidersOnly) {
    struct Case {
        const char* collider;
        bool off;
    };
    for (const Case c : {Case{"Body", true}, Case{"Back", true}, Case{"Center", true}, Case{"Front", true},
                         Case{"Bus", true}, Case{"Dad", false}, Case{"BodyCollider", false}}) {
        SCOPED_TRACE(c.collider);
        // A marker that went off stays off, so each name gets a new scene.
        TearDownScene();
        SceneObject& marker = Volume("StopMarker", Vec3(0.0f), Vec3(3.0f));
        marker.Add<StopController>();
        SceneObject& vehicle = Body(c.collider, kAway, "Untagged");
        Start();
        MoveTo(vehicle, Vec3(0.0f));
        EXPECT_EQ(marker.IsActivatedSelf(), !c.off);
    }
}

TEST_F(DrivingPointsTest, AnArrivalPointCompletesTheLevelForAPlayerBody) {
    Build(6);
    Volume("Arrival", Vec3(0.0f), Vec3(3.0f)).Add<GlowPoint1>();
    SceneObject& ball = Body("Ball", kAway, "ball");
    SceneObject& player = Body("Mom", kAway);
    Start();
    MoveTo(ball, Vec3(0.0f));
    EXPECT_FALSE(Completed(6));
    MoveTo(player, Vec3(0.0f));
    EXPECT_TRUE(Completed(6));
}

} // namespace
