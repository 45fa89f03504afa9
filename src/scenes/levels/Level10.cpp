#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/GlowPoint1.h"
#include "platform/Runtime.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/DrivingPieces.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

const LevelSchema& Level10Schema() {
    static const LevelSchema kSchema{.places = {"car", "bags", "goal", "front_door"},
                                     .sizes = {"goal", "front_door"},
                                     .angles = {"car"},
                                     .arrowGoals = {"car"}};
    return kSchema;
}

// Home from the village by the country road, through the city gate (which brings back the city and the
// house and closes behind the car), to the house's drive; arriving there by car completes the level.
void BuildLevel10(LevelSite& site) {
    LevelManager& manager = site.manager;
    const LevelData& data = site.data;
    PlaceSpawn(site);
    if (manager.carspawan10) {
        manager.carspawan10->transform().SetPosition(data.Place("car"));
        manager.carspawan10->transform().SetLocalEuler(data.Angles("car"));
    }
    SceneObject& goal = *site.root.FindChild("TriggerPoint");
    goal.transform().SetLocalPosition(data.Place("goal"));
    DriveGoal(goal, data.Size("goal"));
    if (manager.Checkpoints.size() > 3 && manager.Checkpoints[3]) {
        manager.Checkpoints[3]->transform().SetPosition(data.Place("goal"));
    }
    Volume(site.runtime, site.root, "ArrivalPoint", data.Place("front_door"), data.Size("front_door"))
        .Add<GlowPoint1>();
    LoadedBags(site, data.Place("bags"), manager.obejctsL10);
    StepArrows(site, {{"car", CarGate(manager)}});
}

} // namespace scenes::levels
