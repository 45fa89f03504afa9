#include "objectives/ObjectiveLinks.h"

#include <string>

#include "flow/LevelManager.h"
#include "audio/SoundManager.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Drawer.h"
#include "platform/vehicle/VehicleController.h"
#include "player/PlayerController.h"

namespace {

void Missing(std::string_view who, const std::string& what) {
    Log::Warning(std::string(who) + ": " + what);
}

} // namespace

LevelManager* ObjectiveLinks::Manager(std::string_view who) {
    SceneObject* holder = FindObject("ScriptManager");
    LevelManager* manager = holder ? holder->Get<LevelManager>() : nullptr;
    if (!manager) {
        Missing(who, "no \"ScriptManager\" with a level manager in the scene");
    }
    return manager;
}

PlayerController* ObjectiveLinks::Controller(std::string_view who) {
    SceneObject* holder = FindObject("ScriptManager");
    PlayerController* controller = holder ? holder->Get<PlayerController>() : nullptr;
    if (!controller) {
        Missing(who, "no \"ScriptManager\" with a player controller in the scene");
    }
    return controller;
}

SoundManager* ObjectiveLinks::Sound() {
    return SoundManager::Find();
}

bool ObjectiveLinks::IsTagged(const Collider& other, std::string_view tag) {
    if (other.object().HasTag(tag)) {
        return true;
    }
    const RigidBody* body = other.AttachedBody();
    return body && body->object().HasTag(tag);
}

void ObjectiveLinks::Show(const Ref<SceneObject>& object, bool active) {
    if (object) {
        object->SetActivated(active);
    }
}

void ObjectiveLinks::HideMarker(SceneObject& point, std::string_view who) {
    if (SceneObject* marker = point.child(0)) {
        marker->SetActivated(false);
    } else {
        Missing(who, "\"" + point.name() + "\" has no marker (first child)");
    }
}

void ObjectiveLinks::SetArrow(const LevelManager& manager, int level, int index, bool on,
                              std::string_view who) {
    if (level < 1 || level > LevelManager::kLevels) {
        return;
    }
    const Ref<SceneObject>& root = manager.Level[static_cast<std::size_t>(level - 1)];
    const std::string levelName = "level " + std::to_string(level);
    if (!root) {
        Missing(who, levelName + " has no level root");
        return;
    }
    SceneObject* arrows = root->FindChild("Arrows");
    if (!arrows) {
        Missing(who, levelName + " has no \"Arrows\"");
        return;
    }
    SceneObject* arrow = arrows->child(static_cast<std::size_t>(index));
    if (!arrow) {
        Missing(who, "\"Arrows\" of " + levelName + " has no arrow " + std::to_string(index) + " (" +
                         std::to_string(arrows->childCount()) + " children)");
        return;
    }
    arrow->SetActivated(on);
}

void ObjectiveLinks::SetWallMaterial(const Ref<SceneObject>& wall, const std::shared_ptr<Material>& material,
                                     std::string_view who) {
    if (!wall) {
        return;
    }
    if (Drawer* renderer = wall->Get<Drawer>()) {
        renderer->SetMaterial(material);
    } else {
        Missing(who, "wall \"" + wall->name() + "\" has no renderer");
    }
}

void ObjectiveLinks::SetWallCollider(const Ref<SceneObject>& wall, bool enabled, std::string_view who) {
    if (!wall) {
        return;
    }
    if (MeshCollider* collider = wall->Get<MeshCollider>()) {
        collider->SetEnabled(enabled);
    } else {
        Missing(who, "wall \"" + wall->name() + "\" has no mesh collider");
    }
}

RigidBody* ObjectiveLinks::PlayerCarBody(std::string_view who) {
    SceneObject* car = FindObject("PlayerCar");
    RigidBody* body = car ? car->Get<RigidBody>() : nullptr;
    if (!body) {
        Missing(who, car ? "\"PlayerCar\" has no rigid body" : "no \"PlayerCar\" in the scene");
    }
    return body;
}

VehicleController* ObjectiveLinks::Vehicle(const LevelManager& manager, std::string_view who) {
    VehicleController* vehicle =
        manager.mainPlayerCar ? manager.mainPlayerCar->Get<VehicleController>() : nullptr;
    if (!vehicle) {
        Missing(who, manager.mainPlayerCar ? "the car has no vehicle controller" : "the level has no car");
    }
    return vehicle;
}
