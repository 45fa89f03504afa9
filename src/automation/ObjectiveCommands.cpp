/*
 * Adds commands that act on the objectives of the running level and tell where the player is.
 * Pressing looks through the hand buttons of the level's points and taps the first one that can be
 * pressed, then runs frames so the game sees the tap. The position query first settles whether the
 * car or the walking body is being moved, and both commands report an error when they find
 * nothing.
 */
#include "automation/ObjectiveCommands.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "automation/PlayerHands.h"
#include "automation/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/Test.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "player/PlayerController.h"

namespace {

// Every hand button of the points of the running level, in scene order by kind.
std::vector<SceneObject*> HandButtons(const Runtime& runtime) {
    // The order of filling decides which button is pressed when several are showing: glow points
    // come first, spares last. Entries may be null, as only the glow points are checked here, so
    // callers must test each one.
    std::vector<SceneObject*> buttons;
    for (const GlowPoint* point : runtime.FindComponents<GlowPoint>()) {
        // Just the first button of a glow point is taken; an empty list or an empty first entry
        // adds nothing.
        if (!point->HandBtn.empty() && point->HandBtn.front()) {
            buttons.push_back(point->HandBtn.front().get());
        }
    }
    for (const TriggerObject2* task : runtime.FindComponents<TriggerObject2>()) {
        buttons.push_back(task->HandBtn.get());
    }
    for (const TriggerObject3* task : runtime.FindComponents<TriggerObject3>()) {
        buttons.push_back(task->HandBtn.get());
    }
    for (const Test* spare : runtime.FindComponents<Test>()) {
        buttons.push_back(spare->Handbtn.get());
    }
    return buttons;
}

// The cut-off is half of the last digit shown: with 2 decimals it is 0.005, so -0.004 becomes 0
// while -0.006 still prints as -0.01.
std::string Fixed(float v, int decimals) {
    // A value that rounds to zero reads "0.00", never "-0.00".
    if (std::abs(v) < 0.5f * std::pow(10.0f, -static_cast<float>(decimals))) {
        v = 0.0f;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
    return text;
}

// The car while the player sits in it (its controller on, the player character put away), else the body
// the walking controller steers.
const SceneObject* WhoMoves(const Runtime& runtime) {
    SceneObject* holder = runtime.FindObject("ScriptManager");
    if (!holder) {
        return nullptr;
    }
    if (const LevelManager* manager = holder->Get<LevelManager>(); manager && manager->mainPlayerCar) {
        const VehicleController* vehicle = manager->mainPlayerCar->Get<VehicleController>();
        const bool onFoot = manager->CurrentPlayer && manager->CurrentPlayer->IsActive();
        // All three must hold. A running vehicle controller is not enough while the player
        // character is active, since then the walking body is the one reported.
        if (vehicle && vehicle->IsRunning() && !onFoot) {
            return manager->mainPlayerCar.get();
        }
    }
    const PlayerController* controller = holder->Get<PlayerController>();
    // Null when the scene has no walking controller or the controller has no body; the caller
    // turns that into an error line.
    return controller ? controller->PlayerBody.get() : nullptr;
}

} // namespace

void AddObjectiveCommands(ScriptedDriver& driver) {
    driver.AddCommand("hand", [&driver](const std::string&) {
        for (SceneObject* object : HandButtons(driver.host().runtime())) {
            Button* button = object ? object->Get<Button>() : nullptr;
            // Tap comes last because it acts: it is tried only on a button that can be pressed. If
            // it refuses, the loop goes on to the next candidate.
            if (button && button->CanPress() && driver.hands().Tap(button)) {
                // The tap's two frames, as `press` runs them.
                driver.host().RunFrames(2);
                return true;
            }
        }
        driver.Error("hand: no hand button is showing");
        return true;
    });
    driver.AddCommand("where", [&driver](const std::string&) {
        const SceneObject* mover = WhoMoves(driver.host().runtime());
        if (!mover) {
            driver.Error("where: no player or car in this scene");
            return true;
        }
        const Vec3 p = mover->transform().position();
        driver.out() << "where = position (" << Fixed(p.x, 2) << ", " << Fixed(p.y, 2) << ", "
                     << Fixed(p.z, 2) << ") heading " << Fixed(mover->transform().euler().y, 1) << '\n';
        return true;
    });
}
