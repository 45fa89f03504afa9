/*
 * Fits scene objects to a car's scale and adds the props of a drive. The functions share no state:
 * each works on the objects it is handed, and those that build something put it under the level's
 * root.
 */
#include "scenes/levels/DrivingPieces.h"

#include <cmath>

#include "flow/LevelManager.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "scenes/FlowWidgets.h"
#include "scenes/levels/LevelPieces.h"

namespace scenes::levels {

void DriveGoal(SceneObject& goal, const Vec3& size) {
    if (BoxCollider* box = goal.Get<BoxCollider>()) {
        box->SetSize(size);
        // Raised by half the height so that the box stands on the goal's origin: a height of 3
        // puts the centre at 1.5.
        box->SetCenter(Vec3(0.0f, size.y * 0.5f, 0.0f));
    }
    if (SceneObject* glow = goal.FindChild("Glow")) {
        if (MeshDrawer* drawer = glow->Get<MeshDrawer>()) {
            // The marker takes the trigger's footprint but stays flat, so the area shown on the
            // road is the area that counts.
            drawer->size = Vec3(size.x, 0.0f, size.z);
        }
    }
}

SceneObject* CarGate(const LevelManager& manager) {
    return manager.CarGateGlow ? manager.CarGateGlow.get() : manager.mainPlayerCar.get();
}

void LoadedBags(LevelSite& site, const Vec3& at, const Ref<SceneObject>& group) {
    SceneObject& bags = group ? *group : Node(site.runtime, &site.root, "Bags");
    bags.SetParent(&site.root, false);
    Prop(site.runtime, bags, "Bag1", at, true);
    Prop(site.runtime, bags, "Bag2", at + Vec3(0.2f, 0.0f, 0.6f), true);
}

void Rail(LevelSite& site, const Vec2& a, const Vec2& b, float y) {
    constexpr float kHeight = 1.0f;
    static const Vec4 kMetal{0.4f, 0.42f, 0.45f, 1.0f};
    const Vec2 middle = (a + b) * 0.5f;
    const Vec3 size(0.3f, kHeight, glm::length(b - a));
    SceneObject& rail = Node(site.runtime, &site.root, "Rail");
    rail.transform().SetLocalPosition(Vec3(middle.x, y + kHeight * 0.5f, middle.y));
    // The rail's length runs along its local Z, so the yaw turns +Z towards `b`; the Vec2's y is
    // the world's z. From (0, 0) to (10, 0) gives 90 degrees and a length of 10.
    rail.transform().SetLocalEuler(Vec3(0.0f, glm::degrees(std::atan2(b.x - a.x, b.y - a.y)), 0.0f));
    MeshDrawer& drawer = *rail.Add<MeshDrawer>();
    drawer.size = size;
    drawer.SetMaterial(Material::Make("Rail", kMetal));
    rail.Add<BoxCollider>()->SetSize(size);
}

} // namespace scenes::levels
