/*
 * Adds three console commands that steer, brake and report on the player's car. Input goes through
 * the driver's PlayerHands rather than into the vehicle controller, so the car is driven by the
 * same route a player uses; the report reads the scene objects directly. Each handler looks the
 * car up afresh, so no pointer to it is held between commands. Failures are reported through the
 * driver's Error, and the handlers return true either way.
 */
#include "automation/CarCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "automation/CommandNumbers.h"
#include "automation/PlayerHands.h"
#include "automation/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace {

// Strips '\r' at the end as well as blanks, so a line with Windows endings still matches: for "
// on\r", first is 2 and last is 3, which gives "on".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The car's controller, or nullptr after an error line naming `command`.
VehicleController* Car(ScriptedDriver& driver, const char* command) {
    SceneObject* car = driver.host().runtime().FindObject("PlayerCar");
    VehicleController* controller = car ? car->Get<VehicleController>() : nullptr;
    if (!controller) {
        driver.Error(std::string(command) +
                     ": no car (\"PlayerCar\" with a vehicle controller) in this scene");
    }
    return controller;
}

} // namespace

void AddCarCommands(ScriptedDriver& driver) {
    driver.AddCommand("drive", [&driver](const std::string& rest) {
        std::vector<float> input;
        // The order matters: the two inputs are indexed only once ParseNumbers has succeeded.
        if (!ParseNumbers(rest, 2, input) || std::abs(input[0]) > 1.0f || std::abs(input[1]) > 1.0f) {
            driver.Error("drive takes THROTTLE STEER, two numbers from -1 to 1, not \"" + rest + "\"");
            return true;
        }
        // The pedals and the wheel, read by the car's next physics step, which comes with the next frame.
        if (Car(driver, "drive")) {
            driver.hands().Drive(input[0], input[1]);
        }
        return true;
    });
    driver.AddCommand("brake", [&driver](const std::string& rest) {
        const std::string word = Trimmed(rest);
        if (word != "on" && word != "off") {
            driver.Error("brake takes on or off, not \"" + rest + "\"");
            return true;
        }
        // The car is looked up first, so a scene without one gives the missing-car error alone and
        // the button is left untouched.
        if (Car(driver, "brake") && !driver.hands().Brake(word == "on")) {
            driver.Error("brake: the Brake button is not on screen now");
        }
        return true;
    });
    driver.AddCommand("car", [&driver](const std::string&) {
        const VehicleController* car = Car(driver, "car");
        if (!car) {
            return true;
        }
        const SceneObject& object = car->object();
        const Vec3 p = object.transform().position();
        const RigidBody* body = object.Get<RigidBody>();
        const bool frozen = body != nullptr && body->IsKinematic();
        // A disabled controller reports engine and control as off, even if its own flags are still
        // set.
        const bool running = car->enabled();
        driver.out() << "car " << object.name() << " = position (" << Fixed(p.x, 2) << ", " << Fixed(p.y, 2)
                     << ", " << Fixed(p.z, 2) << ") heading " << Fixed(object.transform().euler().y, 1)
                     << " speed " << Fixed(car->ForwardSpeed(), 2) << " engine "
                     << (running && car->engineRunning ? "on" : "off") << " control "
                     << (running && car->canControl ? "on" : "off") << " frozen " << (frozen ? "yes" : "no")
                     << '\n';
        return true;
    });
}
