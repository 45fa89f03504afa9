#include "flow/LevelManager.h"
#include "objectives/CCTV.h"
#include "objectives/GlowPoint.h"
#include "objectives/MagicScript.h"
#include "platform/Runtime.h"
#include "platform/render/ParticleEmitter.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

// As level 3, in the village square, with a child who follows the father and the fountain's magic.
void BuildLevel9(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    site.point.L9nextPoint2 =
        &CutSceneStep(site, *manager.Level9CutScene, Vec3(-6.0f, 0.0f, 8.0f), Vec3(-2.0f, 0.0f, 2.0f));

    SceneObject& magic = Node(runtime, &root, "Magic");
    MagicScript& script = *magic.Add<MagicScript>();
    SceneObject& spark = Node(runtime, &root, "MagicSpark", false);
    spark.Add<ParticleEmitter>()->playOnEnable = true;
    script.Magic = &spark;
    script.Pivot = &Node(runtime, &root, "MagicPivot");
    script.Pivot->transform().SetLocalPosition(Vec3(-4.0f, 1.0f, 0.0f));
    Volume(runtime, root, "WatchedYard", Vec3(-20.0f, 0.0f, 20.0f), Vec3(4.0f, 2.0f, 4.0f)).Add<CCTV>();

    Townsperson(runtime, root, "Fighter1", Vec3(5, 0, 12), 200.0f, true,
                {Vec4(0.5f, 0.25f, 0.1f, 1), Vec4(0.2f, 0.2f, 0.2f, 1), 1.05f}, Vec3(4, 0, 14),
                Vec3(8, 0, 18));
    Townsperson(runtime, root, "Fighter2", Vec3(-5, 0, 14), 160.0f, true,
                {Vec4(0.25f, 0.45f, 0.2f, 1), Vec4(0.3f, 0.25f, 0.2f, 1), 1.0f}, Vec3(-4, 0, 15),
                Vec3(-8, 0, 19));
    if (manager.DadPlayer) {
        SceneObject& child = runtime.CreateObject("Follower", &root);
        child.transform().SetLocalPosition(Vec3(2, 0, 2));
        BuildPursuer(runtime, child, *manager.DadPlayer);
    }

    SceneObject& start = *root.FindChild("TriggerPoint");
    StepArrow(site, 1, start.transform().localPosition(), start);
    StepArrow(site, 2, start.transform().localPosition(), *site.point.L9nextPoint2);
}

} // namespace scenes::levels
