#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/controls/Gamepad.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Button.h"
#include "player/OrbitActor.h"
#include "player/OrbitView.h"
#include "player/OrbitViewSwitch.h"
#include "player/WallClearance.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// Level 10 on foot (the father, on the village street's pavement, in the open where the orbit camera has
// room to back away), the story finished; then the test drives the session's frames itself.
class OrbitViewInLevel : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessGameOptions options;
        options.dataDir = dataDir;
        options.commands.open = true;
        game = std::make_unique<HeadlessGame>(options);
        const std::string out = game->Play(Script());
        ASSERT_EQ(out.find("error:"), std::string::npos) << out;
        orbit = rt().FindAnyObject("OrbitCamera");
        follow = rt().FindObject("PlayerCamera");
        body = rt().FindObject("DadPlayer");
        if (body == nullptr || !body->IsActive()) {
            body = rt().FindObject("MomPlayer"); // levels 1 and 6
        }
        ASSERT_TRUE(orbit && follow && body);
    }
    // Level 2's story typed out, then finished.
    virtual std::string Script() const {
        // Level 10 starts outdoors, where the camera has room to back away (level 2's hall has not).
        return "wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int 10\nopen Gameplay\nwait-for shown "
               "FinishButton\n"
               "press FinishButton\nwait 1\n";
    }
    Runtime& rt() { return game->runtime(); }
    bool ButtonShown() {
        const SceneObject* button = rt().FindAnyObject("CameraButton");
        return button && button->IsActive();
    }
    void Key(const char* key) {
        rt().pendingInput().keysDown.emplace_back(key);
        rt().pendingInput().keysHeld.emplace_back(key);
        game->host().RunFrame();
        std::erase(rt().pendingInput().keysHeld, key);
        game->host().RunFrame();
    }
    // The camera that draws, as the window would pick it.
    const Camera* Drawing() {
        const Camera* found = nullptr;
        for (const Camera* camera : rt().FindComponents<Camera>()) {
            if (!found && camera->IsRunning() && camera->object().HasTag("MainCamera")) {
                found = camera;
            }
        }
        return found;
    }
    // A drag with the left button held, `pixels` to the right over `frames` frames, then the view settles.
    void Drag(float pixels, int frames = 20) {
        auto& axes = rt().pendingInput().axes;
        rt().pendingInput().pointerHeld[0] = true;
        for (int i = 0; i < frames; ++i) {
            axes["Mouse X"] = pixels / static_cast<float>(frames) * 0.1f; // the axis is 0.1 a pixel
            game->host().RunFrame();
        }
        axes.erase("Mouse X");
        rt().pendingInput().pointerHeld[0] = false;
        game->host().RunFrames(40);
    }
    // Where the picture's ahead is on the ground: the drawing camera's forward axis, flattened.
    Vec3 GroundAhead() {
        Vec3 f = Drawing()->transform().forward();
        f.y = 0.0f;
        return glm::normalize(f);
    }
    // Metres the player moves along `ahead` while `key` is held for `frames` frames.
    float WalkAlong(const char* key, const Vec3& ahead, int frames) {
        const Vec3 start = body->transform().position();
        rt().pendingInput().keysDown.emplace_back(key);
        rt().pendingInput().keysHeld.emplace_back(key);
        game->host().RunFrames(frames);
        std::erase(rt().pendingInput().keysHeld, key);
        game->host().RunFrames(2);
        return glm::dot(body->transform().position() - start, ahead);
    }
    bool FigureShown() { return body->FindChild("Figure")->FindChild("Head")->Get<MeshDrawer>()->enabled(); }
    float Distance() { return glm::length(orbit->transform().position() - body->transform().position()); }

    TempFolder dataDir{"fe-orbit"};
    std::unique_ptr<HeadlessGame> game;
    SceneObject* orbit = nullptr;
    SceneObject* follow = nullptr;
    SceneObject* body = nullptr;
};

