#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "engine/headless/InputFeed.h"
#include "flow/LevelManager.h"
#include "platform/Keys.h"
#include "platform/Time.h"
#include "platform/animation/Animation.h"
#include "platform/controls/Joystick.h"
#include "platform/controls/SwipePad.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshDrawer.h"
#include "player/CameraMath.h"
#include "player/PlayerController.h"
#include "player/SmoothFollowCamera.h"
#include "player/TouchControlFeed.h"
#include "player/WaterTrigger.h"
#include "scenes/gameplay/PlayerRig.h"

namespace {

const Vec3 kLand(0, 0, -20);
const Vec3 kWater(50, 0, -5);

class Walking : public PhysicsFixture {
protected:
    explicit Walking(float step = 1.0f / 60.0f) : PhysicsFixture(step) {}

    SceneObject* dad = nullptr;
    SceneObject* mom = nullptr;
    LevelManager* levels = nullptr;
    PlayerController* controller = nullptr;
    WaterTrigger* water = nullptr;

    void SetUp() override {
        Box("Ground", {0, -0.5f, 0}, {200, 1, 200}, "ground");
        dad = &rt().CreateObject("DadPlayer");
        scenes::BuildPlayerFigure(rt(), *dad, Vec4(0, 0, 1, 1), Vec4(0.2f), 1.0f);
        mom = &rt().CreateObject("MomPlayer");
        scenes::BuildPlayerFigure(rt(), *mom, Vec4(1, 0, 0, 1), Vec4(0.2f), 0.95f);
        SceneObject& lake = rt().CreateObject("WaterProDaytime");
        water = lake.Add<WaterTrigger>();
        auto* volume = lake.Add<BoxCollider>();
        volume->SetSensor(true);
        volume->SetCenter(Vec3(50, 0, 0));
        volume->SetSize(Vec3(20, 4, 40));

        SceneObject& manager = rt().CreateObject("ScriptManager");
        manager.SetActivated(false);
        levels = manager.Add<LevelManager>();
        levels->SetEnabled(false); // only its level number matters here
        controller = manager.Add<PlayerController>();
        controller->Dad = dad;
        controller->Mom = mom;
        controller->PlayerBody = dad;
        manager.SetActivated(true);
        Place(*dad, kLand);
        Place(*mom, kLand + Vec3(-5, 0, 0));
        levels->CurrentLevel = 2;
        host->RunFor(0.3); // both bodies settle on the ground
    }

    static void Place(SceneObject& body, const Vec3& at, float heading = 0.0f) {
        body.transform().SetPose(at, math::FromEuler(Vec3(0, heading, 0)));
    }
    static std::string Clip(SceneObject& body) { return body.Get<Animation>()->currentClipName(); }
    SceneObject& Body() { return *controller->PlayerBody; }
};

TEST_F(Walking, InstanceIsTheFirstControllerOfTheScene) {
    EXPECT_EQ(PlayerController::instance.get(), controller);
    auto* later = rt().CreateObject("Other").Add<PlayerController>();
    EXPECT_EQ(PlayerController::instance.get(), controller);
    (void)later;
}

TEST_F(Walking, ForwardAndBackRowsPickClipLogAndSpeed) {
    const struct {
        int level;
        bool carrying;
        bool inWater;
        float axisY;
        const char* clip;
        const char* log;
        float speed; // units per second along the body's forward axis
    } cases[] = {
        {2, false, false, 1.0f, "Runing", "Runing", 6.0f},
        {2, true, false, 1.0f, "Runing", "Runing", 6.0f}, // no holding walk in level 2
        {1, true, false, 1.0f, "WalkingHolding", "Walk Forward", 3.0f},
        {1, true, true, 1.0f, "WalkingHolding", "Walk Forward", 3.0f}, // holding is asked before swimming
        {3, true, false, 1.0f, "WalkingHolding", "Walk Forward", 3.0f},
        {9, true, false, 1.0f, "WalkingHolding", "Walk Forward", 3.0f},
        {2, false, true, 1.0f, "Swim", "SwimForward", 3.0f},
        {4, false, false, 0.5f, "Runing", "Runing", 3.0f},
        {2, false, true, -1.0f, "Swim", "SwimBackward", -1.0f},
        {2, false, false, -1.0f, "Walk_Backward", "Walk_Backward", -1.0f},
        {1, true, false, -1.0f, "Walk_Backward", "Walk_Backward", -1.0f}, // carrying plays no part backwards
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.log) + " level " + std::to_string(c.level));
        levels->CurrentLevel = c.level;
        controller->Trigger = c.carrying;
        controller->AxisX = controller->AxisY = 0.0f;
        host->RunFrame(); // the body of the level is chosen
        SceneObject& body = Body();
        EXPECT_EQ(&body, c.level == 1 ? mom : dad);
        // Either body in the lake makes the water report swimming: the one not playing waits on land.
        Place(*mom, kLand + Vec3(-5, 0, 0));
        Place(*dad, kLand);
        Place(body, c.inWater ? kWater : kLand);
        host->RunFor(0.2);
        ASSERT_EQ(water->Swimming, c.inWater);
        Log::Clear();
        controller->AxisY = c.axisY;
        const float z = body.transform().position().z;
        host->RunFrames(60);
        EXPECT_NEAR(body.transform().position().z - z, c.speed, 0.02f);
        EXPECT_EQ(Clip(body), c.clip);
        EXPECT_TRUE(Log::Contains(c.log));
    }
}

