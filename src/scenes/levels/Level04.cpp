#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Runtime.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

// The glow point hands the father a package; the task trigger opens the task point across the blocks.
void BuildLevel4(LevelSite& site) {
    Runtime& runtime = site.runtime;
    SceneObject& root = site.root;
    TriggerObject2& pickUp = TaskTrigger(runtime, site.manager, root, Vec3(-5.0f, 0.0f, 5.0f), false);
    TriggerObject3& putDown = TaskPoint(runtime, site.manager, root, Vec3(-5.0f, 0.0f, -5.0f));
    site.point.L4nextPoint2 = &pickUp.object();
    pickUp.L4TriggerPoint3 = &putDown.object();

    SceneObject& start = *root.FindChild("TriggerPoint");
    StepArrow(site, 1, start.transform().localPosition(), start);
    StepArrow(site, 2, start.transform().localPosition(), pickUp.object());
    StepArrow(site, 3, pickUp.object().transform().localPosition(), putDown.object());
}

} // namespace scenes::levels