// C switches to the orbit view and back: the orbit camera's object on and the follow camera off, then
// the follow camera drawing again and the orbit camera's object off.
TEST_F(OrbitViewInLevel, TheCKeySwitchesToTheOrbitViewAndBackToTheFollowCamera) {
    EXPECT_FALSE(orbit->IsActive());
    EXPECT_EQ(Drawing(), follow->Get<Camera>());
    EXPECT_TRUE(rt().FindAnyObject("CameraButton")->IsActive()) << "on foot the camera button shows";

    Key(Keys::C);
    EXPECT_TRUE(orbit->IsActive());
    EXPECT_FALSE(follow->Get<Camera>()->enabled());
    EXPECT_TRUE(follow->IsActive()) << "the follow camera's object is left as the level had it";
    EXPECT_EQ(Drawing(), orbit->Get<Camera>());
    game->host().RunFrames(30);
    // At twice the figure's radius, behind and above the player, looking at it.
    const OrbitView& view = *orbit->Get<OrbitView>();
    EXPECT_GT(view.ViewDistance(), 1.0f);
    EXPECT_GT(orbit->transform().position().y, body->transform().position().y + 1.5f);
    EXPECT_TRUE(FigureShown());

    Key(Keys::C);
    EXPECT_FALSE(orbit->IsActive());
    EXPECT_TRUE(follow->Get<Camera>()->enabled());
    EXPECT_EQ(Drawing(), follow->Get<Camera>());
    EXPECT_TRUE(FigureShown());

    // The camera button does the same.
    ASSERT_TRUE(rt().FindAnyObject("CameraButton")->Get<Button>()->Press());
    game->host().RunFrame();
    EXPECT_TRUE(orbit->IsActive());
    ASSERT_TRUE(rt().FindAnyObject("CameraButton")->Get<Button>()->Press());
    game->host().RunFrame();
    EXPECT_FALSE(orbit->IsActive());
}

// The wheel zooms in to the player's eyes, where the figure is hidden; out again it shows; a drag with
// the mouse button held swings the camera round the player.
TEST_F(OrbitViewInLevel, ScrollingInReachesTheFirstPersonViewAndADragOrbits) {
    Key(Keys::C);
    game->host().RunFrames(30);
    const OrbitView& view = *orbit->Get<OrbitView>();
    const float start = view.ViewDistance();
    auto& axes = rt().pendingInput().axes;
    for (int i = 0; i < 90; ++i) {
        axes["Mouse ScrollWheel"] = 0.1f; // a notch in every frame
        game->host().RunFrame();
    }
    axes.erase("Mouse ScrollWheel");
    game->host().RunFrames(60);
    EXPECT_LT(view.ViewDistance(), start);
    EXPECT_NEAR(view.ViewDistance(), view.zoomRange.min, 0.1f) << view.ZoomDistance();
    EXPECT_FALSE(FigureShown()) << "first person: the figure is hidden";
    for (int i = 0; i < 30; ++i) {
        axes["Mouse ScrollWheel"] = -0.1f;
        game->host().RunFrame();
    }
    axes.erase("Mouse ScrollWheel");
    game->host().RunFrames(60);
    EXPECT_GT(view.ViewDistance(), 3.0f);
    EXPECT_TRUE(FigureShown());

    // Dragged 300 pixels to the right with the button held: the view turns round to the right.
    const float yaw = view.ViewAngle().y;
    rt().pendingInput().pointerHeld[0] = true;
    for (int i = 0; i < 10; ++i) {
        axes["Mouse X"] = 3.0f; // 30 pixels a frame
        game->host().RunFrame();
    }
    rt().pendingInput().pointerHeld[0] = false;
    game->host().RunFrames(30);
    EXPECT_GT(view.ViewAngle().y, yaw + 40.0f);
    // Without the button held, moving the pointer leaves the view.
    const float turned = view.ViewAngle().y;
    for (int i = 0; i < 10; ++i) {
        axes["Mouse X"] = 3.0f;
        game->host().RunFrame();
    }
    game->host().RunFrames(10);
    EXPECT_NEAR(view.ViewAngle().y, turned, 0.01f);

    // Back to the follow camera shows the figure whatever the zoom was.
    for (int i = 0; i < 90; ++i) {
        axes["Mouse ScrollWheel"] = 0.1f;
        game->host().RunFrame();
    }
    axes.erase("Mouse ScrollWheel");
    game->host().RunFrames(60);
    ASSERT_FALSE(FigureShown());
    Key(Keys::C);
    EXPECT_TRUE(FigureShown());
}

