/*
 * Swaps the material of the very object it sits on: the wall is this object, and the level manager
 * supplies only the two materials. Entry is filtered by the Player tag, exit is not.
 */
#include "objectives/TransparentWall.h"

#include "flow/LevelManager.h"
#include "objectives/ObjectiveLinks.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace {
constexpr const char* kWho = "TransparentWall";

void DisableOwnBox(SceneObject& object) {
    if (BoxCollider* box = object.Get<BoxCollider>()) {
        box->SetEnabled(false);
    }
}
} // namespace

void TransparentWall::OnBodyEnter(Collider& other) {
    if (!ObjectiveLinks::IsTagged(other, "Player")) {
        return;
    }
    if (LevelManager* manager = ObjectiveLinks::Manager(kWho)) {
        ObjectiveLinks::SetWallMaterial(Ref<SceneObject>(&object()), manager->TransparentWall, kWho);
    }
    // Done even when no manager was found and the material stayed as it was. An object without a
    // box collider is left alone.
    DisableOwnBox(object());
}

void TransparentWall::OnBodyLeave(Collider& /*other*/) {
    if (LevelManager* manager = ObjectiveLinks::Manager(kWho)) {
        ObjectiveLinks::SetWallMaterial(Ref<SceneObject>(&object()), manager->DefaultWall, kWho);
    }
}
