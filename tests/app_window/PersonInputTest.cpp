#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/PlayerStrike.h"
#include "engine/window/SdlWindowHost.h"
#include "flow/LevelManager.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/animation/Animation.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiPlacement.h"
#include "platform/vehicle/VehicleController.h"
#include "player/OrbitViewSwitch.h"
#include "player/PlayerController.h"
#include "support/HeadlessGame.h"
#include "support/SanitizerQuiet.h"
#include "support/SdlEvents.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;

float Wrapped(float degrees) {
    while (degrees > 180.0f) {
        degrees -= 360.0f;
    }
    while (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

// A level of the real game, its story closed, then played in a window on the test display: every input
// from here on is an SDL event pushed into the window's queue, read by the window's own mapper, exactly
// as a person's keyboard, mouse and fingers reach the game. Frames run on the manual clock.
class PersonInput : public ::testing::Test {
protected:
    void Open(int level) {
        XvfbDisplay& display = XvfbDisplay::Shared();
        if (display.status() == XvfbDisplay::Status::NotInstalled) {
            GTEST_SKIP() << display.message();
        }
        ASSERT_EQ(display.status(), XvfbDisplay::Status::Ready) << display.message();
        KeepGraphicsLibrariesLoaded();
        HeadlessGameOptions options;
        options.dataDir = dataDir.path();
        options.frameStep = kStep;
        options.commands.open = true;
        game = std::make_unique<HeadlessGame>(options);
        const std::string out =
            game->Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level) +
                       "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n");
        ASSERT_EQ(out.find("error:"), std::string::npos) << out;
        WindowOptions window;
        window.hidden = true;
        window.vsync = false;
        host = std::make_unique<SdlWindowHost>(rt(), window);
        ASSERT_TRUE(host->ok());
        Frames(2);
        manager = LevelManager::instance.get();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        host.reset();
        game.reset();
    }

    Runtime& rt() { return game->runtime(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host->RunFrame(kStep);
        }
    }
    void Send(std::vector<SDL_Event> events) {
        for (SDL_Event& event : events) {
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
    }
    void Press(const std::vector<SDL_Keycode>& keys) {
        std::vector<SDL_Event> events;
        for (SDL_Keycode key : keys) {
            events.push_back(Key(SDL_KEYDOWN, key));
        }
        Send(events);
    }
    void Release(const std::vector<SDL_Keycode>& keys) {
        std::vector<SDL_Event> events;
        for (SDL_Keycode key : keys) {
            events.push_back(Key(SDL_KEYUP, key));
        }
        Send(events);
    }
    // Keys held for `frames` frames, then let go (and one frame for the release to be read).
    void Hold(const std::vector<SDL_Keycode>& keys, int frames) {
        Press(keys);
        Frames(frames);
        Release(keys);
        Frames(1);
    }
    // Where a finger lands on the middle of an on-screen object, as SDL gives it (0..1, from the top).
    Vec2 FingerOn(const char* name) {
        const SceneObject* object = rt().FindAnyObject(name);
        const UiPlacement* placement = object ? object->Get<UiPlacement>() : nullptr;
        if (!placement) {
            ADD_FAILURE() << "no " << name << " on the screen";
            return Vec2(0.5f);
        }
        const UiRect rect = placement->ScreenRect();
        const Vec2 middle = (rect.min + rect.max) * 0.5f;
        return {middle.x / static_cast<float>(rt().application().screenWidth),
                1.0f - middle.y / static_cast<float>(rt().application().screenHeight)};
    }

    TempFolder dataDir{"fe-person-input"};
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<SdlWindowHost> host;
    LevelManager* manager = nullptr;
};

// On foot the walking joystick takes WASD and the arrows: forward and back along the body's heading,
// turning both ways; C switches to the orbit view, where the same keys walk; Escape is the back key and
// opens the pause panel.
TEST_F(PersonInput, OnFootTheKeysWalkSwitchTheViewAndPause) {
    Open(2);
    if (IsSkipped()) {
        return;
    }
    SceneObject* body = manager->CurrentPlayer.get();
    ASSERT_TRUE(body && body->IsActive());
    const Vec3 home = body->transform().position();
    const Quat facing = body->transform().rotation();
    const struct {
        SDL_Keycode key;
        int walks; // +1 forward, -1 back, 0 stays
        int turns; // +1 clockwise (right), -1 left, 0 none
    } cases[] = {
        {SDLK_w, 1, 0},  {SDLK_UP, 1, 0},    {SDLK_s, -1, 0}, {SDLK_DOWN, -1, 0},
        {SDLK_a, 0, -1}, {SDLK_LEFT, 0, -1}, {SDLK_d, 0, 1},  {SDLK_RIGHT, 0, 1},
    };
    SceneObject* orbit = rt().FindAnyObject("OrbitCamera");
    ASSERT_NE(orbit, nullptr);
    for (const bool orbiting : {false, true}) {
        if (orbiting) {
            Hold({SDLK_c}, 1);
            ASSERT_TRUE(orbit->IsActive()) << "C switches to the orbit view";
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(orbiting ? "orbit view, " : "follow view, ") + SDL_GetKeyName(c.key));
            body->transform().SetPose(home, facing);
            Frames(1);
            const Vec3 forward = body->transform().forward();
            const float heading = body->transform().euler().y;
            Hold({c.key}, 15);
            const float along = glm::dot(body->transform().position() - home, forward);
            const float turned = Wrapped(body->transform().euler().y - heading);
            if (c.walks > 0) {
                EXPECT_GT(along, 1.5f);
            } else if (c.walks < 0) {
                EXPECT_LT(along, -0.2f);
            } else {
                EXPECT_NEAR(along, 0.0f, 0.05f);
            }
            if (c.turns == 0) {
                EXPECT_NEAR(turned, 0.0f, 0.5f);
            } else {
                EXPECT_GT(turned * static_cast<float>(c.turns), 10.0f) << "turned " << turned;
            }
        }
    }
    Hold({SDLK_c}, 1);
    EXPECT_FALSE(orbit->IsActive()) << "C switches back";

    ASSERT_TRUE(manager->PausePanel);
    EXPECT_FALSE(manager->PausePanel->IsActive());
    Hold({SDLK_ESCAPE}, 1);
    EXPECT_TRUE(manager->PausePanel->IsActive()) << "Escape is the back key: it pauses";
}