// A drag across the whole width of the screen turns the view about half round, whatever the screen.
TEST_F(OrbitViewInLevel, ADragAcrossTheScreenTurnsTheViewHalfRound) {
    Key(Keys::C);
    game->host().RunFrames(30);
    const OrbitView& view = *orbit->Get<OrbitView>();
    const Vec3 before = GroundAhead();
    const float yaw = view.ViewAngle().y;
    Drag(static_cast<float>(rt().application().screenWidth));
    const float turned = view.ViewAngle().y - yaw;
    EXPECT_GT(turned, 150.0f);
    EXPECT_LT(turned, 210.0f);
    EXPECT_LT(glm::dot(before, GroundAhead()), -0.8f) << "the picture looks back the way it came";
}

// W walks the player away from the camera however the view was turned round the player; after the
// orbit view, the follow camera starts from the orbit camera's picture and W's first second goes the
// way that picture showed as ahead.
TEST_F(OrbitViewInLevel, WalksAwayFromTheCameraInAndAfterTheOrbitView) {
    const Vec3 home = body->transform().position();
    const Quat facing = body->transform().rotation();
    const int width = rt().application().screenWidth;
    for (const float share : {0.5f, 1.0f, -0.5f, 0.25f}) {
        SCOPED_TRACE("dragged " + std::to_string(share) + " of the screen");
        body->transform().SetPose(home, facing);
        Key(Keys::C);
        ASSERT_TRUE(orbit->IsActive());
        game->host().RunFrames(20);
        Drag(share * static_cast<float>(width));
        const Vec3 ahead = GroundAhead();
        EXPECT_GT(WalkAlong(Keys::W, ahead, 30), 1.5f) << "W walks away from the orbit camera";

        Drag(-share * static_cast<float>(width) * 0.7f);
        const Vec3 seen = GroundAhead();
        auto bearing = [this](const SceneObject& camera) {
            Vec3 d = camera.transform().position() - body->transform().position();
            d.y = 0.0f;
            return glm::normalize(d);
        };
        const Vec3 orbitBearing = bearing(*orbit);
        Key(Keys::C);
        ASSERT_FALSE(orbit->IsActive());
        EXPECT_GT(glm::dot(bearing(*follow), orbitBearing), 0.9f)
            << "the follow camera starts on the orbit camera's side of the player";
        EXPECT_GT(glm::dot(seen, GroundAhead()), 0.7f) << "no jump in the picture's heading";
        EXPECT_GT(WalkAlong(Keys::W, seen, 60), 2.0f) << "W's first second goes the way the picture showed";
    }
}

// The same level's start with the mother indoors, in the house.
class OrbitViewIndoors : public OrbitViewInLevel {
protected:
    std::string Script() const override {
        return "wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int 1\nopen Gameplay\nwait-for shown "
               "FinishButton\npress FinishButton\nwait 1\n";
    }
};

