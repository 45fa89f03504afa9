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

// A coin standing on edge and turning, in a holder of its own (collecting it removes the holder two
// levels above its volume, so every coin needs one).
void Coin(Runtime& runtime, SceneObject& coins, int number, const Vec3& at, const Vec4& gold) {
    SceneObject& holder = Node(runtime, &coins, "Coin" + std::to_string(number));
    SceneObject& ring = Node(runtime, &holder, "Ring");
    SceneObject& coin = Node(runtime, &ring, "CoinTrigger");
    coin.transform().SetLocalPosition(at);
    BoxCollider& box = *coin.Add<BoxCollider>();
    box.SetSize(Vec3(1.2f, 2.0f, 1.2f));
    box.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    box.SetSensor(true);
    coin.Add<ParticleEmitter>();
    SceneObject& spin = Node(runtime, &coin, "Spin");
    spin.transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    spin.Add<Rotater>()->MoveSpeed = 120.0f;
    SceneObject& face = Node(runtime, &spin, "Face");
    face.transform().SetLocalEuler(Vec3(90.0f, 0.0f, 0.0f));
    MeshDrawer& drawer = *face.Add<MeshDrawer>();
    drawer.shape = MeshDrawer::Shape::Cylinder;
    drawer.size = Vec3(0.6f, 0.08f, 0.6f);
    drawer.SetMaterial(Material::Make("Coin", gold));
    Marker(runtime, coin, Vec3(1.0f));
    CoinsDetect& detect = *coin.Add<CoinsDetect>();
    detect.Coins = &spin;
    detect.GlowPoint = coin.FindChild("Glow");
}

} // namespace

const LevelSchema& Level4Schema() {
    static const LevelSchema kSchema{
        .places = {"package", "package_in_hand", "shop_counter", "delivery", "delivery_door"},
        .sizes = {"package", "package_in_hand", "delivery_door"},
        .routes = {"coins"},
        .colours = {"cardboard", "gold", "door"},
        .arrowGoals = {"package", "address", "delivery"}};
    return kSchema;
}

// The glow point hands the father a package; the shop's counter (the task trigger) gives him the
// address, two blocks up the main street, where he delivers it (the task point).
void BuildLevel4(LevelSite& site) {
    Runtime& runtime = site.runtime;
    SceneObject& root = site.root;
    const LevelData& data = site.data;
    PlaceSpawn(site);
    SceneObject& start = site.point.object();
    start.transform().SetLocalPosition(data.Place("package"));
    // On the point's marker, so it goes when the father takes it.
    SceneObject& package = Prop(runtime, *start.child(0), "Package", Vec3(0.0f, 0.25f, 0.0f), true);
    package.Get<MeshDrawer>()->size = data.Size("package");
    package.Get<MeshDrawer>()->SetMaterial(Material::Make("Package", data.Colour("cardboard")));

    // In his hands from the moment he takes it.
    SceneObject& held =
        Prop(runtime, Hands(*site.manager.DadPlayer), "HandPackage", data.Place("package_in_hand"), false);
    held.Get<MeshDrawer>()->size = data.Size("package_in_hand");
    held.Get<MeshDrawer>()->SetMaterial(Material::Make("Package", data.Colour("cardboard")));
    CarryWhileCarrying(site, *site.manager.DadPlayer, held, CarryPose::Grip::BothHands);

    const Vec3 deliveryAt = data.Place("delivery");
    TriggerObject2& address = TaskTrigger(runtime, site.manager, root, data.Place("shop_counter"), false);
    TriggerObject3& delivery = TaskPoint(runtime, site.manager, root, deliveryAt);
    site.point.L4nextPoint2 = &address.object();
    address.L4TriggerPoint3 = &delivery.object();
    SceneObject& door =
        Prop(runtime, delivery.object(), "DeliveryDoor", data.Place("delivery_door") - deliveryAt, true);
    door.Get<MeshDrawer>()->size = data.Size("delivery_door");
    door.Get<MeshDrawer>()->SetMaterial(Material::Make("DeliveryDoor", data.Colour("door")));

    SceneObject& coins = Node(runtime, &root, "Coins");
    const std::vector<Vec3>& places = data.Route("coins");
    for (std::size_t i = 0; i < places.size(); ++i) {
        Coin(runtime, coins, static_cast<int>(i) + 1, places[i], data.Colour("gold"));
    }

    StepArrows(site, {{"package", &start}, {"address", &address.object()}, {"delivery", &delivery.object()}});
}

} // namespace scenes::levels
