/*
 * Offers a wall-opening step to be called with a collider, and ignores colliders that fail the
 * Player tag test.
 */
#include "objectives/TransparentWallLevel6.h"

#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kWho = "TransparentWallLevel6";

} // namespace

void TransparentWallLevel6::OpenRoom1Wall(Collider& other) {
    if (!ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    // Nothing here is switched off afterwards, so a repeated call just sets the same material and
    // collider state again.
    if (LevelManager* manager = ObjectiveLinks::Manager(kWho)) {
        ObjectiveLinks::SetWallMaterial(manager->Room1WallOutside, manager->TransparentWall, kWho);
        ObjectiveLinks::SetWallCollider(manager->Room1WallOutside, false, kWho);
    }
}
