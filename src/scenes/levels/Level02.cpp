#include <string>

#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/TriggerObject2.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"
#include "scenes/PlayerRig.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// In the house: the father starts in the hall, facing the front door with room for the camera behind
// him; the family waits in the living room.
const Vec3 kSpawn{0.0f, 0.0f, -2.0f};
const Vec3 kCall{0.0f, 0.0f, 4.0f}; // the hall, by the kitchen door (the way out to the car)
const Vec3 kMom{-6.0f, 0.0f, -3.0f};
const Vec3 kBoy{-8.0f, 0.0f, -5.0f};
const Vec3 kGirl{-5.0f, 0.0f, -6.0f};
// The destination: the street north of the city square, where the family gets out.
const Vec3 kCheckpoint{30.0f, 0.0f, 90.0f};
// The meeting point in the square, on the raised pavement north of the fountain.
constexpr float kPavement = 0.08f;
const Vec3 kMeeting{30.0f, kPavement, 77.0f};

constexpr float kEndingLength = 7.0f;
constexpr float kWalkEnd = 6.0f;

const PersonLook kMomLook{Vec4(0.85f, 0.25f, 0.35f, 1), Vec4(0.45f, 0.2f, 0.5f, 1), 0.95f};
const PersonLook kBoyLook{Vec4(0.3f, 0.6f, 0.95f, 1), Vec4(0.2f, 0.25f, 0.4f, 1), 0.6f};
const PersonLook kGirlLook{Vec4(0.95f, 0.5f, 0.7f, 1), Vec4(0.5f, 0.25f, 0.45f, 1), 0.55f};

// A standing member of the family (no body: they never stand in the father's way).
SceneObject& Waiting(Runtime& runtime, SceneObject& parent, const char* name, const Vec3& at,
                     const PersonLook& look) {
    SceneObject& person = runtime.CreateObject(name, &parent);
    person.transform().SetLocalPosition(at);
    BuildChild(runtime, person, look);
    person.Get<Animation>()->SetDefaultClip("Idle");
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

// The walk from the car's stop to the meeting point, over the square's kerb, `behind` metres back.
std::vector<std::pair<float, Vec3>> Walk(float x, float behind, float delay) {
    const float kerb = kCheckpoint.z - 6.0f; // the square's pavement starts 6 m south of the street's middle
    const auto at = [&](float z, float y) { return Vec3(x, y, z + behind); };
    const float speed = (kCheckpoint.z - kMeeting.z) / (kWalkEnd - delay);
    const float toKerb = delay + (kCheckpoint.z + 1.0f - kerb) / speed;
    return {{0.0f, at(kCheckpoint.z + 1.0f, 0.0f)},
            {delay, at(kCheckpoint.z + 1.0f, 0.0f)},
            {toKerb - 0.1f, at(kerb + 0.3f, 0.0f)},
            {toKerb + 0.1f, at(kerb - 0.3f, kPavement)},
            {kWalkEnd, at(kMeeting.z, kPavement)}};
}

// The ending: the family gets out at the checkpoint and walks into the square, the father into the task
// trigger, which completes the level, seen from a camera of the scene's own that swings round them.
void BuildEnding(Runtime& runtime, LevelManager& manager, SceneObject& scene) {
    Walker(runtime, scene, "Father", {Vec4(0.2f, 0.4f, 0.85f, 1), Vec4(0.25f, 0.25f, 0.3f, 1), 1.0f}, true);
    Walker(runtime, scene, "Mother", kMomLook, false);
    Walker(runtime, scene, "Son", kBoyLook, false);
    Walker(runtime, scene, "Daughter", kGirlLook, false);
    TaskTrigger(runtime, manager, scene, kMeeting, true);

    SceneObject& eye = runtime.CreateObject("EndingCamera", &scene);
    eye.SetTag("MainCamera");
    eye.Add<Camera>();

    Animation& clips = *scene.Add<Animation>();
    AnimationClip clip("EndingWalk");
    clip.SetLength(kEndingLength);
    const float x = kCheckpoint.x;
    clip.Position("Father", Walk(x, 0.0f, 0.0f));
    clip.Position("Mother", Walk(x + 1.0f, 1.5f, 0.4f));
    clip.Position("Son", Walk(x - 0.8f, 2.2f, 0.6f));
    clip.Position("Daughter", Walk(x + 0.4f, 3.0f, 0.8f));
    for (const char* walker : {"Father", "Mother", "Son", "Daughter"}) {
        clip.RotationEuler(walker,
                           {{0.0f, Vec3(0.0f, 180.0f, 0.0f)}, {kEndingLength, Vec3(0.0f, 180.0f, 0.0f)}});
    }
    // From the street's far side over the family's shoulders, round to the square looking back at them.
    clip.Position("EndingCamera",
                  {{0.0f, Vec3(40.0f, 5.0f, 96.0f)}, {kEndingLength, Vec3(40.0f, 4.0f, 68.0f)}});
    clip.RotationEuler("EndingCamera",
                       {{0.0f, Vec3(16.0f, -135.0f, 0.0f)}, {kEndingLength, Vec3(13.0f, -51.0f, 0.0f)}});
    clips.AddClip(clip);
}

} // namespace

// The father calls the family to the car and drives them to the destination; the ending walks them in.
void BuildLevel2(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    GlowPoint& point = site.point;
    root.FindChild("SpawnPoint")->transform().SetLocalPosition(kSpawn);
    SceneObject& call = *root.FindChild("TriggerPoint");
    call.transform().SetLocalPosition(kCall);

    // The family: in the living room until called, then at the car; they get in when the drive starts.
    SceneObject& family = manager.obejctsL2 ? *manager.obejctsL2 : Node(runtime, &root, "obejctsL2");
    family.SetParent(&root, false);
    point.mom = &Waiting(runtime, family, "mom", kMom, kMomLook);
    point.boy = &Waiting(runtime, family, "boy", kBoy, kBoyLook);
    point.girl = &Waiting(runtime, family, "girl", kGirl, kGirlLook);
    // Their bags, put out by the car when they are called.
    SceneObject& bags = Node(runtime, &family, "FamilyBags", false);
    point.obejctsL2 = &bags;
    Prop(runtime, bags, "Bag1", Vec3(13.0f, 0.2f, -1.5f), true);
    Prop(runtime, bags, "Bag2", Vec3(13.4f, 0.2f, -2.0f), true);

    // The road checkpoint appears once the family is called; the car reaching it starts the ending.
    SceneObject& checkpoint =
        Volume(runtime, root, "RoadCheckpoint", kCheckpoint, Vec3(4.0f, 3.0f, 12.0f), false);
    checkpoint.SetTag("Glow Trigger");
    point.L2nextPoint2 = &checkpoint;
    point.TriggerPoint1 = &checkpoint;
    if (!manager.Checkpoints.empty() && manager.Checkpoints[0]) {
        manager.Checkpoints[0]->transform().SetPosition(kCheckpoint);
    }
    if (manager.EndingCutSceneLvl2) {
        BuildEnding(runtime, manager, *manager.EndingCutSceneLvl2);
    }

    // Arrow 1 to the call; arrow 3, which the call shows, to the car. Arrow 2 is the drive's, whose way
    // the route line shows, so no step of the level shows it.
    StepArrow(site, 1, kSpawn, call);
    StepArrow(site, 2, manager.mainPlayerCar->transform().position(), checkpoint);
    StepArrow(site, 3, kCall, *manager.mainPlayerCar);
}

} // namespace scenes::levels
