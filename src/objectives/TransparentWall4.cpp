/*
 * Makes one wall see-through and passable when the player enters, then disables its own box so
 * that the entry is handled once. TransparentOn works on the same wall in the other direction.
 */
#include "objectives/TransparentWall4.h"

#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kWho = "TransparentWall4";

void DisableOwnBox(SceneObject& object) {
    if (BoxCollider* box = object.Get<BoxCollider>()) {
        box->SetEnabled(false);
    }
}
} // namespace

void TransparentWall4::OnBodyEnter(Collider& other) {
    if (!ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    if (LevelManager* manager = ObjectiveLinks::Manager(kWho)) {
        ObjectiveLinks::SetWallMaterial(manager->RoomWall3, manager->TransparentWall, kWho);
        ObjectiveLinks::SetWallCollider(manager->RoomWall3, false, kWho);
    }
    // Reached without a manager too, in which case the volume is used up and the wall stays
    // closed.
    DisableOwnBox(object());
}
