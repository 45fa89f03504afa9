/*
 * Gathers the lookups, null checks and log lines that the objective volumes share, so that their
 * handlers read as plain lists of steps. Callers pass their own name, which ends up in the log
 * line when a piece of the scene is missing. The class keeps no state: results come back as raw
 * pointers, to be tested for null and used at once, while the setters simply leave undone what
 * they can't reach.
 */
#include "objectives/ObjectiveLinks.h"

#include <string>

#include "audio/SoundManager.h"
#include "flow/LevelLinks.h"
#include "flow/LevelManager.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Drawer.h"
#include "player/PlayerController.h"

LevelManager* ObjectiveLinks::Manager(std::string_view who) {
    return LevelLinks::OnScriptManager<LevelManager>(who, "a level manager");
}

PlayerController* ObjectiveLinks::Controller(std::string_view who) {
    return LevelLinks::OnScriptManager<PlayerController>(who, "a player controller");
}

SoundManager* ObjectiveLinks::Sound() {
    return SoundManager::Find();
}

bool ObjectiveLinks::IsTagged(const Collider& other, std::string_view tag) {
    // The collider's own tag is enough; its body is asked only when that fails, and a collider
    // without a body then counts as untagged.
    if (other.object().HasTag(tag)) {
        return true;
    }
    const RigidBody* body = other.AttachedBody();
    return body && body->object().HasTag(tag);
}

void ObjectiveLinks::Show(const Ref<SceneObject>& object, bool active) {
    // An unset reference is skipped without a log line, so callers can pass objects that only some
    // levels fill in.
    if (object) {
        object->SetActivated(active);
    }
}

void ObjectiveLinks::HideMarker(SceneObject& point, std::string_view who) {
    if (SceneObject* marker = point.child(0)) {
        marker->SetActivated(false);
    } else {
        LevelLinks::Missing(who, "\"" + point.name() + "\" has no marker (first child)");
    }
}

void ObjectiveLinks::FinishWalkInStep(SceneObject& point, std::string_view who) {
    const SceneObject* marker = point.child(0);
    // The marker's own active flag doubles as the "not yet done" state, so it must be read before
    // HideMarker clears it; in the other order the sound would never play.
    if (marker && marker->IsActivatedSelf()) {
        if (SoundManager* sound = Sound()) {
            sound->TaskComplete();
        }
    }
    HideMarker(point, who);
}

void ObjectiveLinks::SetArrow(const LevelManager& manager, int level, int index, bool on,
                              std::string_view who) {
    LevelLinks::SetArrow(manager, level, index, on, who);
}

void ObjectiveLinks::SetWallMaterial(const Ref<SceneObject>& wall, const std::shared_ptr<Material>& material,
                                     std::string_view who) {
    // An unset wall is passed over silently; only a wall that exists but lacks the needed
    // component is logged. SetWallCollider follows the same rule.
    if (!wall) {
        return;
    }
    if (Drawer* renderer = wall->Get<Drawer>()) {
        renderer->SetMaterial(material);
    } else {
        LevelLinks::Missing(who, "wall \"" + wall->name() + "\" has no renderer");
    }
}

void ObjectiveLinks::SetWallCollider(const Ref<SceneObject>& wall, bool enabled, std::string_view who) {
    if (!wall) {
        return;
    }
    if (MeshCollider* collider = wall->Get<MeshCollider>()) {
        collider->SetEnabled(enabled);
    } else {
        LevelLinks::Missing(who, "wall \"" + wall->name() + "\" has no mesh collider");
    }
}

RigidBody* ObjectiveLinks::PlayerCarBody(std::string_view who) {
    SceneObject* car = FindObject("PlayerCar");
    // A missing car and a car without a body both return null; the log text tells them apart.
    RigidBody* body = car ? car->Get<RigidBody>() : nullptr;
    if (!body) {
        LevelLinks::Missing(who, car ? "\"PlayerCar\" has no rigid body" : "no \"PlayerCar\" in the scene");
    }
    return body;
}

VehicleController* ObjectiveLinks::Vehicle(const LevelManager& manager, std::string_view who) {
    return LevelLinks::Vehicle(manager, who);
}
