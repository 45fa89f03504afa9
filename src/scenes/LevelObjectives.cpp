#include "characters/collision.h"
#include "flow/LevelManager.h"
#include "objectives/CarTrigger.h"
#include "objectives/GlowPoint.h"
#include "objectives/NavmeshPathDraw.h"
#include "objectives/ScrollTexture.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "scenes/FlowWidgets.h"
#include "scenes/GameplayParts.h"
#include "scenes/levels/LevelFiles.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"
#include "scenes/world/WorldBuilder.h"

namespace scenes {

namespace {

// Where the driver gets in and out: beside the driver's door, on the car's left.
const Vec3 kDriverSide{-2.0f, 0.0f, 0.3f};

// What the levels add to the car the car rig built (its body, controller, shell and parking spot): the
// "Player" tag the checkpoints and gates look for, the reach in which the player may get in, and beside
// the driver's door the glow that shows where to get in and the spot where the player gets out. The glow
// and the spot ride with the car, so they are wherever a level parks it.
void BuildCar(Runtime& runtime, LevelManager& manager) {
    SceneObject& car = *manager.mainPlayerCar;
    car.SetTag("Player");
    SceneObject& reach = Node(runtime, &car, "CarTriggerVolume");
    BoxCollider& volume = *reach.Add<BoxCollider>();
    // Wide enough that a player standing anywhere on the glow is in it.
    volume.SetSize(Vec3(5.0f, 2.0f, 6.0f));
    volume.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    volume.SetTrigger(true);
    CarTrigger& trigger = *reach.Add<CarTrigger>();
    trigger.PlayerCarBtn = manager.PlayerCarBtn;
    trigger.DriveOutBtn = manager.PlayerBtn;
    if (manager.carSpawn) {
        manager.carSpawn->SetParent(&car, false);
        manager.carSpawn->transform().SetLocalPosition(kDriverSide + Vec3(-0.5f, 0.0f, 0.0f));
    }
    if (SceneObject* gate = manager.CarGateGlow.get()) {
        gate->SetParent(&car, false);
        gate->transform().SetLocalPosition(kDriverSide);
        levels::Marker(runtime, *gate, Vec3(1.6f, 0.0f, 1.6f));
    }
    if (Button* enter = manager.PlayerCarBtn ? manager.PlayerCarBtn->Get<Button>() : nullptr) {
        BindPress<LevelManager>(*enter, manager, [](LevelManager& m) { m.DriveFade(); });
    }
    if (Button* leave = manager.PlayerBtn ? manager.PlayerBtn->Get<Button>() : nullptr) {
        BindPress<LevelManager>(*leave, manager, [](LevelManager& m) { m.DriveOut(); });
    }
}

// A volume riding with each player body, from the feet to above the arcades' roofs: what it meets on
// the overhead layer (only those roofs, tagged "Ignore") is hidden while it is there. On the layer that
// casts do not see, and meeting nothing else, so no trigger and no camera ray takes it for the player.
void HideOverheadFromPlayers(Runtime& runtime, const LevelManager& manager) {
    constexpr int kHider = PhysicsLayers::kIgnoreRaycast;
    for (int layer = 0; layer < PhysicsLayers::kCount; ++layer) {
        PhysicsLayers::SetCollision(kHider, layer, layer == world::kOverheadLayer);
    }
    for (const Ref<SceneObject>& body : {manager.DadPlayer, manager.MomPlayer}) {
        if (!body) {
            continue;
        }
        SceneObject& volume = Node(runtime, body.get(), "OverheadHider");
        volume.SetLayer(kHider);
        BoxCollider& box = *volume.Add<BoxCollider>();
        box.SetSize(Vec3(1.0f, 4.0f, 1.0f));
        box.SetCenter(Vec3(0.0f, 2.0f, 0.0f));
        box.SetTrigger(true);
        volume.Add<collision>();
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
    levels::WireHouse(runtime, manager);

    for (int level = 1; level <= LevelManager::kLevels; ++level) {
        SceneObject& root = *manager.Level[static_cast<std::size_t>(level - 1)];
        // A level whose file does not read is left as its bare root: the level selection does not start
        // it, and the error says where the file is wrong.
        levels::LevelData data;
        DataError error;
        if (!levels::LoadLevelData(level, data, error)) {
            Log::Error("Level " + std::to_string(level) + " cannot be played: " + error.Describe());
            continue;
        }
        // Every level's interaction point: a glowing volume whose hand button shows while the player is in.
        SceneObject& trigger = *root.FindChild("TriggerPoint");
        BoxCollider& box = *trigger.Add<BoxCollider>();
        box.SetSize(Vec3(3.0f, 2.0f, 3.0f));
        box.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        box.SetTrigger(true);
        levels::Marker(runtime, trigger, Vec3(3.0f));
        GlowPoint& point = *trigger.Add<GlowPoint>();
        Button& hand = levels::HandButton(runtime, manager);
        BindPress<GlowPoint>(hand, point, [](GlowPoint& p) { p.HandBtnPressed(); });
        point.HandBtn.emplace_back(&hand.object());
        levels::LevelSite site{runtime, manager, root, point, level, data};
        levels::Builder(level)->build(site);
    }
    HideOverheadFromPlayers(runtime, manager);
}

} // namespace scenes