TEST_F(Walking, StandingStillPicksIdleOrSwimIdle) {
    const struct {
        bool grounded;
        bool inWater;
        const char* clip;
        const char* log; // nullptr: neither "Idle" nor "SwimIdle" is logged
    } cases[] = {{true, true, "Idle", "Idle"},
                 {false, true, "SwimIdle", "SwimIdle"},
                 {true, false, "Idle", "Idle"},
                 {false, false, "Idle", nullptr}};
    for (const auto& c : cases) {
        controller->AxisY = 1.0f;
        host->RunFrame(); // running first, so that standing has something to fade from
        Place(*dad, c.inWater ? kWater : kLand);
        host->RunFor(0.2);
        controller->AxisY = 0.0f;
        controller->IsGrounded = c.grounded;
        Log::Clear();
        host->RunFrames(2);
        EXPECT_EQ(Clip(*dad), c.clip);
        if (c.log) {
            EXPECT_TRUE(Log::Contains(c.log));
        } else {
            EXPECT_FALSE(Log::Contains("Idle"));
        }
    }
}

class Turning : public Walking {
protected:
    Turning() : Walking(0.02f) {}
};

TEST_F(Turning, HalfDeflectionForOneFiftiethTurnsPointSixDegreesLeft) {
    controller->AxisX = 0.5f;
    Log::Clear();
    host->RunFrame();
    EXPECT_NEAR(dad->transform().euler().y, 360.0f - 0.6f, 1e-3f);
    EXPECT_TRUE(Log::Contains("Left"));
    controller->AxisX = -1.0f;
    host->RunFrames(50); // one second to the right
    EXPECT_NEAR(dad->transform().euler().y, 60.0f - 0.6f, 1e-2f);
    EXPECT_TRUE(Log::Contains("Right"));
}

TEST_F(Walking, OnlyTurningKeepsTheLastClip) {
    controller->AxisY = 1.0f;
    host->RunFrames(5);
    controller->AxisY = 0.0f;
    controller->AxisX = 1.0f;
    controller->IsGrounded = true;
    host->RunFor(1.0);
    EXPECT_EQ(Clip(*dad), "Runing");
    EXPECT_NEAR(dad->transform().euler().y, 300.0f, 0.5f); // 60 degrees to the left
}

TEST_F(Walking, LevelsOutsideOneToTenLeaveTheBodyAsItWas) {
    for (int level : {0, 11, -3}) {
        levels->CurrentLevel = level;
        controller->PlayerBody = mom;
        host->RunFrame();
        EXPECT_EQ(controller->PlayerBody.get(), mom) << level;
    }
    levels->CurrentLevel = 7;
    host->RunFrame();
    EXPECT_EQ(controller->PlayerBody.get(), dad);
    levels->CurrentLevel = 6;
    host->RunFrame();
    EXPECT_EQ(controller->PlayerBody.get(), mom);
}

