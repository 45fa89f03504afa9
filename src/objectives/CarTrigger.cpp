/*
 * Turns the car volume's entries and exits into scene changes. Each handler looks up the level
 * manager first and does nothing without it, then reads CurrentLevel once for all its tag tests. A
 * gate's work is split between the two handlers, and no progress is kept here, so a repeated entry
 * or exit runs its steps again.
 */
#include "objectives/CarTrigger.h"

#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr const char* kWho = "CarTrigger";
constexpr float kCheckpointDrag = 3.0f;

// A missing holder, or one without a canvas, is passed over silently. Only the canvas is switched;
// the holder object stays active.
void EnableCanvas(const Ref<SceneObject>& holder, bool enabled) {
    if (Canvas* canvas = holder ? holder->Get<Canvas>() : nullptr) {
        canvas->SetEnabled(enabled);
    }
}

// The gate's collider turns solid: the car cannot drive back through it.
void CloseGate(const Ref<SceneObject>& gate) {
    // The exit handler shows the next area before calling this, so without a gate object only the
    // closing is lost.
    if (!gate) {
        Log::Warning(std::string(kWho) + ": the level has no gate object to close");
        return;
    }
    for (Collider* collider : gate->GetAll<Collider>()) {
        collider->SetSensor(false);
    }
}

} // namespace

void CarTrigger::StartLevel2Ending(LevelManager& manager) {
    ObjectiveLinks::Show(manager.vehicleCamera, false);
    ObjectiveLinks::Show(manager.PlayerCamera, false);
    ObjectiveLinks::Show(manager.CutSceneCamera, true);
    if (GlowPoint* point = FindComponent<GlowPoint>()) {
        ObjectiveLinks::Show(point->TriggerPoint1, false);
    }
    ObjectiveLinks::Show(manager.EndingCutSceneLvl2, true);
    EnableCanvas(manager.vehicleCanvas, false);
    // Fetched while the car is still shown, because the same pointer serves on both sides of
    // hiding it: the brake is released before, the controller switched off after. Without a
    // controller the rest of the ending still runs.
    VehicleController* vehicle = ObjectiveLinks::Vehicle(manager, kWho);
    if (vehicle) {
        vehicle->brakePressed = false;
    }
    ObjectiveLinks::Show(manager.mainPlayerCar, false);
    if (vehicle) {
        vehicle->SetEnabled(false);
    }
    EnableCanvas(manager.MiniMap, false);
}

void CarTrigger::OnBodyEnter(Collider& other) {
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    if (!manager) {
        return;
    }
    const int level = manager->CurrentLevel;
    if (ObjectiveLinks::IsTagged(other, "Player")) {
        ObjectiveLinks::Show(PlayerCarBtn, true);
    }
    if (ObjectiveLinks::IsTagged(other, "Glow Trigger")) {
        // The name matters to the level 2 ending alone; in level 8 "ParkingPoint" gets the drag
        // and the button below like other glow triggers.
        if (other.object().name() != "ParkingPoint" && level == 2) {
            StartLevel2Ending(*manager);
        }
        if (level == 8) {
            if (RigidBody* car = ObjectiveLinks::PlayerCarBody(kWho)) {
                car->SetDrag(kCheckpointDrag);
            }
            ObjectiveLinks::Show(DriveOutBtn, true);
        }
    }
    if (ObjectiveLinks::IsTagged(other, "LevelTrigger")) {
        if (level == 7) {
            ObjectiveLinks::Show(manager->CityScene, false);
            ObjectiveLinks::Show(manager->CityTerrain, false);
            ObjectiveLinks::Show(manager->PlayerHouse, false);
        } else {
            Log::Info("No Level Found On TriggerEnter");
        }
    }
    if (ObjectiveLinks::IsTagged(other, "CityTrigger")) {
        if (level == 10) {
            ObjectiveLinks::Show(manager->VillageScene, false);
            ObjectiveLinks::Show(manager->VillageLowerTerrain, false);
        } else {
            Log::Info("Level Not Found On TriggerEnter");
        }
    }
}

void CarTrigger::OnBodyLeave(Collider& other) {
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    if (!manager) {
        return;
    }
    const int level = manager->CurrentLevel;
    if (ObjectiveLinks::IsTagged(other, "Player")) {
        ObjectiveLinks::Show(PlayerCarBtn, false);
    }
    // The level is not asked here, although entry offers the button in level 8 only.
    if (ObjectiveLinks::IsTagged(other, "Glow Trigger")) {
        ObjectiveLinks::Show(DriveOutBtn, false);
    }
    if (ObjectiveLinks::IsTagged(other, "LevelTrigger")) {
        if (level == 7) {
            ObjectiveLinks::Show(manager->VillageScene, true);
            // The gate comes from the manager, not from `other`, so its colliders all turn solid,
            // including ones the car did not touch.
            CloseGate(manager->LevelTrigger);
        } else {
            Log::Info("No Level Found On Trigger Exit");
        }
    }
    if (ObjectiveLinks::IsTagged(other, "CityTrigger")) {
        if (level == 10) {
            ObjectiveLinks::Show(manager->CityScene, true);
            ObjectiveLinks::Show(manager->PlayerHouse, true);
            CloseGate(manager->CityTrigger);
        } else {
            Log::Info("Level Not Found On TriggerExit");
        }
    }
}
