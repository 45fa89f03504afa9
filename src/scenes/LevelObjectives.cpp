#include <string>

#include "flow/LevelManager.h"
#include "objectives/CCTV.h"
#include "objectives/CarTrigger.h"
#include "objectives/CoinsDetect.h"
#include "objectives/DoorOpen.h"
#include "objectives/GlowPoint.h"
#include "objectives/GlowPoint1.h"
#include "objectives/MagicScript.h"
#include "objectives/NavmeshPathDraw.h"
#include "objectives/Parking.h"
#include "objectives/Rotater.h"
#include "objectives/ScrollTexture.h"
#include "objectives/StopController.h"
#include "objectives/TransWall.h"
#include "objectives/TransparentOn.h"
#include "objectives/TransparentWall2.h"
#include "objectives/TransparentWall3.h"
#include "objectives/TransparentWall4.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEmitter.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameplayParts.h"

namespace scenes {

namespace {

constexpr float kCutSceneLength = 4.0f;
const Vec4 kGlowColour{1.0f, 0.85f, 0.2f, 0.6f};

// A glowing disc under `parent`: the marker that shows where to go.
void Marker(Runtime& runtime, SceneObject& parent, const Vec3& size) {
    MeshDrawer& glow = *Node(runtime, &parent, "Glow").Add<MeshDrawer>();
    glow.shape = MeshDrawer::Shape::Plane;
    glow.size = Vec3(size.x, 0.0f, size.z);
    glow.SetMaterial(Material::Make("Glow", kGlowColour));
}

// A trigger volume of `size` at `local` under `parent`, with its marker (the first child).
SceneObject& Volume(Runtime& runtime, SceneObject& parent, const std::string& name, const Vec3& local,
                    const Vec3& size, bool active = true) {
    SceneObject& volume = Node(runtime, &parent, name, active);
    volume.transform().SetLocalPosition(local);
    BoxCollider& box = *volume.Add<BoxCollider>();
    box.SetSize(size);
    box.SetCenter(Vec3(0.0f, size.y * 0.5f, 0.0f));
    box.SetTrigger(true);
    Marker(runtime, volume, size);
    return volume;
}

// The point's hand button: bottom right, hidden until the player stands in the point.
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

// A cut scene that hands back to play when its clip ends.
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

// Level 2's ending: the family gets out at the checkpoint and walks into the house's task trigger, which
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
                     .Position("WalkingFamily", {{0.0f, Vec3(0.0f, 0.0f, 30.0f)},
                                                 {kCutSceneLength, Vec3(4.0f, 0.0f, 34.0f)}}));
}

// A house wall with its look (already given) and a solid mesh the size of its box, stood in a row in
// the back of the house, clear of the level starts.
void SolidWall(SceneObject& wall, int index) {
    wall.transform().SetLocalPosition(Vec3(-24.0f + 7.0f * static_cast<float>(index), 1.5f, 24.0f));
    const Vec3 h = Vec3(3.0f, 1.5f, 0.1f);
    wall.Add<MeshCollider>()->SetMesh({{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}},
                                      {0, 1, 2, 0, 2, 3});
}

// What the levels add to the car the car rig built (its body, controller, shell and parking spot): the
// "Player" tag the checkpoints and gates look for, the reach in which the player may get in, and the
// spot beside it where the player gets out.
void BuildCar(Runtime& runtime, LevelManager& manager) {
    SceneObject& car = *manager.mainPlayerCar;
    car.SetTag("Player");
    SceneObject& reach = Node(runtime, &car, "CarTriggerVolume");
    BoxCollider& volume = *reach.Add<BoxCollider>();
    volume.SetSize(Vec3(4.0f, 2.0f, 6.0f));
    volume.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    volume.SetTrigger(true);
    CarTrigger& trigger = *reach.Add<CarTrigger>();
    trigger.PlayerCarBtn = manager.PlayerCarBtn;
    trigger.DriveOutBtn = manager.PlayerBtn;
    manager.carSpawn->transform().SetPosition(car.transform().position() + Vec3(-2.5f, 0.0f, 0.0f));
    if (Button* enter = manager.PlayerCarBtn ? manager.PlayerCarBtn->Get<Button>() : nullptr) {
        BindPress<LevelManager>(*enter, manager, [](LevelManager& m) { m.DriveFade(); });
    }
    if (Button* leave = manager.PlayerBtn ? manager.PlayerBtn->Get<Button>() : nullptr) {
        BindPress<LevelManager>(*leave, manager, [](LevelManager& m) { m.DriveOut(); });
    }
}

} // namespace