// In the car the keys drive it: W and Up gain speed, A/D and the side arrows turn it while driving,
// Space and S brake it, and S or Space held at a standstill back it up. The walking figure put away
// in the car takes none of them.
TEST_F(PersonInput, InTheCarTheKeysDriveTurnBrakeAndReverse) {
    Open(2);
    if (IsSkipped()) {
        return;
    }
    manager->DriveInn();
    Frames(2);
    SceneObject* car = manager->mainPlayerCar.get();
    ASSERT_NE(car, nullptr);
    VehicleController& vehicle = *car->Get<VehicleController>();
    RigidBody& carBody = *car->Get<RigidBody>();
    ASSERT_TRUE(vehicle.canControl);
    const Vec3 start = car->transform().position();
    const Quat startFacing = car->transform().rotation();
    auto park = [&] {
        car->transform().SetPose(start, startFacing);
        carBody.SetVelocity(Vec3(0.0f));
        carBody.SetAngularVelocity(Vec3(0.0f));
        Frames(15);
    };

    const struct {
        const char* name;
        std::vector<SDL_Keycode> keys;
        int turns; // +1 right, -1 left
    } drives[] = {
        {"w", {SDLK_w}, 0},
        {"up", {SDLK_UP}, 0},
        {"w a", {SDLK_w, SDLK_a}, -1},
        {"w d", {SDLK_w, SDLK_d}, 1},
        {"up left", {SDLK_UP, SDLK_LEFT}, -1},
        {"up right", {SDLK_UP, SDLK_RIGHT}, 1},
    };
    for (const auto& d : drives) {
        SCOPED_TRACE(d.name);
        park();
        const float heading = car->transform().euler().y;
        Hold(d.keys, 45);
        EXPECT_GT(vehicle.ForwardSpeed(), 3.0f) << "gains speed";
        const float turned = Wrapped(car->transform().euler().y - heading);
        if (d.turns == 0) {
            EXPECT_NEAR(turned, 0.0f, 2.0f);
        } else {
            EXPECT_GT(turned * static_cast<float>(d.turns), 5.0f) << "turned " << turned;
        }
    }

    const struct {
        const char* name;
        SDL_Keycode key;
    } brakes[] = {{"space", SDLK_SPACE}, {"s", SDLK_s}, {"down", SDLK_DOWN}};
    for (const auto& b : brakes) {
        SCOPED_TRACE(b.name);
        park();
        Press({SDLK_w});
        Frames(45);
        Release({SDLK_w});
        Frames(1);
        const float rolling = vehicle.ForwardSpeed();
        ASSERT_GT(rolling, 3.0f);
        Hold({b.key}, 8);
        EXPECT_LT(vehicle.ForwardSpeed(), rolling - 1.5f) << "brakes";

        // From a standstill the same key held backs the car up.
        park();
        Log::Clear();
        const Vec3 before = car->transform().position();
        Press({b.key});
        Frames(45);
        EXPECT_LT(vehicle.ForwardSpeed(), -1.0f) << "reverses";
        Release({b.key});
        Frames(1);
        EXPECT_LT(glm::dot(car->transform().position() - before, car->transform().forward()), -0.5f);
        EXPECT_FALSE(Log::Contains("Walk_Backward")) << "the figure in the car took the key";
    }
}

