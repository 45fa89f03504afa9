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

// The living room by the sofa, the mother facing its door to the hall (east); far enough from the
// west wall that the follow camera starts in the room.
const Vec3 kSpawn{-7.2f, 0.0f, -4.0f};
constexpr float kSpawnHeading = 90.0f;
// Beside the living room's low table with the shopping list on it, on her way to the door.
const Vec3 kListAt{-4.5f, 0.0f, -3.6f};
const Vec3 kListOnTable{-6.6f, 0.46f, -4.9f};
// The hall by the front door, where the basket stands.
const Vec3 kBasketAt{0.0f, 0.0f, 5.5f};
const Vec3 kBasketOnFloor{1.3f, 0.2f, 6.4f};
// The city's blocks (the shop's floor too) are raised pavements this high: the points' glows lie on
// them.
constexpr float kPavement = 0.08f;
// In the city shop (its door at (-30, 40) on the first street), before the counter.
const Vec3 kShopCounterAt{-30.0f, kPavement, 45.5f};
const Vec3 kBasketOnCounter{-29.0f, 1.3f, 49.0f};

// The step arrows stand this much below the shared arrow height: the follow camera rides low behind
// the player, and an arrow above its own height sits at the top edge of the view, under the objective
// line.
constexpr float kArrowDrop = -1.5f;
// The step arrows, each a little ahead of where the step before ends, in view of the follow camera
// (and clear of the door lintels): over the list, before the living room's door, before the front door.
const Vec3 kListArrow{-5.6f, kArrowDrop, -2.8f};
const Vec3 kBasketArrow{-3.5f, kArrowDrop, -4.0f};
const Vec3 kShopArrow{0.0f, kArrowDrop, 6.0f};

const Vec4 kWicker{0.7f, 0.5f, 0.25f, 1.0f};
const Vec4 kPaper{0.95f, 0.95f, 0.9f, 1.0f};

SceneObject& Basket(Runtime& runtime, SceneObject& parent, const char* name, const Vec3& at, bool active) {
    SceneObject& basket = Prop(runtime, parent, name, at, active);
    MeshDrawer& drawer = *basket.Get<MeshDrawer>();
    drawer.shape = MeshDrawer::Shape::Cylinder;
    drawer.size = Vec3(0.5f, 0.35f, 0.5f);
    drawer.SetMaterial(Material::Make("Basket", kWicker));
    return basket;
}

} // namespace

// The mother reads the shopping list, takes the basket by the front door (the task trigger swaps it
// into her hand) and carries it to the shop's counter in the city (the task point).
void BuildLevel6(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    SceneObject& spawn = *root.FindChild("SpawnPoint");
    spawn.transform().SetLocalPosition(kSpawn);
    spawn.transform().SetLocalEuler(Vec3(0.0f, kSpawnHeading, 0.0f));
    SceneObject& list = site.point.object();
    list.transform().SetLocalPosition(kListAt);
    // On the point's marker, so it goes when she takes it.
    SceneObject& paper = Prop(runtime, *list.child(0), "ShoppingList", kListOnTable - kListAt, true);
    paper.Get<MeshDrawer>()->size = Vec3(0.3f, 0.02f, 0.4f);
    paper.Get<MeshDrawer>()->SetMaterial(Material::Make("ShoppingList", kPaper));

    TriggerObject2& pickUp = TaskTrigger(runtime, manager, root, kBasketAt, false);
    TriggerObject3& putDown = TaskPoint(runtime, manager, root, kShopCounterAt);
    site.point.L6nextPoint2 = &pickUp.object();
    pickUp.L6TriggerPoint3 = &putDown.object();
    pickUp.Basket = &Basket(runtime, root, "Basket", kBasketOnFloor, true);
    pickUp.HandBasket = &Basket(runtime, *manager.MomPlayer, "HandBasket", Vec3(0.35f, 0.8f, 0.3f), false);
    putDown.Basket = &Basket(runtime, root, "BasketSetDown", kBasketOnCounter, false);
    putDown.HandBasket = pickUp.HandBasket;

    StepArrow(site, 1, kListArrow, list);
    StepArrow(site, 2, kBasketArrow, pickUp.object());
    StepArrow(site, 3, kShopArrow, putDown.object());
}

} // namespace scenes::levels
