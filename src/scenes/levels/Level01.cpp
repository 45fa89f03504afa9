#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Runtime.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

// The mother wakes the children in their room, cooks in the kitchen and serves at the dining table.
void BuildLevel1(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    GlowPoint& point = site.point;
    SceneObject& boy = runtime.CreateObject("Boy", &root);
    boy.transform().SetLocalPosition(Vec3(-8.0f, 0.0f, 4.0f));
    BuildChild(runtime, boy, {Vec4(0.3f, 0.6f, 0.95f, 1), Vec4(0.2f, 0.25f, 0.4f, 1), 0.6f});
    SceneObject& girl = runtime.CreateObject("Girl", &root);
    girl.transform().SetLocalPosition(Vec3(-5.5f, 0.0f, 4.0f));
    BuildChild(runtime, girl, {Vec4(0.95f, 0.5f, 0.7f, 1), Vec4(0.5f, 0.25f, 0.45f, 1), 0.55f});
    point.Boy = &boy;
    point.Girl = &girl;

    TriggerObject2& cooking = TaskTrigger(runtime, manager, root, Vec3(-5.0f, 0.0f, 5.0f), false);
    point.L1nextPoint2 = &cooking.object();
    cooking.L1Object1 = &Prop(runtime, root, "RawFood", Vec3(-5.5f, 1.0f, 6.0f), true);
    cooking.L1Object2 = &Prop(runtime, root, "CookedFood", Vec3(-5.5f, 1.0f, 6.0f), false);
    cooking.HandBowl = &Prop(runtime, *manager.MomPlayer, "HandBowl", Vec3(0.0f, 1.1f, 0.4f), false);
    TriggerObject3& serving = TaskPoint(runtime, manager, root, Vec3(-5.0f, 0.0f, -5.0f));
    cooking.L1TriggerPoint3 = &serving.object();
    serving.HandBowl = cooking.HandBowl;
    serving.DBowl = &Prop(runtime, root, "DBowl", Vec3(-5.5f, 1.0f, -5.0f), false);
    serving.GBowl = &Prop(runtime, root, "GBowl", Vec3(-5.0f, 1.0f, -5.0f), false);
    serving.BBowl = &Prop(runtime, root, "BBowl", Vec3(-4.5f, 1.0f, -5.0f), false);

    SceneObject& wake = *root.FindChild("TriggerPoint");
    StepArrow(site, 1, wake.transform().localPosition(), wake);
    StepArrow(site, 2, wake.transform().localPosition(), cooking.object());
    StepArrow(site, 3, cooking.object().transform().localPosition(), serving.object());
}

} // namespace scenes::levels
