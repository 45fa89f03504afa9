#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "platform/Runtime.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

// A drive along the route line; arriving by car at the glow point completes the level.
void BuildLevel5(LevelSite& site) {
    SceneObject& goal = *site.root.FindChild("TriggerPoint");
    StepArrow(site, 1, goal.transform().localPosition(), goal);
}

} // namespace scenes::levels
