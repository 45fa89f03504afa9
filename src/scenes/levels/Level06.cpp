#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Runtime.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

// As level 4 for the mother, with a basket swapped into her hand.
void BuildLevel6(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    TriggerObject2& pickUp = TaskTrigger(runtime, manager, root, Vec3(-5.0f, 0.0f, 5.0f), false);
    TriggerObject3& putDown = TaskPoint(runtime, manager, root, Vec3(-5.0f, 0.0f, -5.0f));
    site.point.L6nextPoint2 = &pickUp.object();
    pickUp.L6TriggerPoint3 = &putDown.object();
    pickUp.Basket = &Prop(runtime, root, "Basket", Vec3(-5.0f, 0.3f, 5.5f), true);
    pickUp.HandBasket = &Prop(runtime, *manager.MomPlayer, "HandBasket", Vec3(0.0f, 1.0f, 0.4f), false);
    putDown.Basket = &Prop(runtime, root, "BasketSetDown", Vec3(-5.0f, 0.3f, -5.5f), false);
    putDown.HandBasket = pickUp.HandBasket;

    SceneObject& start = *root.FindChild("TriggerPoint");
    StepArrow(site, 1, start.transform().localPosition(), start);
    StepArrow(site, 2, start.transform().localPosition(), pickUp.object());
    StepArrow(site, 3, pickUp.object().transform().localPosition(), putDown.object());
}

} // namespace scenes::levels
