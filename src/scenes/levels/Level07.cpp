#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "platform/Runtime.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/DrivingPieces.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

const LevelSchema& Level7Schema() {
    static const LevelSchema kSchema{.places = {"bags", "goal"},
                                     .sizes = {"goal"},
                                     .numbers = {"street_east", "ramp_foot", "rail_z", "ramp_rail_z"},
                                     .arrowGoals = {"car"}};
    return kSchema;
}

// Out of the city by the country road, through the level gate (which hides the city and closes behind
// the car), up to the village's plateau; arriving there by car completes the level.
void BuildLevel7(LevelSite& site) {
    LevelManager& manager = site.manager;
    const LevelData& data = site.data;
    PlaceSpawn(site);
    SceneObject& goal = *site.root.FindChild("TriggerPoint");
    goal.transform().SetLocalPosition(data.Place("goal"));
    DriveGoal(goal, data.Size("goal"));
    if (manager.Checkpoints.size() > 2 && manager.Checkpoints[2]) {
        manager.Checkpoints[2]->transform().SetPosition(data.Place("goal"));
    }
    LoadedBags(site, data.Place("bags"), manager.obejctsL7);
    const float streetEast = data.Number("street_east");
    const float rampFoot = data.Number("ramp_foot");
    for (const float side : {-1.0f, 1.0f}) {
        const float rail = side * data.Number("rail_z");
        Rail(site, {rampFoot, rail}, {streetEast, rail}, 0.0f);
        // Across the pavement's end to the ramp's own rail.
        Rail(site, {rampFoot, rail}, {rampFoot, side * data.Number("ramp_rail_z")}, 0.0f);
    }
    StepArrows(site, {{"car", CarGate(manager)}});
}

} // namespace scenes::levels
