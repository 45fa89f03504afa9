#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/Parking.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

// A drive in the village: the road glow slows the car, then park in "ParkingPoint" and finish on foot;
// bystanders on the pavement must not be struck.
void BuildLevel8(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    Volume(runtime, root, "ParkingPoint", Vec3(-20.0f, 0.0f, 20.0f), Vec3(5.0f, 2.0f, 7.0f))
        .SetTag("Glow Trigger");
    root.FindChild("ParkingPoint")->Add<Parking>();
    if (manager.GlowCheckPoint) {
        // Level 8's own: it comes and goes with the level root.
        manager.GlowCheckPoint->SetParent(&root);
        manager.GlowCheckPoint->SetTag("Glow Trigger");
        manager.GlowCheckPoint->transform().SetPosition(Vec3(-40.0f, 0.0f, 30.0f));
        BoxCollider& checkpoint = *manager.GlowCheckPoint->Add<BoxCollider>();
        checkpoint.SetSize(Vec3(6.0f, 2.0f, 6.0f));
        checkpoint.SetTrigger(true);
        manager.GlowCheckPoint->SetActivated(true);
    }
    Townsperson(runtime, root, "Bystander1", Vec3(10, 0, 14), 0.0f, false,
                {Vec4(0.2f, 0.6f, 0.6f, 1), Vec4(0.25f, 0.25f, 0.3f, 1), 0.95f}, Vec3(10, 0, 22),
                Vec3(14, 0, 30));
    Townsperson(runtime, root, "Bystander2", Vec3(-10, 0, 18), 180.0f, false,
                {Vec4(0.8f, 0.7f, 0.2f, 1), Vec4(0.3f, 0.3f, 0.45f, 1), 1.0f}, Vec3(-10, 0, 10),
                Vec3(-14, 0, 4));
    SceneObject& goal = *root.FindChild("TriggerPoint");
    StepArrow(site, 1, goal.transform().localPosition(), goal);
}

} // namespace scenes::levels
