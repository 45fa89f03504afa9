/*
 * Gives two of the level manager's walls the see-through material and switches their mesh
 * colliders off, so they can be both seen and walked through.
 */
#include "objectives/TransWall.h"

#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kWho = "TransWall";

} // namespace

void TransWall::OnBodyEnter(Collider& /*other*/) {
    if (LevelManager* manager = ObjectiveLinks::Manager(kWho)) {
        ObjectiveLinks::SetWallMaterial(manager->Room1WallOutside, manager->TransparentWall, kWho);
        ObjectiveLinks::SetWallMaterial(manager->Level6Wall2, manager->TransparentWall, kWho);
        ObjectiveLinks::SetWallCollider(manager->Room1WallOutside, false, kWho);
        ObjectiveLinks::SetWallCollider(manager->Level6Wall2, false, kWho);
    }
    // Runs even when no manager was found, so one entry uses the volume up either way.
    object().SetActivated(false);
}
