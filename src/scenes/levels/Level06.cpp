#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

SceneObject& Basket(LevelSite& site, SceneObject& parent, const char* name, const Vec3& at, bool active) {
    SceneObject& basket = Prop(site.runtime, parent, name, at, active);
    MeshDrawer& drawer = *basket.Get<MeshDrawer>();
    drawer.shape = MeshDrawer::Shape::Cylinder;
    drawer.size = site.data.Size("basket");
    drawer.SetMaterial(Material::Make("Basket", site.data.Colour("wicker")));
    return basket;
}

} // namespace

const LevelSchema& Level6Schema() {
    static const LevelSchema kSchema{.places = {"list", "list_on_table", "basket", "basket_on_floor",
                                                "basket_in_hand", "list_in_hand", "shop_counter",
                                                "basket_on_counter"},
                                     .sizes = {"list", "basket"},
                                     .colours = {"wicker", "paper"},
                                     .arrowGoals = {"list", "basket", "counter"}};
    return kSchema;
}

// The mother reads the shopping list, takes the basket by the front door (the task trigger swaps it
// into her hand) and carries it to the shop's counter in the city (the task point).
void BuildLevel6(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    const LevelData& data = site.data;
    PlaceSpawn(site);
    SceneObject& list = site.point.object();
    list.transform().SetLocalPosition(data.Place("list"));
    // On the point's marker, so it goes when she takes it.
    SceneObject& paper =
        Prop(runtime, *list.child(0), "ShoppingList", data.Place("list_on_table") - data.Place("list"), true);
    paper.Get<MeshDrawer>()->size = data.Size("list");
    paper.Get<MeshDrawer>()->SetMaterial(Material::Make("ShoppingList", data.Colour("paper")));

    TriggerObject2& pickUp = TaskTrigger(runtime, manager, root, data.Place("basket"), false);
    TriggerObject3& putDown = TaskPoint(runtime, manager, root, data.Place("shop_counter"));
    site.point.L6nextPoint2 = &pickUp.object();
    pickUp.L6TriggerPoint3 = &putDown.object();
    pickUp.Basket = &Basket(site, root, "Basket", data.Place("basket_on_floor"), true);
    pickUp.HandBasket =
        &Basket(site, Hands(*manager.MomPlayer), "HandBasket", data.Place("basket_in_hand"), false);
    Carry(*manager.MomPlayer, *pickUp.HandBasket, CarryPose::Grip::RightHand);
    // She takes the list from the table and keeps it in her other hand to the shop.
    SceneObject& handList =
        Prop(runtime, Hands(*manager.MomPlayer), "HandList", data.Place("list_in_hand"), false);
    handList.Get<MeshDrawer>()->size = data.Size("list");
    handList.Get<MeshDrawer>()->SetMaterial(Material::Make("ShoppingList", data.Colour("paper")));
    CarryWhileCarrying(site, *manager.MomPlayer, handList, CarryPose::Grip::LeftHand);
    putDown.Basket = &Basket(site, root, "BasketSetDown", data.Place("basket_on_counter"), false);
    putDown.HandBasket = pickUp.HandBasket;

    StepArrows(site, {{"list", &list}, {"basket", &pickUp.object()}, {"counter", &putDown.object()}});
}

} // namespace scenes::levels