// Two fingers on the touch screen at once: one on the throttle, one on the right steering button. The
// car speeds up and turns right; lifting the steering finger lets go of that button only.
TEST_F(PersonInput, TwoFingersHoldThrottleAndSteeringTogether) {
    Open(2);
    if (IsSkipped()) {
        return;
    }
    manager->DriveInn();
    Frames(2);
    SceneObject* car = manager->mainPlayerCar.get();
    ASSERT_NE(car, nullptr);
    VehicleController& vehicle = *car->Get<VehicleController>();
    const Vec2 gas = FingerOn("Throttle");
    const Vec2 right = FingerOn("SteerRight");
    const float heading = car->transform().euler().y;
    Send({Finger(SDL_FINGERDOWN, 7, gas.x, gas.y)});
    Frames(1);
    Send({Finger(SDL_FINGERDOWN, 8, right.x, right.y)});
    Frames(45);
    EXPECT_TRUE(vehicle.throttleButton->held());
    EXPECT_TRUE(vehicle.rightButton->held());
    EXPECT_EQ(vehicle.throttleButton->fingers().size(), 1u);
    EXPECT_GT(vehicle.ForwardSpeed(), 3.0f) << "the throttle finger drives";
    EXPECT_GT(Wrapped(car->transform().euler().y - heading), 5.0f) << "the steering finger turns right";

    Send({Finger(SDL_FINGERUP, 8, right.x, right.y)});
    Frames(30);
    EXPECT_FALSE(vehicle.rightButton->held()) << "the lifted finger let go of its button";
    EXPECT_TRUE(vehicle.throttleButton->held()) << "the other finger still holds its own";
    EXPECT_NEAR(vehicle.wheelAngle(), 0.0f, 0.5f) << "the wheels come back straight";
    Send({Finger(SDL_FINGERUP, 7, gas.x, gas.y)});
    Frames(1);
    EXPECT_FALSE(vehicle.throttleButton->held());
}

// In a level with townspeople, F punches and G kicks with the player's figure.
TEST_F(PersonInput, FPunchesAndGKicks) {
    Open(9);
    if (IsSkipped()) {
        return;
    }
    PlayerController* walking = PlayerController::instance.get();
    ASSERT_TRUE(walking && walking->PlayerBody);
    PlayerStrike* strike = walking->PlayerBody->Get<PlayerStrike>();
    ASSERT_TRUE(strike && strike->strikes);
    const struct {
        SDL_Keycode key;
        const char* clip;
    } cases[] = {{SDLK_f, "Punch"}, {SDLK_g, "Kick"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        ASSERT_FALSE(strike->striking());
        Press({c.key});
        Frames(1);
        EXPECT_TRUE(strike->striking());
        EXPECT_TRUE(strike->strikes->IsPlaying(c.clip));
        Release({c.key});
        Frames(30); // the blow plays out
        EXPECT_FALSE(strike->striking());
    }
}

} // namespace
