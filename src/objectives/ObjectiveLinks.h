#pragma once

#include <memory>
#include <string_view>

#include "platform/Ref.h"

class Collider;
class LevelManager;
class Material;
class PlayerController;
class RigidBody;
class SceneObject;
class SoundManager;
class VehicleController;

// How the level's points and triggers reach the rest of the gameplay scene: the level manager and the
// walking controller on "ScriptManager", the sound manager on "SoundManager", the car "PlayerCar", and
// the step arrows of a level root. Every lookup is made at the moment of use (objects come and go with
// the level), and a missing piece of scene data gives one log line naming it and a null result, so a
// broken scene leaves a step undone instead of ending the game. What the level manager shares of this
// (the "ScriptManager" lookups, the arrows, the car's controller) is flow/LevelLinks.h, called from here.
class ObjectiveLinks {
public:
    // The level manager on "ScriptManager"; `who` names the caller in the log line when it is missing.
    static LevelManager* Manager(std::string_view who);
    static PlayerController* Controller(std::string_view who);
    // The sound manager on "SoundManager", or null without a log line (a scene may be silent).
    static SoundManager* Sound();

    // The collider's own object or the body it belongs to carries `tag`: a body is often made of parts.
    static bool IsTagged(const Collider& other, std::string_view tag);

    static void Show(const Ref<SceneObject>& object, bool active);
    // Hides a point's marker, its first child.
    static void HideMarker(SceneObject& point, std::string_view who);
    // A step ended by walking into its point: the task-complete sound, once, while the point's marker
    // still shows (walking in again later says nothing), then the marker goes out.
    static void FinishWalkInStep(SceneObject& point, std::string_view who);
    // Arrow `index` of level `level` (a child of the level root's "Arrows") on or off.
    static void SetArrow(const LevelManager& manager, int level, int index, bool on, std::string_view who);

    // Gives the wall's renderer `material` (logs a wall without a renderer).
    static void SetWallMaterial(const Ref<SceneObject>& wall, const std::shared_ptr<Material>& material,
                                std::string_view who);
    // Enables or disables the wall's mesh collider.
    static void SetWallCollider(const Ref<SceneObject>& wall, bool enabled, std::string_view who);

    // The rigid body of the scene object "PlayerCar".
    static RigidBody* PlayerCarBody(std::string_view who);
    // The vehicle controller on the level manager's mainPlayerCar.
    static VehicleController* Vehicle(const LevelManager& manager, std::string_view who);
};
