/*
 * Opens a pair of walls held by the level manager when the player enters, then disables its own
 * box collider so that the entry is not handled again.
 */
#include "objectives/TransparentWall2.h"

#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kWho = "TransparentWall2";

void DisableOwnBox(SceneObject& object) {
    if (BoxCollider* box = object.Get<BoxCollider>()) {
        box->SetEnabled(false);
    }
}
} // namespace

void TransparentWall2::OnBodyEnter(Collider& other) {
    if (!ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    if (LevelManager* manager = ObjectiveLinks::Manager(kWho)) {
        // Material and collider are separate settings: the first only changes the look, so both
        // walls also need their colliders off to let the player through.
        ObjectiveLinks::SetWallMaterial(manager->Room1WallOutside, manager->TransparentWall, kWho);
        ObjectiveLinks::SetWallMaterial(manager->Room1WallInside, manager->TransparentWall, kWho);
        ObjectiveLinks::SetWallCollider(manager->Room1WallOutside, false, kWho);
        ObjectiveLinks::SetWallCollider(manager->Room1WallInside, false, kWho);
    }
    // Only the box goes off; the object stays active, unlike in TransWall, which deactivates its
    // whole object.
    DisableOwnBox(object());
}
