/*
 * Undoes on the player's exit what TransparentWall4 does to the same wall, putting back both its
 * material and its mesh collider.
 */
#include "objectives/TransparentOn.h"

#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kWho = "TransparentOn";

} // namespace

void TransparentOn::OnBodyLeave(Collider& other) {
    if (!ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    if (LevelManager* manager = ObjectiveLinks::Manager(kWho)) {
        ObjectiveLinks::SetWallMaterial(manager->RoomWall3, manager->Room3OriginalWall, kWho);
        ObjectiveLinks::SetWallCollider(manager->RoomWall3, true, kWho);
    }
    // One player exit uses the volume up, with or without a manager.
    object().SetActivated(false);
}