// In a corner of a room the orbit camera stays in the room while the view turns all the way round
// zoomed out, and where the room is open the zoom still backs it away.
TEST_F(OrbitViewIndoors, InACornerTheOrbitCameraNeverStandsInAWall) {
    ASSERT_EQ(body->name(), "MomPlayer");
    // The nearest walls west or east and north or south of where she starts, at her chest.
    const Vec3 start = body->transform().position();
    const Vec3 chest = start + Vec3(0.0f, 1.3f, 0.0f);
    auto wall = [&](const Vec3& dir) { return WallClearance::FreeLength(chest, chest + dir * 30.0f, body); };
    const Vec3 dx = wall(Vec3(1, 0, 0)) < wall(Vec3(-1, 0, 0)) ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
    const Vec3 dz = wall(Vec3(0, 0, 1)) < wall(Vec3(0, 0, -1)) ? Vec3(0, 0, 1) : Vec3(0, 0, -1);
    const Vec3 corner = start + dx * (wall(dx) - 0.45f) + dz * (wall(dz) - 0.45f);
    body->transform().SetPose(corner, body->transform().rotation());
    game->host().RunFrames(10);
    const Vec3 at = body->transform().position() + Vec3(0.0f, 1.3f, 0.0f);
    ASSERT_LT(WallClearance::FreeLength(at, at + dx * 5.0f, body), 1.0f) << "a corner";
    ASSERT_LT(WallClearance::FreeLength(at, at + dz * 5.0f, body), 1.0f) << "a corner";

    Key(Keys::C);
    ASSERT_TRUE(orbit->IsActive());
    auto& axes = rt().pendingInput().axes;
    float farthest = 0.0f;
    auto check = [&] {
        const Vec3 eye = body->Get<OrbitActor>()->EyePosition();
        const Vec3 camera = orbit->transform().position();
        const float apart = glm::length(camera - eye);
        EXPECT_GE(WallClearance::FreeLength(eye, camera, body), apart - 1e-3f)
            << "a wall between eye and camera";
        farthest = std::max(farthest, apart);
    };
    for (int i = 0; i < 60; ++i) {
        axes["Mouse ScrollWheel"] = -0.1f; // zoom out all the way
        game->host().RunFrame();
        check();
    }
    axes.erase("Mouse ScrollWheel");
    rt().pendingInput().pointerHeld[0] = true;
    for (int i = 0; i < 240; ++i) { // two screen widths, all the way round
        axes["Mouse X"] = 2.0f * static_cast<float>(rt().application().screenWidth) / 240.0f * 0.1f;
        game->host().RunFrame();
        check();
    }
    rt().pendingInput().pointerHeld[0] = false;
    EXPECT_GT(farthest, 2.0f) << "where the room is open the zoom backs the camera away";
}

// When the follow camera's object goes off (the car, a cut scene), the orbit view ends by itself and the
// camera button hides until the player is back on foot.
TEST_F(OrbitViewInLevel, LeavingTheFootViewEndsTheOrbitAndHidesTheButton) {
    Key(Keys::C);
    ASSERT_TRUE(orbit->IsActive());
    follow->SetActivated(false);
    game->host().RunFrames(2);
    EXPECT_FALSE(orbit->IsActive());
    EXPECT_TRUE(follow->Get<Camera>()->enabled());
    EXPECT_FALSE(rt().FindAnyObject("CameraButton") && rt().FindAnyObject("CameraButton")->IsActive());
    Key(Keys::C);
    EXPECT_FALSE(orbit->IsActive()) << "no orbit view without the follow camera";
    follow->SetActivated(true);
    game->host().RunFrames(2);
    EXPECT_TRUE(rt().FindAnyObject("CameraButton")->IsActive());
}

// The same level with its story still up.
class OrbitViewInStory : public OrbitViewInLevel {
protected:
    std::string Script() const override {
        return "wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int 2\nopen Gameplay\nwait-for shown "
               "FinishButton\n";
    }
};

