#include "scenes/levels/LevelPieces.h"

#include <string>

#include "characters/NormalPeople.h"
#include "flow/LevelManager.h"
#include "objectives/ArrowScript.h"
#include "objectives/CoinsDetect.h"
#include "objectives/GlowPoint.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEmitter.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"

namespace scenes::levels {

namespace {

constexpr float kCutSceneLength = 4.0f;
const Vec4 kGlowColour{1.0f, 0.85f, 0.2f, 0.6f};
const Vec4 kArrowColour{1.0f, 0.55f, 0.1f, 1.0f};
// High enough to be seen over parked cars and hedges, low enough to stay in the follow camera's view.
constexpr float kArrowHeight = 2.6f;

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
    box.SetTrigger(true);
    Marker(runtime, volume, size);
    return volume;
}

Button& HandButton(Runtime& runtime, LevelManager& manager) {
    Button& hand = PushButton(runtime, manager.AllButtons.get(), "HandBtn", "Hand");
    LayButton(hand, {1.0f, 0.0f}, {-kMargin, 200.0f}, {160.0f, 120.0f}, kGoColour);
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

void CutScene(Runtime& runtime, LevelManager& manager, SceneObject& scene) {
    Animation& clips = *scene.Add<Animation>();
    AnimationClip clip("CutScene");
    clip.SetLength(kCutSceneLength);
    clip.AddEvent(kCutSceneLength, [target = Ref<LevelManager>(manager)] {
        if (LevelManager* live = target.get()) {
            live->Lvl4CutSceneEnded();
        }
    });
    clips.AddClip(clip);
    Prop(runtime, scene, "Actors", Vec3(0.0f), true);
}

SceneObject& CutSceneStep(LevelSite& site, SceneObject& cutScene, const Vec3& taskAt, const Vec3& coinAt) {
    Runtime& runtime = site.runtime;
    CutScene(runtime, site.manager, cutScene);
    site.point.Food = &Prop(runtime, *site.manager.DadPlayer, "Food", Vec3(0.0f, 1.1f, 0.4f), false);
    SceneObject& next = TaskTrigger(runtime, site.manager, site.root, taskAt, false).object();
    SceneObject& coinHolder = Node(runtime, &site.root, "Coins");
    SceneObject& ring = Node(runtime, &coinHolder, "Coin1");
    SceneObject& coin = Volume(runtime, ring, "CoinTrigger", coinAt, Vec3(1.0f));
    coin.Add<ParticleEmitter>();
    CoinsDetect& detect = *coin.Add<CoinsDetect>();
    detect.Coins = coin.child(0);
    detect.GlowPoint = &Prop(runtime, ring, "CoinGlow", coinAt + Vec3(0.0f, 0.1f, 0.0f), true);
    return next;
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

} // namespace scenes::levels
