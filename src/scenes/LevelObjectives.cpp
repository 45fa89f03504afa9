#include <cmath>
#include <cstdint>
#include <vector>

#include "characters/collision.h"
#include "flow/LevelManager.h"
#include "objectives/CarTrigger.h"
#include "objectives/GlowPoint.h"
#include "objectives/GoalBeacon.h"
#include "objectives/NavmeshPathDraw.h"
#include "objectives/ScrollTexture.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "scenes/FlowWidgets.h"
#include "scenes/gameplay/GameplayParts.h"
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
    volume.SetSensor(true);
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
        box.SetSensor(true);
        volume.Add<collision>();
    }
}

// An open tube standing on the object's origin from `low` to `high`, `bottom` wide at its foot and `top`
// at its head: no caps, so stacked pieces read as one beam without bands between them.
void Tube(MeshDrawer& drawer, float low, float high, float bottom, float top) {
    constexpr int kSides = 20;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int k = 0; k < kSides; ++k) {
        const float a = glm::radians(360.0f * static_cast<float>(k) / kSides);
        const Vec3 round(std::sin(a), 0.0f, std::cos(a));
        vertices.push_back(round * (bottom * 0.5f) + Vec3(0.0f, low, 0.0f));
        vertices.push_back(round * (top * 0.5f) + Vec3(0.0f, high, 0.0f));
        const auto here = static_cast<std::uint32_t>(2 * k);
        const auto next = static_cast<std::uint32_t>(2 * ((k + 1) % kSides));
        for (const std::uint32_t corner : {here, here + 1, next + 1, here, next + 1, next}) {
            indices.push_back(corner);
        }
    }
    drawer.SetTriangles(std::move(vertices), std::move(indices));
}

// The column of light over the current step's goal: stacked pieces, fainter and a little narrower towards
// the top, so it rises over the city's tallest blocks (25 m) as a soft warm beam rather than a solid post.
// Each piece has a material of its own, which the beacon fades; none has a collider.
void BuildGoalBeacon(Runtime& runtime) {
    constexpr int kPieces = 12;
    constexpr float kHeight = 30.0f;
    constexpr float kWidth = 2.2f;
    constexpr float kFoot = 0.85f; // the alpha of the lowest piece
    constexpr float kHead = 0.6f;  // and of the highest
    SceneObject& beacon = Node(runtime, nullptr, "GoalBeacon");
    const float step = kHeight / static_cast<float>(kPieces);
    const auto widthAt = [](float up) { return kWidth * (1.0f - 0.3f * up); };
    for (int i = 0; i < kPieces; ++i) {
        const float low = static_cast<float>(i) / static_cast<float>(kPieces);
        const float high = static_cast<float>(i + 1) / static_cast<float>(kPieces);
        SceneObject& piece = Node(runtime, &beacon, "BeaconLight" + std::to_string(i + 1));
        MeshDrawer& light = *piece.Add<MeshDrawer>();
        Tube(light, step * static_cast<float>(i), step * static_cast<float>(i + 1), widthAt(low),
             widthAt(high));
        const float mid = (low + high) * 0.5f;
        const float alpha = kHead + (kFoot - kHead) * (1.0f - mid) * (1.0f - mid);
        // Pale gold at the foot, deepening to amber overhead, so that seen against the blue sky, which
        // shows through it, it still reads warm.
        const Vec3 colour = glm::mix(Vec3(1.0f, 0.88f, 0.4f), Vec3(1.0f, 0.58f, 0.08f), mid);
        auto material = Material::Make("BeaconLight", Vec4(colour, alpha));
        material->shining = true;
        light.SetMaterial(std::move(material));
    }
    beacon.Add<GoalBeacon>();
}

} // namespace

void BuildLevelObjectives(Runtime& runtime, LevelManager& manager) {
    if (!manager.AllButtons || !manager.mainPlayerCar || !manager.playerCar) {
        return;
    }
    BuildCar(runtime, manager);
    BuildGoalBeacon(runtime);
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
        box.SetSensor(true);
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
