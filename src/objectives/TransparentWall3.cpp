/*
 * Opens one wall and stops drawing another when the player enters, but only in two levels. The
 * level is checked before anything changes, so a rejected entry leaves no trace.
 */
#include "objectives/TransparentWall3.h"

#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Drawer.h"

namespace {
constexpr const char* kWho = "TransparentWall3";

void DisableOwnBox(SceneObject& object) {
    if (BoxCollider* box = object.Get<BoxCollider>()) {
        box->SetEnabled(false);
    }
}
} // namespace

void TransparentWall3::OnBodyEnter(Collider& other) {
    if (!ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    LevelManager* manager = ObjectiveLinks::Manager(kWho);
    // In level 3, say, this returns before the box is disabled, so the volume can still react if a
    // later entry finds level 1 or 6.
    if (!manager || (manager->CurrentLevel != 1 && manager->CurrentLevel != 6)) {
        return;
    }
    ObjectiveLinks::SetWallMaterial(manager->Room1WallOutside, manager->TransparentWall, kWho);
    // Only the drawing stops; this wall's collider is not touched. A missing wall or renderer is
    // skipped without a log line.
    if (Drawer* renderer = manager->Room2WallOutside ? manager->Room2WallOutside->Get<Drawer>() : nullptr) {
        renderer->SetEnabled(false);
    }
    ObjectiveLinks::SetWallCollider(manager->Room1WallOutside, false, kWho);
    DisableOwnBox(object());
}
