#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/GlowPoint1.h"
#include "objectives/StopController.h"
#include "platform/Runtime.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

// Home from the village by car, through the city's gate; an arrival point at the end of a shortcut and a
// stop marker on the way.
void BuildLevel10(LevelSite& site) {
    Runtime& runtime = site.runtime;
    SceneObject& root = site.root;
    Volume(runtime, root, "ArrivalPoint", Vec3(40.0f, 0.0f, -20.0f), Vec3(4.0f, 2.0f, 4.0f))
        .Add<GlowPoint1>();
    Volume(runtime, root, "StopMarker", Vec3(-70.0f, 0.0f, -10.0f), Vec3(4.0f, 2.0f, 1.0f))
        .Add<StopController>();
    SceneObject& goal = *root.FindChild("TriggerPoint");
    StepArrow(site, 1, goal.transform().localPosition(), goal);
}

} // namespace scenes::levels
