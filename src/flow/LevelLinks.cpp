/*
 * Walks from the level manager to an arrow or to the car's controller one link at a time, and
 * stops at the first gap with a warning that names it.
 */
#include "flow/LevelLinks.h"

#include "flow/LevelManager.h"
#include "platform/Log.h"
#include "platform/vehicle/VehicleController.h"

void LevelLinks::Missing(std::string_view who, const std::string& what) {
    Log::Warning(std::string(who) + ": " + what);
}

void LevelLinks::SetArrow(const LevelManager& manager, int level, int index, bool on, std::string_view who) {
    // Levels count from 1 but the Level array from 0, so level 8 is Level[7]; this check has to
    // come before the index is formed.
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
                         std::to_string(arrows->childNumber()) + " children)");
        return;
    }
    arrow->SetActivated(on);
}

VehicleController* LevelLinks::Vehicle(const LevelManager& manager, std::string_view who) {
    VehicleController* vehicle =
        manager.mainPlayerCar ? manager.mainPlayerCar->Get<VehicleController>() : nullptr;
    if (!vehicle) {
        // Tells apart the two ways to end up with null: no car at all, or a car without the
        // component.
        Missing(who, manager.mainPlayerCar ? "the car has no vehicle controller" : "the level has no car");
    }
    return vehicle;
}
