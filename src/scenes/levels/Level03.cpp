#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "platform/Runtime.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

// The father's trouble in the city: the glow point's cut scene, fighters in the square, and the
// school yard with the teacher and the thrower.
void BuildLevel3(LevelSite& site) {
    Runtime& runtime = site.runtime;
    SceneObject& root = site.root;
    site.point.L3nextPoint2 =
        &CutSceneStep(site, *site.manager.Level4CutScene, Vec3(-6.0f, 0.0f, 8.0f), Vec3(-2.0f, 0.0f, 2.0f));

    Townsperson(runtime, root, "Fighter1", Vec3(6, 0, 10), 200.0f, true,
                {Vec4(0.7f, 0.15f, 0.15f, 1), Vec4(0.15f, 0.15f, 0.2f, 1), 1.05f}, Vec3(5, 0, 12),
                Vec3(9, 0, 16));
    Townsperson(runtime, root, "Fighter2", Vec3(-6, 0, 12), 160.0f, true,
                {Vec4(0.35f, 0.35f, 0.35f, 1), Vec4(0.3f, 0.2f, 0.1f, 1), 1.0f}, Vec3(-5, 0, 13),
                Vec3(-9, 0, 17));
    // The school yard: the teacher's route across it and the thrower at its far side.
    SceneObject& point1 = runtime.CreateObject("TeacherPoint1", &root);
    point1.transform().SetLocalPosition(Vec3(-8, 0, 26));
    SceneObject& point2 = runtime.CreateObject("TeacherPoint2", &root);
    point2.transform().SetLocalPosition(Vec3(8, 0, 26));
    SceneObject& teacher = runtime.CreateObject("Teacher", &root);
    teacher.transform().SetLocalPosition(Vec3(0, 0, 26));
    BuildTeacher(runtime, teacher, point1, point2);
    // Off to the side of the route: from the level's start his line of fire does not cross her walk, so
    // his balls hit her only where the father leads her into it.
    SceneObject& thrower = runtime.CreateObject("Thrower", &root);
    thrower.transform().SetLocalPosition(Vec3(16, 0, 30));
    BuildThrower(runtime, thrower);

    SceneObject& start = *root.FindChild("TriggerPoint");
    StepArrow(site, 1, start.transform().localPosition(), start);
    StepArrow(site, 2, start.transform().localPosition(), *site.point.L3nextPoint2);
}

} // namespace scenes::levels
