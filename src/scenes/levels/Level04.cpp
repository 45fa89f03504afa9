#include <array>
#include <string>

#include "flow/LevelManager.h"
#include "objectives/CoinsDetect.h"
#include "objectives/GlowPoint.h"
#include "objectives/Rotater.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEmitter.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// The hall's south half, the father facing the front door (north), the follow camera in the hall.
const Vec3 kSpawn{0.0f, 0.0f, -3.0f};
// The package waits in the hall's north half.
const Vec3 kPackageAt{0.0f, 0.0f, 2.5f};
// The city's blocks (the shop's floor too) are raised pavements this high: the points' glows lie on
// them.
constexpr float kPavement = 0.08f;
// In the city shop (its door at (-30, 40) on the first street), before the counter: where the
// shopkeeper gives the address.
const Vec3 kShopCounterAt{-30.0f, kPavement, 45.5f};
// Two blocks up the main street, on the pavement at the corner house's side door (x = -9).
const Vec3 kDeliveryAt{-7.5f, kPavement, 165.0f};
const Vec3 kDeliveryDoor{-9.05f, kPavement + 1.1f, 165.0f};
// Along the way back from the shop: the first street's near side, then the main street north.
constexpr std::array<Vec3, 7> kCoins{{{-22.0f, 0.0f, 33.0f},
                                      {-12.0f, 0.0f, 33.0f},
                                      {-1.5f, 0.0f, 50.0f},
                                      {-1.5f, 0.0f, 75.0f},
                                      {-1.5f, 0.0f, 100.0f},
                                      {-1.5f, 0.0f, 125.0f},
                                      {-1.5f, 0.0f, 150.0f}}};

// The step arrows stand this much below the shared arrow height: the follow camera rides low behind
// the player, and an arrow above its own height sits at the top edge of the view, under the objective
// line.
constexpr float kArrowDrop = -1.5f;
// The step arrows, each a few metres ahead of where the step before ends, in view of the follow camera
// (and clear of the door lintels): up the hall, before the front door, inside the shop's door.
const Vec3 kPackageArrow{-0.8f, kArrowDrop, 0.0f};
const Vec3 kShopArrow{0.0f, kArrowDrop, 5.5f};
const Vec3 kDeliveryArrow{-30.0f, kArrowDrop, 41.5f};

const Vec4 kCardboard{0.72f, 0.52f, 0.3f, 1.0f};
const Vec4 kGold{1.0f, 0.8f, 0.15f, 1.0f};
const Vec4 kDoorBrown{0.45f, 0.28f, 0.15f, 1.0f};

// A coin standing on edge and turning, in a holder of its own (collecting it removes the holder two
// levels above its volume, so every coin needs one).
void Coin(Runtime& runtime, SceneObject& coins, int number, const Vec3& at) {
    SceneObject& holder = Node(runtime, &coins, "Coin" + std::to_string(number));
    SceneObject& ring = Node(runtime, &holder, "Ring");
    SceneObject& coin = Node(runtime, &ring, "CoinTrigger");
    coin.transform().SetLocalPosition(at);
    BoxCollider& box = *coin.Add<BoxCollider>();
    box.SetSize(Vec3(1.2f, 2.0f, 1.2f));
    box.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    box.SetTrigger(true);
    coin.Add<ParticleEmitter>();
    SceneObject& spin = Node(runtime, &coin, "Spin");
    spin.transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    spin.Add<Rotater>()->MoveSpeed = 120.0f;
    SceneObject& face = Node(runtime, &spin, "Face");
    face.transform().SetLocalEuler(Vec3(90.0f, 0.0f, 0.0f));
    MeshDrawer& drawer = *face.Add<MeshDrawer>();
    drawer.shape = MeshDrawer::Shape::Cylinder;
    drawer.size = Vec3(0.6f, 0.08f, 0.6f);
    drawer.SetMaterial(Material::Make("Coin", kGold));
    Marker(runtime, coin, Vec3(1.0f));
    CoinsDetect& detect = *coin.Add<CoinsDetect>();
    detect.Coins = &spin;
    detect.GlowPoint = coin.FindChild("Glow");
}

} // namespace

// The glow point hands the father a package; the shop's counter (the task trigger) gives him the
// address, two blocks up the main street, where he delivers it (the task point).
void BuildLevel4(LevelSite& site) {
    Runtime& runtime = site.runtime;
    SceneObject& root = site.root;
    root.FindChild("SpawnPoint")->transform().SetLocalPosition(kSpawn);
    SceneObject& start = site.point.object();
    start.transform().SetLocalPosition(kPackageAt);
    // On the point's marker, so it goes when the father takes it.
    SceneObject& package = Prop(runtime, *start.child(0), "Package", Vec3(0.0f, 0.25f, 0.0f), true);
    package.Get<MeshDrawer>()->size = Vec3(0.6f, 0.45f, 0.5f);
    package.Get<MeshDrawer>()->SetMaterial(Material::Make("Package", kCardboard));

    TriggerObject2& address = TaskTrigger(runtime, site.manager, root, kShopCounterAt, false);
    TriggerObject3& delivery = TaskPoint(runtime, site.manager, root, kDeliveryAt);
    site.point.L4nextPoint2 = &address.object();
    address.L4TriggerPoint3 = &delivery.object();
    SceneObject& door = Prop(runtime, delivery.object(), "DeliveryDoor", kDeliveryDoor - kDeliveryAt, true);
    door.Get<MeshDrawer>()->size = Vec3(0.1f, 2.2f, 1.2f);
    door.Get<MeshDrawer>()->SetMaterial(Material::Make("DeliveryDoor", kDoorBrown));

    SceneObject& coins = Node(runtime, &root, "Coins");
    for (std::size_t i = 0; i < kCoins.size(); ++i) {
        Coin(runtime, coins, static_cast<int>(i) + 1, kCoins[i]);
    }

    StepArrow(site, 1, kPackageArrow, start);
    StepArrow(site, 2, kShopArrow, address.object());
    StepArrow(site, 3, kDeliveryArrow, delivery.object());
}

} // namespace scenes::levels
