/*
 * Sets up a village scene in which a cut scene brings a group of people to the father. The builder
 * fills that group first, hands it with the cast to CutSceneStep, and keeps the returned object as
 * the point's next target, which the arrows then use. The fountain effect and the following child
 * are added beside this.
 */
#include <cmath>

#include "characters/FollowPlayer.h"
#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/MagicScript.h"
#include "platform/Runtime.h"
#include "platform/render/ParticleEmitter.h"
#include "scenes/FlowWidgets.h"
#include "scenes/art/CharacterFigures.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// The sparkle starts when its object is enabled and runs for MagicScript::kLifetime, so changing
// that constant changes the effect's length too. The pivot is a separate node at the fountain.
void FountainMagic(Runtime& runtime, SceneObject& root, const Vec3& fountain) {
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
    script.Pivot->transform().SetLocalPosition(fountain);
}

} // namespace

// BuildLevel9 asks only for the look "neighbour"; the two fighter looks are listed because a row
// of "troublemakers" can name no look that is missing here.
const LevelSchema& Level9Schema() {
    static const LevelSchema kSchema{.places = {"meeting", "marked_spot", "neighbour_from", "neighbour_to",
                                                "trouble_from", "fountain", "child"},
                                     .looks = {"neighbour", "fighter1", "fighter2"},
                                     .arrowGoals = {"meeting", "marked_spot"},
                                     .people = {"troublemakers"}};
    return kSchema;
}

// As level 3, in the village square: the glow point's cut scene, the troublemakers who arrive in it, a
// child who follows the father and the fountain's magic.
void BuildLevel9(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    const LevelData& data = site.data;
    PlaceSpawn(site);
    SceneObject& start = *root.FindChild("TriggerPoint");
    start.transform().SetLocalPosition(data.Place("meeting"));

    SceneObject& trouble = Node(runtime, &root, "Troublemakers");
    for (const PersonPlacement& person : data.People("troublemakers")) {
        Townsperson(runtime, trouble, person.name, person.at, person.heading, true, person.look, person.spot,
                    person.away);
    }

    CutSceneCast cast;
    cast.father = data.Place("meeting");
    cast.heading = data.spawnHeading;
    cast.neighbourFrom = data.Place("neighbour_from");
    cast.neighbourTo = data.Place("neighbour_to");
    cast.neighbour = data.Look("neighbour");
    cast.trouble = data.Place("trouble_from");
    site.point.L9nextPoint2 =
        &CutSceneStep(site, *manager.Level9CutScene, cast, data.Place("marked_spot"), trouble);

    FountainMagic(runtime, root, data.Place("fountain"));
    // Without a father there is nobody to follow, so the child is left out. StandIn stays null
    // when there is no cut scene to search for its "Father".
    if (manager.DadPlayer) {
        SceneObject& child = runtime.CreateObject("Follower", &root);
        child.transform().SetLocalPosition(data.Place("child"));
        FollowPlayer& follow = BuildPursuer(runtime, child, *manager.DadPlayer);
        // Through the cut scene the child keeps by the father it shows.
        follow.StandIn = manager.Level9CutScene ? manager.Level9CutScene->FindChild("Father") : nullptr;
    }

    StepArrows(site, {{"meeting", &start}, {"marked_spot", site.point.L9nextPoint2.get()}});
}

} // namespace scenes::levels
