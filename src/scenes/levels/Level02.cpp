#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/TriggerObject2.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

constexpr float kEndingLength = 4.0f;

// The ending: the family gets out at the checkpoint and walks into the house's task trigger, which
// completes the level.
void EndingWalk(Runtime& runtime, SceneObject& scene) {
    SceneObject& family = Prop(runtime, scene, "WalkingFamily", Vec3(0.0f, 0.0f, 30.0f), true);
    family.SetTag("Player");
    family.Add<RigidBody>()->SetUsesGravity(false);
    BoxCollider& feet = *family.Add<BoxCollider>();
    feet.SetSize(Vec3(1.0f, 1.8f, 1.0f));
    feet.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
    Animation& walk = *scene.Add<Animation>();
    walk.AddClip(AnimationClip("EndingWalk")
                     .Position("WalkingFamily",
                               {{0.0f, Vec3(0.0f, 0.0f, 30.0f)}, {kEndingLength, Vec3(4.0f, 0.0f, 34.0f)}}));
}

} // namespace

// The father calls the family to the car and drives them to the destination; the ending walks them in.
void BuildLevel2(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    GlowPoint& point = site.point;
    point.mom = &Prop(runtime, root, "mom", Vec3(4.0f, 0.0f, 6.0f), true);
    point.boy = &Prop(runtime, root, "boy", Vec3(5.0f, 0.0f, 6.0f), true);
    point.girl = &Prop(runtime, root, "girl", Vec3(6.0f, 0.0f, 6.0f), true);
    point.obejctsL2 = &Node(runtime, &root, "FamilyAtCar", false);
    point.L2nextPoint2 = &Node(runtime, &root, "CarStep", false);
    point.TriggerPoint1 = &Prop(runtime, root, "TriggerPoint1", Vec3(0.0f, 0.0f, 30.0f), true);
    if (!manager.Checkpoints.empty() && manager.Checkpoints[0]) {
        manager.Checkpoints[0]->transform().SetPosition(Vec3(0.0f, 0.0f, 30.0f));
        Volume(runtime, root, "RoadCheckpoint", Vec3(0.0f, 0.0f, 30.0f), Vec3(6.0f, 2.0f, 6.0f))
            .SetTag("Glow Trigger");
    }
    TaskTrigger(runtime, manager, root, Vec3(4.0f, 0.0f, 34.0f), true);
    if (manager.EndingCutSceneLvl2) {
        EndingWalk(runtime, *manager.EndingCutSceneLvl2);
    }
    SceneObject& call = *root.FindChild("TriggerPoint");
    StepArrow(site, 1, call.transform().localPosition(), call);
    StepArrow(site, 2, call.transform().localPosition(), *manager.mainPlayerCar);
    if (!manager.Checkpoints.empty() && manager.Checkpoints[0]) {
        StepArrow(site, 3, manager.mainPlayerCar->transform().position(), *manager.Checkpoints[0]);
    }
}

} // namespace scenes::levels
