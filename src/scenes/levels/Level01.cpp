#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "scenes/CharacterFigures.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// The hall's south half, the mother facing up it (north), so the follow camera starts in the hall.
const Vec3 kSpawn{0.0f, 0.0f, -2.5f};
// The children's room, a step inside its door, before the girl's bed: close enough to the door that
// it stays open while she stands there, so the camera in the hall sees her.
const Vec3 kWakeAt{-5.0f, 0.0f, 3.8f};
// The children in their beds, lying with their heads on the pillows (north).
const Vec3 kBoyBed{-8.0f, 0.55f, 5.9f};
const Vec3 kGirlBed{-5.5f, 0.55f, 5.9f};
// The kitchen: in front of the stove in the counter along the north wall; the pot on its hob.
const Vec3 kStoveAt{10.0f, 0.0f, 5.2f};
const Vec3 kHob{10.2f, 1.05f, 7.45f};
// The dining room: the table's north side, between the chairs, where the three bowls are served.
const Vec3 kTableAt{7.0f, 0.0f, -2.3f};
constexpr float kTableTop = 0.8f;
constexpr float kTableZ = -3.8f;

// The step arrows stand this much below the shared arrow height: the follow camera rides low behind
// the player, and an arrow above its own height sits at the top edge of the view, under the objective
// line.
constexpr float kArrowDrop = -1.5f;
// The step arrows, each a few metres ahead of where the step before ends, in view of the follow camera:
// up the hall, the hall outside the children's door, the kitchen beside the dining room's doorway
// (off the path the camera trails along behind her).
const Vec3 kWakeArrow{-1.0f, kArrowDrop, 1.0f};
const Vec3 kStoveArrow{-1.0f, kArrowDrop, 4.0f};
const Vec3 kTableArrow{5.5f, kArrowDrop, 2.5f};

const Vec4 kFood{0.9f, 0.75f, 0.35f, 1.0f};
const Vec4 kPot{0.3f, 0.3f, 0.33f, 1.0f};

SceneObject& Dish(Runtime& runtime, SceneObject& parent, const char* name, const Vec3& at, const Vec3& size,
                  const Vec4& colour, bool active) {
    SceneObject& dish = Prop(runtime, parent, name, at, active);
    MeshDrawer& drawer = *dish.Get<MeshDrawer>();
    drawer.shape = MeshDrawer::Shape::Cylinder;
    drawer.size = size;
    drawer.SetMaterial(Material::Make(name, colour));
    return dish;
}

} // namespace

// The mother wakes the children in their room, cooks at the kitchen's stove and serves at the dining
// table.
void BuildLevel1(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    GlowPoint& point = site.point;
    SceneObject& spawn = *root.FindChild("SpawnPoint");
    spawn.transform().SetLocalPosition(kSpawn);
    SceneObject& wake = point.object();
    wake.transform().SetLocalPosition(kWakeAt);

    SceneObject& boy = runtime.CreateObject("Boy", &root);
    boy.transform().SetLocalPosition(kBoyBed);
    boy.transform().SetLocalEuler(Vec3(0.0f, 180.0f, 0.0f));
    BuildChild(runtime, boy, {Vec4(0.3f, 0.6f, 0.95f, 1), Vec4(0.2f, 0.25f, 0.4f, 1), 0.6f});
    SceneObject& girl = runtime.CreateObject("Girl", &root);
    girl.transform().SetLocalPosition(kGirlBed);
    girl.transform().SetLocalEuler(Vec3(0.0f, 180.0f, 0.0f));
    BuildChild(runtime, girl, {Vec4(0.95f, 0.5f, 0.7f, 1), Vec4(0.5f, 0.25f, 0.45f, 1), 0.55f});
    point.Boy = &boy;
    point.Girl = &girl;

    TriggerObject2& cooking = TaskTrigger(runtime, manager, root, kStoveAt, false);
    point.L1nextPoint2 = &cooking.object();
    cooking.L1Object1 = &Dish(runtime, root, "RawFood", kHob, Vec3(0.5f, 0.3f, 0.5f), kPot, true);
    cooking.L1Object2 = &Dish(runtime, root, "CookedFood", kHob + Vec3(0.0f, 0.1f, 0.0f),
                              Vec3(0.55f, 0.5f, 0.55f), kFood, false);
    cooking.HandBowl = &Dish(runtime, *manager.MomPlayer, "HandBowl", Vec3(0.0f, 1.1f, 0.4f),
                             Vec3(0.35f, 0.15f, 0.35f), kFood, false);
    TriggerObject3& serving = TaskPoint(runtime, manager, root, kTableAt);
    cooking.L1TriggerPoint3 = &serving.object();
    serving.HandBowl = cooking.HandBowl;
    const Vec3 bowl(0.3f, 0.12f, 0.3f);
    serving.DBowl = &Dish(runtime, root, "DBowl", Vec3(6.3f, kTableTop, kTableZ), bowl, kFood, false);
    serving.GBowl = &Dish(runtime, root, "GBowl", Vec3(7.0f, kTableTop, kTableZ), bowl, kFood, false);
    serving.BBowl = &Dish(runtime, root, "BBowl", Vec3(7.7f, kTableTop, kTableZ), bowl, kFood, false);

    StepArrow(site, 1, kWakeArrow, wake);
    StepArrow(site, 2, kStoveArrow, cooking.object());
    StepArrow(site, 3, kTableArrow, serving.object());
}

} // namespace scenes::levels
