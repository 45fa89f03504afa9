#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/DrivingPieces.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// The car waits on the lawn between the house and the pond's west bank, facing south (the level
// manager turns it to 180 degrees); the father starts on the lawn between them.
const Vec3 kCar{32.0f, 0.0f, 6.0f};
const Vec3 kSpawn{22.0f, 0.0f, 5.0f};
// The marked place: the street in front of the school's gate, across the city.
const Vec3 kGoal{30.0f, 0.0f, 270.0f};

} // namespace

// Into the car by the pond (the fade hides the water) and along the route line up the main street to the
// school; arriving there by car completes the level.
void BuildLevel5(LevelSite& site) {
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    SceneObject& spawn = *root.FindChild("SpawnPoint");
    spawn.transform().SetLocalPosition(kSpawn);
    spawn.transform().SetLocalEuler(Vec3(0.0f, 90.0f, 0.0f));
    if (manager.carspawan5) {
        manager.carspawan5->transform().SetPosition(kCar);
    }
    SceneObject& goal = *root.FindChild("TriggerPoint");
    goal.transform().SetLocalPosition(kGoal);
    DriveGoal(goal, Vec3(12.0f, 3.0f, 6.0f));
    if (manager.Checkpoints.size() > 1 && manager.Checkpoints[1]) {
        manager.Checkpoints[1]->transform().SetPosition(kGoal);
    }
    LoadedBags(site, kCar + Vec3(2.4f, 0.0f, -1.0f), manager.obejctsL5);
    StepArrow(site, 1, kSpawn, manager.CarGateGlow ? *manager.CarGateGlow : *manager.mainPlayerCar);
}

} // namespace scenes::levels
