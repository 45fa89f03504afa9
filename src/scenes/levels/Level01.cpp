/*
 * Lays out level 1 as a chain of three steps, each wired to the objects it needs. The wake point
 * holds the children and the stove trigger, the stove trigger holds the dishes and the table
 * point, and the table point holds the bowls. Positions, sizes, colours and looks come from the
 * level's data by name, so the layout can change without touching the wiring.
 */
#include "flow/LevelManager.h"
#include "objectives/GlowPoint.h"
#include "objectives/TriggerObject2.h"
#include "objectives/TriggerObject3.h"
#include "platform/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "scenes/FlowWidgets.h"
#include "scenes/art/CharacterFigures.h"
#include "scenes/levels/LevelPieces.h"
#include "scenes/levels/Levels.h"

namespace scenes::levels {

namespace {

// Restyles a Prop as a coloured cylinder. It relies on Prop having given the object a MeshDrawer,
// and `name` serves for both the object and its material.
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

// The names listed here are the ones BuildLevel1 looks up, so a name added, renamed or dropped
// there has to change here too. The schema is built on the first call and then shared.
const LevelSchema& Level1Schema() {
    static const LevelSchema kSchema{.places = {"wake", "boy_bed", "girl_bed", "stove", "hob", "cooked_food",
                                                "bowl_in_hand", "table", "dad_bowl", "girl_bowl", "boy_bowl"},
                                     .sizes = {"pot", "cooked_food", "bowl_in_hand", "bowl"},
                                     .colours = {"food", "pot"},
                                     .looks = {"boy", "girl"},
                                     .arrowGoals = {"wake", "stove", "table"}};
    return kSchema;
}

// The mother wakes the children in their room, cooks at the kitchen's stove and serves at the dining
// table.
void BuildLevel1(LevelSite& site) {
    Runtime& runtime = site.runtime;
    LevelManager& manager = site.manager;
    SceneObject& root = site.root;
    GlowPoint& point = site.point;
    const LevelData& data = site.data;
    PlaceSpawn(site);
    SceneObject& wake = point.object();
    wake.transform().SetLocalPosition(data.Place("wake"));

    SceneObject& boy = runtime.CreateObject("Boy", &root);
    boy.transform().SetLocalPosition(data.Place("boy_bed"));
    // Figures are built facing +Z, so this half turn points the boy along -Z; the girl gets the
    // same.
    boy.transform().SetLocalEuler(Vec3(0.0f, 180.0f, 0.0f));
    BuildChild(runtime, boy, data.Look("boy"));
    SceneObject& girl = runtime.CreateObject("Girl", &root);
    girl.transform().SetLocalPosition(data.Place("girl_bed"));
    girl.transform().SetLocalEuler(Vec3(0.0f, 180.0f, 0.0f));
    BuildChild(runtime, girl, data.Look("girl"));
    point.Boy = &boy;
    point.Girl = &girl;

    // One colour for the cooked food, the bowl in the hands and the three on the table, so that it
    // reads as the same meal throughout.
    const Vec4 food = data.Colour("food");
    TriggerObject2& cooking = TaskTrigger(runtime, manager, root, data.Place("stove"), false);
    // The stove trigger is made first, then linked, because the wake point needs the finished
    // object to lead on to.
    point.L1nextPoint2 = &cooking.object();
    cooking.L1Object1 =
        &Dish(runtime, root, "RawFood", data.Place("hob"), data.Size("pot"), data.Colour("pot"), true);
    cooking.L1Object2 =
        &Dish(runtime, root, "CookedFood", data.Place("cooked_food"), data.Size("cooked_food"), food, false);
    // Parented to the mother's hands instead of the root, so it goes where she goes. `MomPlayer`
    // has to be set by now, as it is used without a check.
    cooking.HandBowl = &Dish(runtime, Hands(*manager.MomPlayer), "HandBowl", data.Place("bowl_in_hand"),
                             data.Size("bowl_in_hand"), food, false);
    TriggerObject3& serving = TaskPoint(runtime, manager, root, data.Place("table"));
    cooking.L1TriggerPoint3 = &serving.object();
    Carry(*manager.MomPlayer, *cooking.HandBowl, CarryPose::Grip::BothHands);
    // Both steps point at the same bowl, not a copy, so what the stove step does to it is what the
    // table step finds.
    serving.HandBowl = cooking.HandBowl;
    const Vec3 bowl = data.Size("bowl");
    // The three table bowls start inactive and differ only in name and place.
    serving.DBowl = &Dish(runtime, root, "DBowl", data.Place("dad_bowl"), bowl, food, false);
    serving.GBowl = &Dish(runtime, root, "GBowl", data.Place("girl_bowl"), bowl, food, false);
    serving.BBowl = &Dish(runtime, root, "BBowl", data.Place("boy_bowl"), bowl, food, false);

    // Comes last because it needs the objects of all three steps; its names are the schema's
    // arrowGoals.
    StepArrows(site, {{"wake", &wake}, {"stove", &cooking.object()}, {"table", &serving.object()}});
}

} // namespace scenes::levels
