#include "automation/CameraCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "automation/CommandNumbers.h"
#include "automation/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"

namespace {

constexpr const char* kTopCamera = "TopCamera";

} // namespace

void AddCameraCommands(ScriptedDriver& driver) {
    driver.AddCommand("camera-top", [&driver](const std::string& rest) {
        std::string numbersText = rest;
        bool all = false;
        const auto word = numbersText.rfind("all");
        if (word != std::string::npos &&
            numbersText.find_first_not_of(" \t\r", word + 3) == std::string::npos) {
            all = true;
            numbersText.erase(word);
        }
        std::vector<float> numbers;
        if (!ParseNumbers(numbersText, numbers) || numbers.size() != 3 || numbers[2] <= 0.0f) {
            driver.Error("camera-top takes X Z HEIGHT [all] (a height above 0)");
            return true;
        }
        Runtime& runtime = driver.host().runtime();
        if (SceneObject* world = all ? runtime.FindObject("World") : nullptr) {
            for (SceneObject* part : world->children()) {
                part->SetActivated(true);
            }
            // A map picture: the level's on-screen display would cover the world.
            if (SceneObject* display = runtime.FindObject("Canvas")) {
                display->SetActivated(false);
            }
        }
        SceneObject* object = runtime.FindObject(kTopCamera);
        if (!object) {
            object = &runtime.CreateObject(kTopCamera);
            object->SetTag("MainCamera");
            object->Add<Camera>();
        }
        for (Camera* camera : runtime.FindComponents<Camera>()) {
            if (&camera->object() != object) {
                camera->SetEnabled(false);
            }
        }
        Camera& camera = *object->Get<Camera>();
        camera.farPlane = numbers[2] + 200.0f;
        // A near plane a tenth of the height out keeps the depth of a view from hundreds of metres up
        // precise enough to tell a lawn from the rock it lies a centimetre above, and still shows what
        // stands on the village's plateau under a low camera.
        camera.nearPlane = std::max(0.3f, numbers[2] / 10.0f);
        camera.verticalFov = 50.0f;
        camera.fogRange = Vec2(numbers[2] * 1.5f, numbers[2] * 3.0f);
        // Looking down with its up along +Z: north is up in the picture.
        object->transform().SetPose(Vec3(numbers[0], numbers[2], numbers[1]),
                                    math::FacingRotation(Vec3(0.0f, -1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)));
        return true;
    });
}
