#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineDrawer.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/VehicleController.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

struct CarLine {
    Vec3 position{0.0f};
    float heading = 0.0f;
    float speed = 0.0f;
    std::string engine;
    std::string control;
    std::string frozen;
};

std::vector<CarLine> Cars(const std::string& out) {
    std::vector<CarLine> cars;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        CarLine c;
        char engine[8] = {};
        char control[8] = {};
        char frozen[8] = {};
        if (std::sscanf(line.c_str(),
                        "car PlayerCar = position (%f, %f, %f) heading %f speed %f engine %7s control %7s "
                        "frozen %7s",
                        &c.position.x, &c.position.y, &c.position.z, &c.heading, &c.speed, engine, control,
                        frozen) == 8) {
            c.engine = engine;
            c.control = control;
            c.frozen = frozen;
            cars.push_back(c);
        }
    }
    return cars;
}

// Every object of that name in the scene, inactive ones too.
std::vector<SceneObject*> Named(Runtime& runtime, const std::string& name) {
    std::vector<SceneObject*> found;
    std::vector<SceneObject*> open = runtime.Roots();
    while (!open.empty()) {
        SceneObject* object = open.back();
        open.pop_back();
        if (object->name() == name) {
            found.push_back(object);
        }
        for (std::size_t i = 0; i < object->childNumber(); ++i) {
            open.push_back(object->child(i));
        }
    }
    return found;
}

// The gameplay scene of a driving level on the real services, its story closed; the car is got into as
// the level manager does it (controller on, engine and control on, body free) between two scripts.
class CarDriving : public ::testing::Test {
protected:
    CarDriving() {
        options.dataDir = dataDir;
        options.commands.player = true;
        options.commands.open = true;
    }

    static std::string Enter(int level) {
        return "wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level) +
               "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n";
    }

    static void GetIn(Runtime& runtime) {
        SceneObject* car = runtime.FindObject("PlayerCar");
        ASSERT_NE(car, nullptr);
        VehicleController* controller = car->Get<VehicleController>();
        ASSERT_NE(controller, nullptr);
        controller->SetEnabled(true);
        controller->engineRunning = true;
        controller->canControl = true;
        car->Get<RigidBody>()->SetKinematic(false);
        // The pedals on the screen, as getting in shows them: the driver's brake is a finger on them.
        for (SceneObject* node = controller->touchCanvas.get(); node; node = node->parent()) {
            node->SetActivated(true);
            if (Canvas* canvas = node->Get<Canvas>()) {
                canvas->SetEnabled(true);
            }
        }
    }

    TempFolder dataDir{"fe-car"};
    HeadlessGameOptions options;
};

TEST_F(CarDriving, DrivesForwardOnTheThrottleTurnsAndAHeldBrakeStopsItThenBacksItUp) {
    HeadlessGame game(options);
    std::string out = game.Play(Enter(5) + "car\n");
    GetIn(game.runtime());
    out += game.Play(
        "wait 1\ncar\ndrive 1 0\nwait 3\ncar\ndrive 0.5 1\nwait 2\ncar\ndrive 0 0\nbrake on\nwait 4\n"
        "car\nbrake off\nquit\n");
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    const auto cars = Cars(out);
    ASSERT_EQ(cars.size(), 5u) << out;
    // Parked: engine off, no control, frozen.
    EXPECT_EQ(cars[0].engine, "off");
    EXPECT_EQ(cars[0].control, "off");
    EXPECT_EQ(cars[0].frozen, "yes");
    // In the car, standing on its wheels.
    EXPECT_EQ(cars[1].engine, "on");
    EXPECT_EQ(cars[1].control, "on");
    EXPECT_EQ(cars[1].frozen, "no");
    EXPECT_NEAR(cars[1].speed, 0.0f, 0.05f);
    // Three seconds of full throttle: forward along its heading, gaining speed.
    const float rad = glm::radians(cars[1].heading);
    const Vec3 forward(std::sin(rad), 0.0f, std::cos(rad));
    const float travelled = glm::dot(cars[2].position - cars[1].position, forward);
    EXPECT_GT(travelled, 10.0f) << out;
    EXPECT_GT(cars[2].speed, 8.0f) << out;
    // Steering right at half throttle turns the heading clockwise.
    float turned = cars[3].heading - cars[2].heading;
    turned = turned < -180.0f ? turned + 360.0f : (turned > 180.0f ? turned - 360.0f : turned);
    EXPECT_GT(turned, 10.0f) << out;
    // The brake held, as a finger on the Brake button holds it: the car stops, then backs up, as a
    // person backs a car out of a kerb.
    EXPECT_LT(cars[4].speed, -0.5f) << out;
}

TEST_F(CarDriving, BadArgumentsAreErrorLines) {
    const std::string out =
        HeadlessGame(options).Play("drive 1\ndrive 2 0\ndrive a b\nbrake maybe\ncar\nquit\n");
    EXPECT_NE(out.find("error: line 1: drive takes THROTTLE STEER"), std::string::npos) << out;
    EXPECT_NE(out.find("error: line 2: drive takes THROTTLE STEER"), std::string::npos) << out;
    EXPECT_NE(out.find("error: line 3: drive takes THROTTLE STEER"), std::string::npos) << out;
    EXPECT_NE(out.find("error: line 4: brake takes on or off"), std::string::npos) << out;
    // The splash scene has no car.
    EXPECT_NE(out.find("error: line 5: car: no car"), std::string::npos) << out;
}

// The car rig and the levels' objectives both dress the car and its canvases: each piece is made once, so
// the controls, the body the wheels carry and the map are the ones the level manager switches.
TEST_F(CarDriving, TheGameplaySceneHasOneCarWithOneBodyControllerAndCanvasEach) {
    HeadlessGame game(options);
    game.Play(Enter(2));
    Runtime& runtime = game.runtime();
    const std::vector<SceneObject*> cars = Named(runtime, "PlayerCar");
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->GetAll<RigidBody>().size(), 1u);
    EXPECT_EQ(cars[0]->GetAll<VehicleController>().size(), 1u);
    EXPECT_FLOAT_EQ(cars[0]->Get<RigidBody>()->mass(), 1000.0f);
    EXPECT_TRUE(cars[0]->HasTag("Player"));
    for (const char* name : {"MiniMap", "vehicleCanvas"}) {
        const std::vector<SceneObject*> canvases = Named(runtime, name);
        ASSERT_EQ(canvases.size(), 1u) << name;
        EXPECT_EQ(canvases[0]->GetAll<Canvas>().size(), 1u) << name;
    }
    const std::vector<SceneObject*> solid = Named(runtime, "BodyCollider");
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0]->GetAll<BoxCollider>().size(), 1u);
    const std::vector<SceneObject*> route = Named(runtime, "PathDraw");
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(route[0]->GetAll<LineDrawer>().size(), 1u);
    game.Play("quit\n");
}

} // namespace
