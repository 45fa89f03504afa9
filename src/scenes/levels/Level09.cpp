#include <cmath>

#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/MagicScript.h"
#include "platform/Runtime.h"
#include "platform/render/ParticleEmitter.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// On the village street east of the square, where the road comes in from the country.
const Vec3 kSpawn{-526.0f, 0.0f, 2.0f};
// The village square (paved x -590..-550, z 8..48, its fountain at (-570, 30)): the glow point at its
// south-east corner by the street, the marked spot at its north-west corner.
const Vec3 kMeeting{-561.0f, 0.03f, 15.0f};
const Vec3 kMarkedSpot{-586.0f, 0.03f, 44.0f};
// The neighbour comes from the fountain and hurries off towards the shop.
const Vec3 kNeighbourFrom{-566.0f, 0.03f, 24.0f};
const Vec3 kNeighbourTo{-547.0f, 0.03f, 28.0f};
// The troublemakers come across the square's south side from its west end.
const Vec3 kTroubleFrom{-574.0f, 0.03f, 14.0f};
// The fountain's magic rises from its middle.
const Vec3 kFountain{-570.0f, 1.2f, 30.0f};
// The child starts beside the father and follows him about.
const Vec3 kChild{-524.0f, 0.0f, 0.5f};

void FountainMagic(Runtime& runtime, SceneObject& root) {
    SceneObject& magic = Node(runtime, &root, "FountainMagic");
    MagicScript& script = *magic.Add<MagicScript>();
    SceneObject& spark = Node(runtime, &root, "MagicSpark", false);
    ParticleEmitter& sparkle = *spark.Add<ParticleEmitter>();
    sparkle.playOnEnable = true;
    sparkle.duration = MagicScript::kLifetime;
    sparkle.radius = 1.4f;
    sparkle.count = 40;
    sparkle.size = 0.12f;
    sparkle.lifetime = 0.9f;
    sparkle.color = Vec4(0.55f, 0.8f, 1.0f, 1.0f);
    script.Magic = &spark;
    script.Pivot = &Node(runtime, &root, "MagicPivot");
    script.Pivot->transform().SetLocalPosition(kFountain);
}

} // namespace

// As level 3, in the village square: the glow point's cut scene, the troublemakers who arrive in it, a
// child who follows the father and the fountain's magic.
void BuildLevel9(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    SceneObject& spawn = *root.FindChild("SpawnPoint");
    spawn.transform().SetLocalPosition(kSpawn);
    const float toMeeting = glm::degrees(std::atan2(kMeeting.x - kSpawn.x, kMeeting.z - kSpawn.z));
    spawn.transform().SetLocalEuler(Vec3(0.0f, toMeeting, 0.0f));
    SceneObject& start = *root.FindChild("TriggerPoint");
    start.transform().SetLocalPosition(kMeeting);

    SceneObject& trouble = Node(runtime, &root, "Troublemakers");
    Townsperson(runtime, trouble, "Fighter1", kTroubleFrom, 90.0f, true,
                {Vec4(0.5f, 0.25f, 0.1f, 1), Vec4(0.2f, 0.2f, 0.2f, 1), 1.05f}, Vec3(-563.6f, 0.03f, 16.4f),
                Vec3(-568.0f, 0.03f, 12.0f));
    Townsperson(runtime, trouble, "Fighter2", kTroubleFrom + Vec3(-1.5f, 0.0f, -2.5f), 80.0f, true,
                {Vec4(0.25f, 0.45f, 0.2f, 1), Vec4(0.3f, 0.25f, 0.2f, 1), 1.0f}, Vec3(-563.5f, 0.03f, 12.6f),
                Vec3(-566.0f, 0.03f, 9.5f));

    CutSceneCast cast;
    cast.father = kMeeting;
    cast.heading = toMeeting;
    cast.neighbourFrom = kNeighbourFrom;
    cast.neighbourTo = kNeighbourTo;
    cast.neighbour = {Vec4(0.85f, 0.7f, 0.3f, 1), Vec4(0.35f, 0.25f, 0.2f, 1), 0.9f};
    cast.trouble = kTroubleFrom;
    site.point.L9nextPoint2 = &CutSceneStep(site, *manager.Level9CutScene, cast, kMarkedSpot, trouble);

    FountainMagic(runtime, root);
    if (manager.DadPlayer) {
        SceneObject& child = runtime.CreateObject("Follower", &root);
        child.transform().SetLocalPosition(kChild);
        BuildPursuer(runtime, child, *manager.DadPlayer);
    }

    // Each arrow a few steps along its way, ahead of the father rather than over his head.
    StepArrow(site, 1, Along(kSpawn, kMeeting), start);
    StepArrow(site, 2, Along(kMeeting, kMarkedSpot), *site.point.L9nextPoint2);
}

} // namespace scenes::levels
