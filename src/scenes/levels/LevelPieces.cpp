#include "scenes/levels/LevelPieces.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "characters/NormalPeople.h"
#include "flow/LevelManager.h"
#include "objectives/ArrowScript.h"
#include "objectives/GlowPoint.h"
#include "objectives/Level3ObjOff.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Check.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "scenes/FlowWidgets.h"
#include "scenes/art/CharacterFigures.h"
#include "scenes/art/FigureParts.h"
#include "scenes/gameplay/HudLayout.h"
#include "scenes/levels/CutSceneActor.h"

namespace scenes::levels {

namespace {

const Vec4 kGlowColour{1.0f, 0.85f, 0.2f, 0.6f};
const Vec4 kArrowColour{1.0f, 0.55f, 0.1f, 1.0f};
// Over the figure's head and under the doors' lintels (2.3 m): seen from the follow camera, whose look
// rises to just under the figure's chest, the arrow stays under the banner and the objective line from
// 3 to 10 m away (the layout test holds it).
constexpr float kArrowHeight = 2.0f;

} // namespace

void Marker(Runtime& runtime, SceneObject& parent, const Vec3& size) {
    MeshDrawer& glow = *Node(runtime, &parent, "Glow").Add<MeshDrawer>();
    glow.shape = MeshDrawer::Shape::Plane;
    glow.size = Vec3(size.x, 0.0f, size.z);
    glow.center = Vec3(0.0f, 0.03f, 0.0f); // just above the ground it lies on
    glow.SetMaterial(Material::Make("Glow", kGlowColour));
}

SceneObject& Volume(Runtime& runtime, SceneObject& parent, const std::string& name, const Vec3& local,
                    const Vec3& size, bool active) {
    SceneObject& volume = Node(runtime, &parent, name, active);
    volume.transform().SetLocalPosition(local);
    BoxCollider& box = *volume.Add<BoxCollider>();
    box.SetSize(size);
    box.SetCenter(Vec3(0.0f, size.y * 0.5f, 0.0f));
    box.SetSensor(true);
    Marker(runtime, volume, size);
    return volume;
}

Button& HandButton(Runtime& runtime, LevelManager& manager) {
    Button& hand = PushButton(runtime, manager.AllButtons.get(), "HandBtn", "Hand");
    hud::Lay(hand, hud::kHand, kGoColour);
    hand.object().SetActivated(false);
    return hand;
}

SceneObject& Prop(Runtime& runtime, SceneObject& parent, const std::string& name, const Vec3& local,
                  bool active) {
    SceneObject& prop = Node(runtime, &parent, name, active);
    prop.transform().SetLocalPosition(local);
    prop.Add<MeshDrawer>()->size = Vec3(0.4f);
    return prop;
}

SceneObject& Hands(SceneObject& body) {
    SceneObject* figure = body.FindChild("Figure");
    return figure != nullptr ? *figure : body;
}

void Carry(SceneObject& body, SceneObject& item, CarryPose::Grip grip) {
    if (CarryPose* pose = body.Get<CarryPose>()) {
        pose->loads.push_back({&item, grip, false, 0});
    }
}

void CarryWhileCarrying(const LevelSite& site, SceneObject& body, SceneObject& item, CarryPose::Grip grip) {
    if (CarryPose* pose = body.Get<CarryPose>()) {
        pose->loads.push_back({&item, grip, true, site.level});
    }
}

TriggerObject2& TaskTrigger(Runtime& runtime, LevelManager& manager, SceneObject& root, const Vec3& local,
                            bool active) {
    TriggerObject2& task =
        *Volume(runtime, root, "TaskTrigger", local, Vec3(2.5f), active).Add<TriggerObject2>();
    Button& hand = HandButton(runtime, manager);
    BindPress<TriggerObject2>(hand, task, [](TriggerObject2& t) { t.Task2(); });
    task.HandBtn = &hand.object();
    return task;
}

TriggerObject3& TaskPoint(Runtime& runtime, LevelManager& manager, SceneObject& root, const Vec3& local) {
    TriggerObject3& point =
        *Volume(runtime, root, "TaskPoint", local, Vec3(2.5f), false).Add<TriggerObject3>();
    Button& hand = HandButton(runtime, manager);
    BindPress<TriggerObject3>(hand, point, [](TriggerObject3& p) { p.Task3(); });
    point.HandBtn = &hand.object();
    return point;
}

SceneObject& StepArrow(LevelSite& site, int index, const Vec3& at, SceneObject& goal) {
    SceneObject& arrows = *site.root.FindChild("Arrows");
    SceneObject& arrow = Node(site.runtime, &arrows, "Arrow" + std::to_string(index), index == 1);
    arrow.transform().SetLocalPosition(Vec3(at.x, at.y + kArrowHeight, at.z));
    ArrowScript& turn = *arrow.Add<ArrowScript>();
    turn.Target = &goal;
    turn.smooth = false;
    // A chevron on a shaft, pointing along the arrow's forward axis.
    const auto look = Material::Make("StepArrow", kArrowColour);
    const auto part = [&](const char* name, const Vec3& local, const Vec3& size, float yaw) {
        SceneObject& piece = Node(site.runtime, &arrow, name);
        piece.transform().SetLocalPosition(local);
        piece.transform().SetLocalEuler(Vec3(0.0f, yaw, 0.0f));
        MeshDrawer& drawer = *piece.Add<MeshDrawer>();
        drawer.size = size;
        drawer.SetMaterial(look);
    };
    part("Shaft", Vec3(0.0f, 0.0f, -0.3f), Vec3(0.25f, 0.25f, 1.2f), 0.0f);
    part("HeadLeft", Vec3(-0.22f, 0.0f, 0.35f), Vec3(0.25f, 0.25f, 0.8f), 40.0f);
    part("HeadRight", Vec3(0.22f, 0.0f, 0.35f), Vec3(0.25f, 0.25f, 0.8f), -40.0f);
    return arrow;
}

void PlaceSpawn(LevelSite& site) {
    Transform& spawn = site.root.FindChild("SpawnPoint")->transform();
    spawn.SetLocalPosition(site.data.spawn);
    spawn.SetLocalEuler(Vec3(0.0f, site.data.spawnHeading, 0.0f));
}

void StepArrows(LevelSite& site, const std::vector<std::pair<std::string_view, SceneObject*>>& goals) {
    int index = 0;
    for (const ArrowPlacement& arrow : site.data.arrows) {
        ++index;
        const auto goal = std::find_if(goals.begin(), goals.end(),
                                       [&arrow](const auto& named) { return named.first == arrow.goal; });
        // The schema lists the goals the builder gives, so an unknown one is the builder's fault. A goal
        // the scene lacks (a fixture without the car, say) leaves its arrow out rather than pointing
        // nowhere.
        FE_ASSERT(goal != goals.end());
        if (goal != goals.end() && goal->second != nullptr) {
            StepArrow(site, index, arrow.at, *goal->second);
        }
    }
}

namespace {

// The time of one step of a walk and of a run in the cut scenes.
constexpr float kWalkStep = 0.5f;
constexpr float kRunStep = 0.3f;
// Where a figure holds something in both hands, from its feet: out in front, its top above the
// shoulders, so that a camera behind the figure sees it.
constexpr float kHoldAhead = 0.52f;
constexpr float kHoldHeight = 1.22f;
// The food parcel of levels 3 and 9: wider than the shoulders, so that it shows on both sides.
const Vec3 kParcelSize{0.8f, 0.45f, 0.45f};
const Vec4 kParcelColour{0.85f, 0.55f, 0.25f, 1.0f};
// The father's look: the player's own figure.
const Vec4 kFatherSkin{0.93f, 0.76f, 0.62f, 1.0f};
const Vec4 kFatherShirt{0.2f, 0.4f, 0.85f, 1.0f};
const Vec4 kFatherTrousers{0.25f, 0.25f, 0.3f, 1.0f};

Vec3 Ahead(float heading) {
    const float a = glm::radians(heading);
    return {std::sin(a), 0.0f, std::cos(a)};
}

float HeadingTo(const Vec3& from, const Vec3& to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

// Where something held in both hands is, for a figure at `at` facing `heading`.
Vec3 Held(const Vec3& at, float heading) {
    return at + Ahead(heading) * kHoldAhead + Vec3(0.0f, kHoldHeight, 0.0f);
}

const Limbs kRest{};
// Both hands out in front, to give or take.
const Limbs kReach{Vec3(-70, 0, 0), Vec3(-70, 0, 0), {}, {}, {}};
const Limbs kHolding{Vec3(-50, 0, 5), Vec3(-50, 0, -5), {}, {}, {}};
// The right arm up, swinging over the head.
const Limbs kWaveOut{{}, Vec3(0, 0, 140), {}, {}, {}};
const Limbs kWaveIn{{}, Vec3(0, 0, 170), {}, {}, {}};
// Taken aback: leaning away, the parcel held close.
const Limbs kStartled{Vec3(-65, 0, 10), Vec3(-65, 0, -10), {}, {}, Vec3(-10, 0, 0)};

// A shot of the cut-scene camera: at `time` it stands at `eye` looking at `at`.
struct Shot {
    float time;
    Vec3 eye;
    Vec3 at;
};

AnimationClip CameraWork(const std::string& name, const std::vector<Shot>& shots) {
    std::vector<std::pair<float, Vec3>> eyes;
    std::vector<std::pair<float, Quat>> looks;
    for (const Shot& shot : shots) {
        eyes.push_back({shot.time, shot.eye});
        looks.push_back({shot.time, math::FacingRotation(shot.at - shot.eye)});
    }
    AnimationClip clip(name);
    clip.Position("", eyes).Rotation("", looks);
    clip.SetLength(kCutSceneLength);
    return clip;
}

SceneObject& Figure(Runtime& runtime, SceneObject& scene, const char* name, const Vec4& skin,
                    const PersonLook& look) {
    SceneObject& actor = Node(runtime, &scene, name);
    actor.transform().SetLocalScale(Vec3(look.scale));
    figure::Build(runtime, actor, skin, look.shirt, look.trousers);
    return actor;
}

} // namespace

Vec3 Along(const Vec3& from, const Vec3& to, float metres) {
    const Vec3 way = to - from;
    const float length = glm::length(way);
    return length > metres ? from + way * (metres / length) : to;
}

void CutScene(LevelSite& site, SceneObject& scene, const CutSceneCast& cast) {
    Runtime& runtime = site.runtime;
    const Vec3 right = Ahead(cast.heading + 90.0f);
    const Vec3 forward = Ahead(cast.heading);
    const Vec3 meet = cast.father + forward * 1.3f;
    const Vec3 lift(0.0f, 1.3f, 0.0f);
    const Vec3 middle = (cast.father + meet) * 0.5f + lift;
    const float toTrouble = HeadingTo(cast.father, cast.trouble);
    const Vec3 trouble = Ahead(toTrouble);

    // The father waits, waves the neighbour over, takes the parcel and turns to the trouble coming.
    Figure(runtime, scene, "Father", kFatherSkin, {kFatherShirt, kFatherTrousers, 1.0f});
    CutSceneActor father("Father", cast.father, cast.heading);
    father.Pose(0.0f, 1.2f, kRest);
    father.Sway(1.2f, 2.6f, 0.6f, kWaveOut, kWaveIn);
    father.Pose(2.6f, 3.4f, kRest);
    father.Pose(3.4f, 4.6f, kReach);
    father.Pose(4.6f, 7.0f, kHolding);
    father.Turn(6.0f, toTrouble);
    father.Pose(7.0f, kCutSceneLength, kStartled);

    // The neighbour comes with the food, greets him, hands it over and is off when the trouble starts.
    Figure(runtime, scene, "Neighbour", Vec4(0.9f, 0.72f, 0.58f, 1.0f), cast.neighbour);
    CutSceneActor neighbour("Neighbour", cast.neighbourFrom, HeadingTo(cast.neighbourFrom, meet));
    neighbour.Walk(0.0f, 2.4f, meet, kWalkStep);
    neighbour.Turn(2.4f, cast.heading + 180.0f);
    neighbour.Sway(2.4f, 3.4f, 0.5f, kWaveIn, kWaveOut);
    neighbour.Pose(3.4f, 4.6f, kReach);
    neighbour.Pose(4.6f, 6.2f, kRest);
    neighbour.Turn(6.2f, HeadingTo(meet, cast.trouble));
    neighbour.Walk(6.8f, 9.4f, cast.neighbourTo, kRunStep);

    // The food parcel, carried in, handed over, and held where the father's hands will hold it in play.
    SceneObject& parcel = Node(runtime, &scene, "Parcel");
    MeshDrawer& box = *parcel.Add<MeshDrawer>();
    box.size = kParcelSize;
    box.SetMaterial(Material::Make("Parcel", kParcelColour));
    const float walkIn = HeadingTo(cast.neighbourFrom, meet);
    const Vec3 taken = Held(cast.father, cast.heading);

    AnimationClip clip("CutScene");
    father.AddTo(clip);
    neighbour.AddTo(clip);
    clip.Position("Parcel", {{0.0f, Held(cast.neighbourFrom, walkIn)},
                             {2.4f, Held(meet, walkIn)},
                             {2.65f, Held(meet, cast.heading + 180.0f)},
                             {3.6f, Held(meet, cast.heading + 180.0f)},
                             {4.6f, taken},
                             {6.0f, taken},
                             {6.0f + CutSceneActor::kBlend, Held(cast.father, toTrouble)}});
    clip.RotationEuler("Parcel", {{0.0f, Vec3(0, walkIn, 0)},
                                  {2.65f, Vec3(0, cast.heading, 0)},
                                  {6.0f, Vec3(0, cast.heading, 0)},
                                  {6.0f + CutSceneActor::kBlend, Vec3(0, toTrouble, 0)}});
    clip.SetLength(kCutSceneLength);
    clip.AddEvent(kCutSceneLength, [target = Ref<LevelManager>(site.manager)] {
        if (LevelManager* live = target.get()) {
            live->Lvl4CutSceneEnded();
        }
    });
    scene.Add<Animation>()->AddClip(std::move(clip));

    // The camera: a wide view that closes in on the greeting, a side view of the parcel changing hands,
    // then over the father's shoulder at the troublemakers, and back behind him where the walking
    // camera takes over.
    SceneObject* cameraObject = site.manager.CutSceneCamera.get();
    if (!cameraObject || site.level != Settings::ReadInt("CurrentLevel")) {
        return;
    }
    cameraObject->SetTag("MainCamera");
    if (!cameraObject->Get<Camera>()) {
        cameraObject->Add<Camera>();
    }
    const Vec3 crowd = (cast.father + cast.trouble) * 0.5f + Vec3(0.0f, 1.0f, 0.0f);
    const std::vector<Shot> shots = {
        {0.0f, cast.father - forward * 8.0f + right * 5.0f + Vec3(0, 4.5f, 0), middle},
        {2.4f, cast.father - forward * 4.0f + right * 3.5f + Vec3(0, 2.6f, 0), middle},
        {4.0f, middle + right * 3.2f + Vec3(0, 0.4f, 0), middle},
        {5.6f, middle + right * 3.0f - forward * 0.8f + Vec3(0, 0.6f, 0), middle},
        {6.8f, cast.father - trouble * 3.0f + Ahead(toTrouble + 90.0f) * 0.9f + Vec3(0, 2.2f, 0), crowd},
        {8.8f, cast.father - trouble * 3.6f + Vec3(0, 3.2f, 0), crowd},
        {kCutSceneLength, cast.father - forward * 4.5f + Vec3(0, 2.4f, 0), cast.father + lift}};
    Animation& moves =
        cameraObject->Get<Animation>() ? *cameraObject->Get<Animation>() : *cameraObject->Add<Animation>();
    moves.AddClip(CameraWork(scene.name(), shots));
    moves.SetDefaultClip(scene.name());
    moves.playOnStart = true;
}

SceneObject& CutSceneStep(LevelSite& site, SceneObject& cutScene, const CutSceneCast& cast,
                          const Vec3& taskAt, SceneObject& troublemakers) {
    Runtime& runtime = site.runtime;
    CutScene(site, cutScene, cast);
    SceneObject& food =
        Prop(runtime, Hands(*site.manager.DadPlayer), "Food", Vec3(0.0f, kHoldHeight, kHoldAhead), false);
    food.Get<MeshDrawer>()->size = kParcelSize;
    food.Get<MeshDrawer>()->SetMaterial(Material::Make("Parcel", kParcelColour));
    site.point.Food = &food;
    Carry(*site.manager.DadPlayer, food, CarryPose::Grip::BothHands);
    Level3ObjOff& arrival = *Node(runtime, &site.root, "TroubleArrives").Add<Level3ObjOff>();
    arrival.LevelObjects = &troublemakers;
    arrival.Player = site.manager.DadPlayer;
    return TaskTrigger(runtime, site.manager, site.root, taskAt, false).object();
}

void Townsperson(Runtime& runtime, SceneObject& root, const std::string& name, const Vec3& at, float heading,
                 bool fighter, const PersonLook& look, const Vec3& spot, const Vec3& away) {
    SceneObject& person = runtime.CreateObject(name, &root);
    person.transform().SetLocalPosition(at);
    person.transform().SetLocalEuler(Vec3(0, heading, 0));
    NormalPeople& people = BuildTownsperson(runtime, person, look, fighter);
    SceneObject& goal = BuildPatrolPoint(runtime, &root, (name + "Spot").c_str(), spot);
    people.goal = &goal;
    people.PatrolingPoints = {
        &BuildPatrolPoint(runtime, &root, (name + "PointA").c_str(), away),
        &BuildPatrolPoint(runtime, &root, (name + "PointB").c_str(), spot + Vec3(0, 0, 4))};
    people.Health = fighter ? 1.5f : 1.0f;
}

void Bystander(Runtime& runtime, SceneObject& root, const std::string& name, const Vec3& at, float heading,
               const PersonLook& look, const Vec3& spot, const Vec3& away, const std::vector<Vec3>& refuges) {
    if (refuges.empty()) {
        Townsperson(runtime, root, name, at, heading, false, look, spot, away);
        return;
    }
    SceneObject& person = runtime.CreateObject(name, &root);
    person.transform().SetLocalPosition(at);
    person.transform().SetLocalEuler(Vec3(0, heading, 0));
    NormalPeople& people = BuildTownsperson(runtime, person, look, false);
    people.goal = &BuildPatrolPoint(runtime, &root, (name + "Spot").c_str(), spot);
    people.PatrolingPoints.clear();
    const auto point = [&](const Vec3& at) {
        const std::string pointName = name + "Point" + std::to_string(people.PatrolingPoints.size() + 1);
        people.PatrolingPoints.emplace_back(&BuildPatrolPoint(runtime, &root, pointName.c_str(), at));
    };
    point(away);
    for (const Vec3& refuge : refuges) {
        point(refuge);
    }
    people.Health = 1.0f;
}

} // namespace scenes::levels