void BuildLevelObjectives(Runtime& runtime, LevelManager& manager) {
    if (!manager.AllButtons || !manager.mainPlayerCar || !manager.playerCar) {
        return;
    }
    BuildCar(runtime, manager);
    // The cooking counter counts on the task panel, shown and hidden with it.
    if (manager.MealText && manager.BackGroundImg) {
        manager.MealText->object().SetParent(manager.BackGroundImg.get(), false);
        LayLabel(*manager.MealText, {0.5f, 0.0f}, {0.0f, 20.0f}, {600.0f, 56.0f}, 44, Text::Alignment::Center,
                 kTitleColour);
        manager.MealText->object().SetActivated(true);
    }
    if (manager.Water) {
        manager.Water->Add<ScrollTexture>()->scrollY = 0.05f;
    }
    // The route guide draws on the line the car rig laid on PathDraw.
    if (manager.PathDraw) {
        manager.PathDraw->Add<NavmeshPathDraw>();
    }
    int wallIndex = 0;
    for (Ref<SceneObject>* wall :
         {&manager.Room1WallOutside, &manager.Room1WallInside, &manager.RoomWall3, &manager.Level6Wall2}) {
        if (*wall) {
            SolidWall(**wall, wallIndex++);
        }
    }
    if (manager.PlayerHouse) {
        SceneObject& house = *manager.PlayerHouse;
        Volume(runtime, house, "Room1Door", Vec3(-3.0f, 0.0f, 8.0f), Vec3(1.5f, 2.0f, 1.0f))
            .Add<TransparentWall2>();
        Volume(runtime, house, "Room2Door", Vec3(3.0f, 0.0f, 8.0f), Vec3(1.5f, 2.0f, 1.0f))
            .Add<TransparentWall3>();
        Volume(runtime, house, "Room3Door", Vec3(0.0f, 0.0f, 12.0f), Vec3(1.5f, 2.0f, 1.0f))
            .Add<TransparentWall4>();
        Volume(runtime, house, "Room3Hall", Vec3(0.0f, 0.0f, 14.0f), Vec3(3.0f, 2.0f, 2.0f))
            .Add<TransparentOn>();
        Volume(runtime, house, "Level6Hall", Vec3(-6.0f, 0.0f, 4.0f), Vec3(2.0f, 2.0f, 2.0f))
            .Add<TransWall>();
        SceneObject& door = Node(runtime, &house, "FrontDoor");
        door.transform().SetLocalPosition(Vec3(0.0f, 0.0f, -3.0f));
        Animation& swing = *door.Add<Animation>();
        swing.playOnStart = false;
        swing.AddClip(AnimationClip("NewDoorOpen")
                          .RotationEuler("Leaf", {{0.0f, Vec3(0.0f)}, {0.6f, Vec3(0.0f, 90.0f, 0.0f)}}));
        swing.AddClip(AnimationClip("NewDoorClose")
                          .RotationEuler("Leaf", {{0.0f, Vec3(0.0f, 90.0f, 0.0f)}, {0.6f, Vec3(0.0f)}}));
        Prop(runtime, door, "Leaf", Vec3(0.0f), true);
        Volume(runtime, door, "DoorVolume", Vec3(0.0f), Vec3(2.0f, 2.0f, 3.0f)).Add<DoorOpen>();
    }

    for (int level = 1; level <= LevelManager::kLevels; ++level) {
        SceneObject& root = *manager.Level[static_cast<std::size_t>(level - 1)];
        SceneObject& trigger = *root.FindChild("TriggerPoint");
        BoxCollider& box = *trigger.Add<BoxCollider>();
        box.SetSize(Vec3(3.0f, 2.0f, 3.0f));
        box.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        box.SetTrigger(true);
        Marker(runtime, trigger, Vec3(3.0f));
        GlowPoint& point = *trigger.Add<GlowPoint>();
        Button& hand = HandButton(runtime, manager);
        BindPress<GlowPoint>(hand, point, [](GlowPoint& p) { p.HandBtnPressed(); });
        point.HandBtn.emplace_back(&hand.object());

        switch (level) {
        case 1: {
            for (const char* name : {"Boy", "Girl"}) {
                SceneObject& child =
                    Prop(runtime, root, name, Vec3(name[0] == 'B' ? 6.5f : 3.5f, 0.0f, 6.5f), true);
                Animation& clips = *child.Add<Animation>();
                clips.playOnStart = false;
                clips.AddClip(
                    AnimationClip("wakingup")
                        .Position("", {{0.0f, child.transform().localPosition()},
                                       {1.0f, child.transform().localPosition() + Vec3(0.0f, 0.3f, 0.0f)}}));
                (name[0] == 'B' ? point.Boy : point.Girl) = &child;
            }
            TriggerObject2& cooking = TaskTrigger(runtime, manager, root, Vec3(-5.0f, 0.0f, 5.0f), false);
            point.L1nextPoint2 = &cooking.object();
            cooking.L1Object1 = &Prop(runtime, root, "RawFood", Vec3(-5.5f, 1.0f, 6.0f), true);
            cooking.L1Object2 = &Prop(runtime, root, "CookedFood", Vec3(-5.5f, 1.0f, 6.0f), false);
            cooking.HandBowl = &Prop(runtime, *manager.MomPlayer, "HandBowl", Vec3(0.0f, 1.1f, 0.4f), false);
            TriggerObject3& serving = TaskPoint(runtime, manager, root, Vec3(-5.0f, 0.0f, -5.0f));
            cooking.L1TriggerPoint3 = &serving.object();
            serving.HandBowl = cooking.HandBowl;
            serving.DBowl = &Prop(runtime, root, "DBowl", Vec3(-5.5f, 1.0f, -5.0f), false);
            serving.GBowl = &Prop(runtime, root, "GBowl", Vec3(-5.0f, 1.0f, -5.0f), false);
            serving.BBowl = &Prop(runtime, root, "BBowl", Vec3(-4.5f, 1.0f, -5.0f), false);
            break;
        }
        case 2: {
            point.mom = &Prop(runtime, root, "mom", Vec3(4.0f, 0.0f, 6.0f), true);
            point.boy = &Prop(runtime, root, "boy", Vec3(5.0f, 0.0f, 6.0f), true);
            point.girl = &Prop(runtime, root, "girl", Vec3(6.0f, 0.0f, 6.0f), true);
            point.obejctsL2 = &Node(runtime, &root, "FamilyAtCar", false);
            point.L2nextPoint2 = &Node(runtime, &root, "CarStep", false);
            point.TriggerPoint1 = &Prop(runtime, root, "TriggerPoint1", Vec3(0.0f, 0.0f, 30.0f), true);
            // The road checkpoint at the destination, and the door the family walks through at the end.
            if (!manager.Checkpoints.empty() && manager.Checkpoints[0]) {
                manager.Checkpoints[0]->transform().SetPosition(Vec3(0.0f, 0.0f, 30.0f));
                Volume(runtime, root, "RoadCheckpoint", Vec3(0.0f, 0.0f, 30.0f), Vec3(6.0f, 2.0f, 6.0f))
                    .SetTag("Glow Trigger");
            }
            TaskTrigger(runtime, manager, root, Vec3(4.0f, 0.0f, 34.0f), true);
            if (manager.EndingCutSceneLvl2) {
                EndingWalk(runtime, *manager.EndingCutSceneLvl2);
            }
            break;
        }
        case 3:
        case 9: {
            SceneObject& scene = level == 3 ? *manager.Level4CutScene : *manager.Level9CutScene;
            CutScene(runtime, manager, scene);
            point.Food = &Prop(runtime, *manager.DadPlayer, "Food", Vec3(0.0f, 1.1f, 0.4f), false);
            SceneObject& next = TaskTrigger(runtime, manager, root, Vec3(-6.0f, 0.0f, 8.0f), false).object();
            (level == 3 ? point.L3nextPoint2 : point.L9nextPoint2) = &next;
            SceneObject& coinHolder = Node(runtime, &root, "Coins");
            SceneObject& ring = Node(runtime, &coinHolder, "Coin1");
            SceneObject& coin = Volume(runtime, ring, "CoinTrigger", Vec3(-2.0f, 0.0f, 2.0f), Vec3(1.0f));
            coin.Add<ParticleEmitter>();
            CoinsDetect& detect = *coin.Add<CoinsDetect>();
            detect.Coins = coin.child(0);
            detect.GlowPoint = &Prop(runtime, ring, "CoinGlow", Vec3(-2.0f, 0.1f, 2.0f), true);
            if (level == 9) {
                SceneObject& magic = Node(runtime, &root, "Magic");
                MagicScript& script = *magic.Add<MagicScript>();
                SceneObject& spark = Node(runtime, &root, "MagicSpark", false);
                spark.Add<ParticleEmitter>()->playOnEnable = true;
                script.Magic = &spark;
                script.Pivot = &Node(runtime, &root, "MagicPivot");
                script.Pivot->transform().SetLocalPosition(Vec3(-4.0f, 1.0f, 0.0f));
                Volume(runtime, root, "WatchedYard", Vec3(-20.0f, 0.0f, 20.0f), Vec3(4.0f, 2.0f, 4.0f))
                    .Add<CCTV>();
            }
            break;
        }
        case 4:
        case 6: {
            TriggerObject2& pickUp = TaskTrigger(runtime, manager, root, Vec3(-5.0f, 0.0f, 5.0f), false);
            TriggerObject3& putDown = TaskPoint(runtime, manager, root, Vec3(-5.0f, 0.0f, -5.0f));
            if (level == 4) {
                point.L4nextPoint2 = &pickUp.object();
                pickUp.L4TriggerPoint3 = &putDown.object();
            } else {
                point.L6nextPoint2 = &pickUp.object();
                pickUp.L6TriggerPoint3 = &putDown.object();
                pickUp.Basket = &Prop(runtime, root, "Basket", Vec3(-5.0f, 0.3f, 5.5f), true);
                pickUp.HandBasket =
                    &Prop(runtime, *manager.MomPlayer, "HandBasket", Vec3(0.0f, 1.0f, 0.4f), false);
                putDown.Basket = &Prop(runtime, root, "BasketSetDown", Vec3(-5.0f, 0.3f, -5.5f), false);
                putDown.HandBasket = pickUp.HandBasket;
            }
            break;
        }
        case 8: {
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
            break;
        }
        case 10:
            Volume(runtime, root, "ArrivalPoint", Vec3(40.0f, 0.0f, -20.0f), Vec3(4.0f, 2.0f, 4.0f))
                .Add<GlowPoint1>();
            Volume(runtime, root, "StopMarker", Vec3(-70.0f, 0.0f, -10.0f), Vec3(4.0f, 2.0f, 1.0f))
                .Add<StopController>();
            break;
        default:
            break;
        }
    }
    // The windmill by the village turns all day.
    if (manager.VillageScene) {
        Prop(runtime, *manager.VillageScene, "Windmill", Vec3(30.0f, 4.0f, 30.0f), true).Add<Rotater>();
    }
}

} // namespace scenes
