#include <string>

#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/TriggerObject2.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "scenes/FlowWidgets.h"
#include "scenes/art/CharacterFigures.h"
#include "scenes/gameplay/PlayerRig.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// A standing member of the family (no body: they never stand in the father's way), drawn `aside` from
// its transform: the call moves all three transforms to one spot by the car, where they then stand side by
// side instead of inside each other. `at` is where the figure itself stands until then.
SceneObject& Waiting(Runtime& runtime, SceneObject& parent, const char* name, const Vec3& at,
                     const Vec3& aside, const PersonLook& look) {
    SceneObject& person = runtime.CreateObject(name, &parent);
    person.transform().SetLocalPosition(at - aside);
    SceneObject& drawn = runtime.CreateObject(std::string(name) + "Figure", &person);
    drawn.transform().SetLocalPosition(aside);
    BuildChild(runtime, drawn, look);
    drawn.Get<Animation>()->SetDefaultClip("Idle");
    return person;
}

// A walker of the ending: the player's figure running its walk, its body moved by the cut scene.
SceneObject& Walker(Runtime& runtime, SceneObject& scene, const char* name, const PersonLook& look,
                    bool player) {
    SceneObject& person = runtime.CreateObject(name, &scene);
    BuildPlayerFigure(runtime, person, look.shirt, look.trousers, look.scale);
    person.Get<RigidBody>()->SetKinematic(true);
    person.Get<Animation>()->SetDefaultClip("Runing");
    if (!player) {
        person.SetTag("Untagged"); // only the father's body counts at the meeting point
    }
    return person;
}

// The walk from the car's stop to the meeting point, over the square's kerb, in the lane `x`, `behind`
// metres back, starting `delay` seconds after the father.
std::vector<std::pair<float, Vec3>> Walk(const LevelData& data, float x, float behind, float delay) {
    const float start = data.Place("checkpoint").z + 1.0f;
    const float kerb = data.Number("kerb_z");
    const float pavement = data.Number("pavement");
    const float end = data.Number("walk_end");
    const auto at = [&](float z, float y) { return Vec3(x, y, z + behind); };
    const float speed = (data.Place("checkpoint").z - data.Place("meeting").z) / (end - delay);
    const float toKerb = delay + (start - kerb) / speed;
    return {{0.0f, at(start, 0.0f)},
            {delay, at(start, 0.0f)},
            {toKerb - 0.1f, at(kerb + 0.3f, 0.0f)},
            {toKerb + 0.1f, at(kerb - 0.3f, pavement)},
            {end, at(data.Place("meeting").z, pavement)}};
}

// The ending: the family gets out at the checkpoint and walks into the square, the father into the task
// trigger, which completes the level, seen from a camera of the scene's own that swings round them.
void BuildEnding(Runtime& runtime, LevelManager& manager, SceneObject& scene, const LevelData& data) {
    Walker(runtime, scene, "Father", data.Look("father"), true);
    Walker(runtime, scene, "Mother", data.Look("mom"), false);
    Walker(runtime, scene, "Son", data.Look("boy"), false);
    Walker(runtime, scene, "Daughter", data.Look("girl"), false);
    TaskTrigger(runtime, manager, scene, data.Place("meeting"), true);

    SceneObject& eye = runtime.CreateObject("EndingCamera", &scene);
    eye.SetTag("MainCamera");
    eye.Add<Camera>();

    Animation& clips = *scene.Add<Animation>();
    AnimationClip clip("EndingWalk");
    const float length = data.Number("ending_length");
    clip.SetLength(length);
    const float x = data.Place("checkpoint").x;
    clip.Position("Father", Walk(data, x, 0.0f, 0.0f));
    const std::pair<const char*, std::string> lanes[] = {
        {"Mother", "mother"}, {"Son", "son"}, {"Daughter", "daughter"}};
    for (const auto& [walker, lane] : lanes) {
        clip.Position(walker, Walk(data, x + data.Number(lane + "_across"), data.Number(lane + "_behind"),
                                   data.Number(lane + "_delay")));
    }
    for (const char* walker : {"Father", "Mother", "Son", "Daughter"}) {
        clip.RotationEuler(walker, {{0.0f, Vec3(0.0f, 180.0f, 0.0f)}, {length, Vec3(0.0f, 180.0f, 0.0f)}});
    }
    clip.Position("EndingCamera", {{0.0f, data.Place("camera_from")}, {length, data.Place("camera_to")}});
    clip.RotationEuler("EndingCamera",
                       {{0.0f, data.Angles("camera_from")}, {length, data.Angles("camera_to")}});
    clips.AddClip(clip);
}

} // namespace

const LevelSchema& Level2Schema() {
    static const LevelSchema kSchema{
        .places = {"call", "mom", "boy", "girl", "mom_aside", "boy_aside", "girl_aside", "bag1", "bag2",
                   "car", "checkpoint", "meeting", "camera_from", "camera_to"},
        .sizes = {"checkpoint"},
        .angles = {"camera_from", "camera_to"},
        .numbers = {"ending_length", "walk_end", "kerb_z", "pavement", "mother_across", "mother_behind",
                    "mother_delay", "son_across", "son_behind", "son_delay", "daughter_across",
                    "daughter_behind", "daughter_delay"},
        .looks = {"father", "mom", "boy", "girl"},
        .arrowGoals = {"call", "checkpoint", "car"}};
    return kSchema;
}

// The father calls the family to the car and drives them to the destination; the ending walks them in.
void BuildLevel2(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    GlowPoint& point = site.point;
    const LevelData& data = site.data;
    PlaceSpawn(site);
    SceneObject& call = *root.FindChild("TriggerPoint");
    call.transform().SetLocalPosition(data.Place("call"));

    // The family: in the living room until called, then at the car; they get in when the drive starts.
    SceneObject& family = manager.obejctsL2 ? *manager.obejctsL2 : Node(runtime, &root, "obejctsL2");
    family.SetParent(&root, false);
    point.mom =
        &Waiting(runtime, family, "mom", data.Place("mom"), data.Place("mom_aside"), data.Look("mom"));
    point.boy =
        &Waiting(runtime, family, "boy", data.Place("boy"), data.Place("boy_aside"), data.Look("boy"));
    point.girl =
        &Waiting(runtime, family, "girl", data.Place("girl"), data.Place("girl_aside"), data.Look("girl"));
    // Their bags, put out by the car when they are called.
    SceneObject& bags = Node(runtime, &family, "FamilyBags", false);
    point.obejctsL2 = &bags;
    Prop(runtime, bags, "Bag1", data.Place("bag1"), true);
    Prop(runtime, bags, "Bag2", data.Place("bag2"), true);

    // The road checkpoint appears once the family is called; the car reaching it starts the ending.
    SceneObject& checkpoint =
        Volume(runtime, root, "RoadCheckpoint", data.Place("checkpoint"), data.Size("checkpoint"), false);
    checkpoint.SetTag("Glow Trigger");
    point.L2nextPoint2 = &checkpoint;
    point.TriggerPoint1 = &checkpoint;
    if (!manager.Checkpoints.empty() && manager.Checkpoints[0]) {
        manager.Checkpoints[0]->transform().SetPosition(data.Place("checkpoint"));
    }
    if (manager.EndingCutSceneLvl2) {
        BuildEnding(runtime, manager, *manager.EndingCutSceneLvl2, data);
    }
    StepArrows(site, {{"call", &call}, {"checkpoint", &checkpoint}, {"car", manager.mainPlayerCar.get()}});
}

} // namespace scenes::levels
