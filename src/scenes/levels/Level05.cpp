/*
 * Places the car, the goal, the goal's checkpoint and the bags of a drive from the level's data.
 * The site's root must already have a "TriggerPoint" child when the builder runs, since that child
 * becomes the goal.
 */
#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "platform/Runtime.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/DrivingPieces.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

const LevelSchema& Level5Schema() {
    static const LevelSchema kSchema{
        .places = {"car", "bags", "goal"}, .sizes = {"goal"}, .angles = {"car"}, .arrowGoals = {"car"}};
    return kSchema;
}

// Into the car by the pond and along the route line to the school; arriving there by car completes the
// level.
void BuildLevel5(LevelSite& site) {
    LevelManager& manager = site.manager;
    const LevelData& data = site.data;
    PlaceSpawn(site);
    if (manager.carspawan5) {
        manager.carspawan5->transform().SetPosition(data.Place("car"));
        manager.carspawan5->transform().SetLocalEuler(data.Angles("car"));
    }
    SceneObject& goal = *site.root.FindChild("TriggerPoint");
    goal.transform().SetLocalPosition(data.Place("goal"));
    DriveGoal(goal, data.Size("goal"));
    // The size is tested before the element, so a list of fewer than two checkpoints is not
    // indexed and an empty slot is passed over.
    if (manager.Checkpoints.size() > 1 && manager.Checkpoints[1]) {
        manager.Checkpoints[1]->transform().SetPosition(data.Place("goal"));
    }
    LoadedBags(site, data.Place("bags"), manager.obejctsL5);
    StepArrows(site, {{"car", CarGate(manager)}});
}

} // namespace scenes::levels