TEST_F(Walking, PausedTheBodyNeitherTurnsNorMovesButStillLogsAndFades) {
    Time::SetScale(0.0f);
    controller->AxisX = 1.0f;
    controller->AxisY = 1.0f;
    const Vec3 p = dad->transform().position();
    Log::Clear();
    host->RunFrames(30);
    EXPECT_EQ(dad->transform().position(), p);
    EXPECT_NEAR(dad->transform().euler().y, 0.0f, 1e-4f);
    EXPECT_TRUE(Log::Contains("Runing"));
    EXPECT_TRUE(Log::Contains("Left"));
    EXPECT_EQ(Clip(*dad), "Runing");
    Time::SetScale(1.0f);
}

TEST_F(Walking, AWallStopsTheBody) {
    Box("Wall", kLand + Vec3(0, 1.5f, 3.2f), {4, 3, 0.4f});
    controller->AxisY = 1.0f;
    host->RunFor(2.0); // 12 units of running against a wall 3 ahead
    const float z = dad->transform().position().z - kLand.z;
    EXPECT_LT(z, 3.0f - 0.3f + 0.05f);
    EXPECT_GT(z, 2.4f);
    EXPECT_EQ(Clip(*dad), "Runing");
}

TEST_F(Walking, TheSweepPassesOverTheBodysOwnCollidersButNotAWall) {
    // A solid ball inside the body's capsule, and a child just ahead of the capsule (on a body of its own,
    // as a fist would be) with a solid box and a trigger ball: the sweep starts inside the first and would
    // meet the box within one step, so either one taken for a wall would stop the run.
    auto* belly = dad->Add<SphereCollider>();
    belly->SetCenter(Vec3(0, 0.9f, 0));
    belly->SetRadius(0.25f);
    SceneObject& fist = rt().CreateObject("Fist", dad);
    fist.transform().SetLocalPosition(Vec3(0, 0.9f, 0.45f));
    fist.Add<RigidBody>()->SetKinematic(true);
    fist.Add<BoxCollider>()->SetSize(Vec3(0.2f));
    auto* reach = fist.Add<SphereCollider>();
    reach->SetRadius(0.6f);
    reach->SetSensor(true);
    host->RunFor(0.2);
    controller->AxisY = 1.0f;
    float z = dad->transform().position().z;
    host->RunFrames(60);
    EXPECT_NEAR(dad->transform().position().z - z, 6.0f, 0.02f);

    Box("Wall", dad->transform().position() + Vec3(0, 1.5f, 3.2f), {4, 3, 0.4f});
    z = dad->transform().position().z;
    host->RunFor(2.0);
    // The capsule (radius 0.3) stops at the wall's face 3 ahead, the fist reaching into the wall.
    EXPECT_LT(dad->transform().position().z - z, 3.0f - 0.3f + 0.05f);
    EXPECT_GT(dad->transform().position().z - z, 2.4f);
}

TEST_F(Walking, TheControllerObjectKeepsOnlyItsYaw) {
    controller->object().transform().SetLocalEuler({20, 45, 10});
    host->RunFrame();
    const Vec3 e = controller->object().transform().localEuler();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 45, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
}

TEST_F(Walking, JoystickWritesBothAxesAndReleaseZeroesThem) {
    Joystick& joystick = *rt().CreateObject("Joystick").Add<Joystick>();
    joystick.mode = Joystick::Mode::Floating;
    TouchControlFeed::Connect(joystick);
    // W held: the joystick's keys, straight ahead.
    rt().pendingInput().keysHeld = {Keys::W};
    const float z = dad->transform().position().z;
    host->RunFrames(60);
    EXPECT_FLOAT_EQ(controller->AxisY, 1.0f);
    EXPECT_FLOAT_EQ(controller->AxisX, 0.0f);
    EXPECT_NEAR(dad->transform().position().z - z, 6.0f, 0.15f);
    EXPECT_EQ(Clip(*dad), "Runing");
    rt().pendingInput().keysHeld = {Keys::D};
    host->RunFrames(60);
    EXPECT_NEAR(dad->transform().euler().y, 300.0f, 1.5f);
    rt().pendingInput().keysHeld.clear();
    host->RunFrame();
    EXPECT_EQ(controller->AxisX, 0.0f);
    EXPECT_EQ(controller->AxisY, 0.0f);
    host->RunFrames(2);
    EXPECT_EQ(Clip(*dad), "Idle");
}

