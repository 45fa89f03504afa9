#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/GlowPoint1.h"
#include "platform/Runtime.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/DrivingPieces.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// The car waits on the village street by the square, facing west (the level manager turns it to -90
// degrees); the father comes along the street's south pavement.
const Vec3 kCar{-556.0f, 0.0f, 2.0f};
const Vec3 kSpawn{-549.0f, 0.08f, -5.5f};
// The marked place: the house's drive, off the city's first street.
const Vec3 kGoal{16.0f, 0.0f, 16.0f};
// The other way to arrive: by the front door, across the lawn from the street.
const Vec3 kFrontDoor{0.0f, 0.0f, 15.0f};

} // namespace

// Home from the village by the country road, through the city gate (which brings back the city and the
// house and closes behind the car), to the house's drive; arriving there by car completes the level.
void BuildLevel10(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    SceneObject& spawn = *root.FindChild("SpawnPoint");
    spawn.transform().SetLocalPosition(kSpawn);
    spawn.transform().SetLocalEuler(Vec3(0.0f, -40.0f, 0.0f)); // towards the car's left side
    if (manager.carspawan10) {
        manager.carspawan10->transform().SetPosition(kCar);
    }
    SceneObject& goal = *root.FindChild("TriggerPoint");
    goal.transform().SetLocalPosition(kGoal);
    DriveGoal(goal, Vec3(7.0f, 3.0f, 6.0f));
    if (manager.Checkpoints.size() > 3 && manager.Checkpoints[3]) {
        manager.Checkpoints[3]->transform().SetPosition(kGoal);
    }
    Volume(runtime, root, "ArrivalPoint", kFrontDoor, Vec3(5.0f, 3.0f, 5.0f)).Add<GlowPoint1>();
    // The car is turned to -90 degrees when the level starts, so its left (the driver's side) is south.
    LoadedBags(site, kCar + Vec3(1.0f, 0.0f, -2.4f), manager.obejctsL10);
    StepArrow(site, 1, kSpawn, manager.CarGateGlow ? *manager.CarGateGlow : *manager.mainPlayerCar);
}

} // namespace scenes::levels
