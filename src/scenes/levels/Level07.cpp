#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "platform/Runtime.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/DrivingPieces.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// The father starts on the drive, a few steps north of the car parked on it.
const Vec3 kSpawn{14.0f, 0.0f, 8.0f};
// The marked place: the plateau street among the upper village's houses, up the ramp.
const Vec3 kGoal{-740.0f, 8.0f, 0.0f};
// The village street, from the country road to the ramp's foot; the valley beside it is switched off in
// this level, so rails keep the car on the street.
constexpr float kStreetEast = -500.0f;
constexpr float kRampFoot = -630.0f;
constexpr float kRailZ = 7.3f;
constexpr float kRampRailZ = 4.5f; // just outside the ramp's own rails

} // namespace

// Out of the city by the country road, through the level gate (which hides the city and closes behind
// the car), up to the village's plateau; arriving there by car completes the level.
void BuildLevel7(LevelSite& site) {
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    SceneObject& spawn = *root.FindChild("SpawnPoint");
    spawn.transform().SetLocalPosition(kSpawn);
    spawn.transform().SetLocalEuler(Vec3(0.0f, 180.0f, 0.0f));
    SceneObject& goal = *root.FindChild("TriggerPoint");
    goal.transform().SetLocalPosition(kGoal);
    DriveGoal(goal, Vec3(6.0f, 3.0f, 10.0f));
    if (manager.Checkpoints.size() > 2 && manager.Checkpoints[2]) {
        manager.Checkpoints[2]->transform().SetPosition(kGoal);
    }
    const Vec3 car = manager.mainPlayerCar->transform().position();
    LoadedBags(site, car + Vec3(2.4f, 0.0f, -1.0f), manager.obejctsL7);
    for (const float side : {-1.0f, 1.0f}) {
        Rail(site, {kRampFoot, side * kRailZ}, {kStreetEast, side * kRailZ}, 0.0f);
        // Across the pavement's end to the ramp's own rail.
        Rail(site, {kRampFoot, side * kRailZ}, {kRampFoot, side * kRampRailZ}, 0.0f);
    }
    StepArrow(site, 1, kSpawn, manager.CarGateGlow ? *manager.CarGateGlow : *manager.mainPlayerCar);
}

} // namespace scenes::levels