// A tap on a key turns or moves the body by as much as it is held, at the same rate however short:
// held for n frames it turns n frames' worth, and a tap that went down and up between two frames still
// counts as one frame.
TEST_F(Walking, AKeyTapTurnsAndMovesInProportionToItsLength) {
    Joystick& joystick = *rt().CreateObject("Joystick").Add<Joystick>();
    joystick.mode = Joystick::Mode::Floating;
    TouchControlFeed::Connect(joystick);
    const float dt = 1.0f / 60.0f;
    const struct {
        const char* key;
        int frames; // 0: down and up before one frame
    } cases[] = {{Keys::A, 0}, {Keys::A, 9}, {Keys::A, 18}, {Keys::A, 30},
                 {Keys::W, 0}, {Keys::W, 9}, {Keys::W, 18}, {Keys::W, 30}};
    for (const auto& c : cases) {
        const std::string what = std::string(c.key) + " for " + std::to_string(c.frames) + " frames";
        const Vec3 before = dad->transform().position();
        const float heading = dad->transform().euler().y;
        InputState& input = rt().pendingInput();
        InputFeed::KeyDown(input, c.key);
        if (c.frames == 0) {
            InputFeed::KeyUp(input, c.key);
            host->RunFrame();
        } else {
            host->RunFrames(c.frames);
            InputFeed::KeyUp(input, c.key);
        }
        host->RunFrames(3); // let go: nothing more
        const float frames = static_cast<float>(std::max(c.frames, 1));
        const float turned = std::abs(player::ShortestTurn(heading, dad->transform().euler().y));
        const Vec3 moved = dad->transform().position() - before;
        const float walked = glm::length(Vec3(moved.x, 0.0f, moved.z));
        if (std::string(c.key) == Keys::A) {
            EXPECT_NEAR(turned, PlayerController::kTurnRate * dt * frames, 0.05f) << what;
            EXPECT_LT(walked, 1e-3f) << what;
        } else {
            EXPECT_NEAR(walked, PlayerController::kRunSpeed * dt * frames, 0.01f) << what;
            EXPECT_LT(turned, 0.01f) << what;
        }
        EXPECT_EQ(controller->AxisX, 0.0f) << what;
        EXPECT_EQ(controller->AxisY, 0.0f) << what;
    }
}

// A body walking at a doorway slides into it along the jamb instead of sticking on the frame; aimed
// square at the wall beside the door it stops there. The wall at z = 3 ahead has a 2 m doorway
// centred on x = 0, as the house's doors are.
TEST_F(Walking, ABodyAtADoorwaySlidesPastTheJamb) {
    const struct {
        const char* what;
        float across;  // the body's start, metres from the doorway's centre line
        float heading; // degrees, 0 straight at the wall
        bool through;
    } cases[] = {
        {"straight, its side over the jamb", 0.85f, 0.0f, true},
        {"at a slant onto the jamb", 1.6f, -20.0f, true},
        {"at a slant along the wall into the door", 2.5f, -35.0f, true},
        {"square at the wall beside the door", 1.6f, 0.0f, false},
    };
    SceneObject& left = Box("WallLeft", kLand + Vec3(-3.0f, 1.5f, 3.1f), {4, 3, 0.2f});
    SceneObject& right = Box("WallRight", kLand + Vec3(3.0f, 1.5f, 3.1f), {4, 3, 0.2f});
    (void)left;
    (void)right;
    for (const auto& c : cases) {
        Place(*dad, kLand + Vec3(c.across, 0.0f, 0.0f), c.heading);
        host->RunFrame();
        controller->AxisY = 1.0f;
        host->RunFrames(120); // 12 m of running
        controller->AxisY = 0.0f;
        host->RunFrame();
        const float z = dad->transform().position().z - kLand.z;
        if (c.through) {
            EXPECT_GT(z, 3.6f) << c.what;
        } else {
            EXPECT_LT(z, 3.0f - 0.3f + 0.05f) << c.what;
        }
    }
}