// While the story panel is up (the level's story, later a checkpoint message) there is no camera button
// and C does nothing: the player is not playing yet. Once the story is finished the button shows, and a
// message coming up in play ends the orbit view and hides the button until it closes.
TEST_F(OrbitViewInStory, TheCameraButtonShowsOnlyInPlay) {
    SceneObject* story = rt().FindObject("DialogBox");
    ASSERT_TRUE(story && story->IsActive());
    EXPECT_FALSE(ButtonShown());
    Key(Keys::C);
    EXPECT_FALSE(orbit->IsActive()) << "no orbit view during the story";
    EXPECT_EQ(Drawing(), follow->Get<Camera>());

    const std::string out = game->Play("press FinishButton\nwait 1\n");
    ASSERT_EQ(out.find("error:"), std::string::npos) << out;
    ASSERT_FALSE(story->IsActive());
    EXPECT_TRUE(ButtonShown());
    Key(Keys::C);
    ASSERT_TRUE(orbit->IsActive());

    story->SetActivated(true); // as a checkpoint message opens it
    game->host().RunFrames(2);
    EXPECT_FALSE(orbit->IsActive());
    EXPECT_EQ(Drawing(), follow->Get<Camera>());
    EXPECT_FALSE(ButtonShown());
    story->SetActivated(false);
    game->host().RunFrames(2);
    EXPECT_TRUE(ButtonShown());
}

// The walking keys move the player in the orbit view exactly as in the follow view: forward on W and Up,
// back on S and Down, turning on A/D and the side arrows, for as long as they are held.
TEST_F(OrbitViewInLevel, WalkingKeysMoveThePlayerInTheOrbitViewAsInTheFollowView) {
    const struct {
        const char* key;
        float forward; // metres along the body's heading after 30 frames, at least (negative: back)
        float turn;    // degrees the heading changes, signed, at least in size
    } cases[] = {
        {Keys::W, 2.0f, 0.0f},     {Keys::Up, 2.0f, 0.0f},     {Keys::S, -0.3f, 0.0f},
        {Keys::Down, -0.3f, 0.0f}, {Keys::A, 0.0f, -10.0f},    {Keys::Left, 0.0f, -10.0f},
        {Keys::D, 0.0f, 10.0f},    {Keys::Right, 0.0f, 10.0f},
    };
    auto heading = [this] { return body->transform().euler().y; };
    // Every case walks from the same spot, so none walks into a wall another one reached.
    const Vec3 home = body->transform().position();
    const Quat facing = body->transform().rotation();
    for (const bool orbiting : {false, true}) {
        if (orbiting) {
            Key(Keys::C);
            ASSERT_TRUE(orbit->IsActive());
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(orbiting ? "orbit view, " : "follow view, ") + c.key);
            body->transform().SetPose(home, facing);
            game->host().RunFrames(2);
            const Vec3 start = body->transform().position();
            const Vec3 forward = body->transform().forward();
            const float startHeading = heading();
            rt().pendingInput().keysDown.emplace_back(c.key);
            rt().pendingInput().keysHeld.emplace_back(c.key);
            game->host().RunFrames(30);
            std::erase(rt().pendingInput().keysHeld, c.key);
            game->host().RunFrames(2);
            const float along = glm::dot(body->transform().position() - start, forward);
            float turned = heading() - startHeading;
            turned = turned > 180.0f ? turned - 360.0f : turned < -180.0f ? turned + 360.0f : turned;
            if (c.forward > 0.0f) {
                EXPECT_GT(along, c.forward);
            } else if (c.forward < 0.0f) {
                EXPECT_LT(along, c.forward);
            } else {
                EXPECT_NEAR(along, 0.0f, 0.05f);
            }
            if (c.turn == 0.0f) {
                EXPECT_NEAR(turned, 0.0f, 0.5f);
            } else {
                EXPECT_GT(turned * c.turn, c.turn * c.turn) << "turned " << turned;
            }
            EXPECT_EQ(orbit->IsActive(), orbiting) << "walking keeps the view";
        }
    }
}

// A game controller in the level: Start pauses and resumes through the pause panel's own buttons.
TEST_F(OrbitViewInLevel, AControllersStartPausesAndResumesTheLevel) {
    SceneObject* panel = rt().FindAnyObject("PausePanel");
    ASSERT_TRUE(panel);
    ASSERT_FALSE(panel->IsActive());
    Key(Gamepad::kStart);
    EXPECT_TRUE(panel->IsActive());
    game->host().RunFrames(3);
    Key(Gamepad::kStart);
    EXPECT_FALSE(panel->IsActive());
}

} // namespace