TEST_F(Walking, SwipePadWritesOnlyTheTurnAxis) {
    SwipePad& pad = *rt().CreateObject("Pad").Add<SwipePad>();
    TouchControlFeed::Connect(pad);
    const struct {
        SwipePad::Units units;
        bool horizontal;
        bool inertia;
        float duringDrag;
        float afterRelease;
    } cases[] = {{SwipePad::Units::Pixels, true, false, -2.0f, 0.0f},
                 {SwipePad::Units::ScreenPercent, true, false, 3.125f, 0.0f},
                 {SwipePad::Units::Pixels, false, false, 0.0f, 0.0f},
                 {SwipePad::Units::Pixels, true, true, -2.0f, -2.0f}}; // coasting: release writes nothing
    for (const auto& c : cases) {
        pad.units = c.units;
        pad.horizontalAxis = c.horizontal;
        pad.inertia = c.inertia;
        controller->AxisX = 0.7f;
        controller->AxisY = 0.3f;
        // A finger on the pad (its default area: the screen's right half), dragged 40 pixels, lifted.
        auto& touches = rt().pendingInput().touches;
        const Vec2 middle(960.0f, 360.0f);
        touches = {{5, middle, Vec2(0.0f), Touch::Phase::Down}};
        host->RunFrame();
        EXPECT_EQ(controller->AxisX, 0.0f);
        touches = {{5, middle + Vec2(40.0f, 0.0f), Vec2(40.0f, 0.0f), Touch::Phase::Moved}};
        host->RunFrame();
        EXPECT_FLOAT_EQ(controller->AxisX, c.duringDrag);
        touches = {{5, middle + Vec2(40.0f, 0.0f), Vec2(0.0f), Touch::Phase::Up}};
        host->RunFrame();
        touches.clear();
        EXPECT_FLOAT_EQ(controller->AxisX, c.afterRelease);
        EXPECT_FLOAT_EQ(controller->AxisY, 0.3f);
        host->RunFor(3.0); // let any coasting end
    }
}

TEST_F(Walking, FollowCameraKeepsTheRunningBodyInView) {
    SceneObject& camera = rt().CreateObject("PlayerCamera");
    camera.transform().SetPosition(kLand + Vec3(0, 2.4f, -4.5f));
    auto* follow = camera.Add<SmoothFollowCamera>();
    follow->target = dad;
    follow->distance = 4.5f;
    follow->height = 2.4f;
    follow->rotationDamping = 4.0f;
    follow->heightDamping = 3.0f;
    controller->AxisY = 1.0f;
    controller->AxisX = 0.3f;
    for (int i = 0; i < 240; ++i) {
        host->RunFrame();
        const Vec3 toBody = dad->transform().position() + Vec3(0, 1, 0) - camera.transform().position();
        ASSERT_GT(glm::dot(glm::normalize(toBody), camera.transform().forward()),
                  std::cos(30.0f * math::kDegToRad))
            << "frame " << i;
        ASSERT_LT(glm::length(toBody), 8.0f);
        ASSERT_GT(glm::length(toBody), 2.0f);
    }
}

} // namespace

namespace {

TEST_F(Walking, EachBodyHoldsTheSixClipsOnAGreyboxFigure) {
    for (SceneObject* body : {dad, mom}) {
        SCOPED_TRACE(body->name());
        EXPECT_TRUE(body->HasTag("Player"));
        for (const char* part : {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR"}) {
            const SceneObject* piece = body->FindChild(std::string("Figure/") + part);
            ASSERT_NE(piece, nullptr) << part;
            EXPECT_NE(piece->Get<MeshDrawer>(), nullptr) << part;
        }
        const Animation& clips = *body->Get<Animation>();
        EXPECT_EQ(clips.clipCount(), 6u);
        for (const char* name : scenes::kPlayerClips) {
            const AnimationClip* clip = clips.GetClip(name);
            ASSERT_NE(clip, nullptr) << name;
            EXPECT_TRUE(clip->loops()) << name;
            // The same six tracks in every clip, so a cross-fade never strands a limb.
            EXPECT_EQ(clip->tracks().size(), 6u) << name;
        }
        // The run swings the legs: the left leg's pose differs half a stride later.
        const AnimationClip* run = clips.GetClip("Runing");
        int legTracks = 0;
        for (const AnimationClip::Track& track : run->tracks()) {
            if (track.path == "Figure/LegL") {
                ++legTracks;
                EXPECT_NE(track.Sample(0.0f), track.Sample(run->length() * 0.5f));
            }
        }
        EXPECT_EQ(legTracks, 1) << "the run has no track for the left leg";
    }
}

} // namespace
