#pragma once

#include <string_view>

#include "flow/FailReason.h"

class Collider;
class Component;
class LevelManager;
class PlayerController;
class SceneObject;
class Transform;

// How the characters reach the level: the level manager and the walking controller on the scene object
// named "ScriptManager", looked up each time (the characters outlive neither, and hold no pointer to
// them). Main thread only.
class ScriptLinks {
public:
    static LevelManager* Manager();
    static PlayerController* Controller();
    // The walking controller's PlayerBody, or nullptr.
    static SceneObject* PlayerBody();
    // The level manager's CurrentLevel; 0 without a level manager.
    static int CurrentLevel();

    // Start the level manager's LevelComplete / LevelFailed on `caller`, so they end with the caller's
    // object; a failure stores why, for the failed screen. Without a level manager: one log line naming
    // the caller, and nothing else.
    static void StartLevelComplete(Component& caller);
    static void StartLevelFailed(Component& caller, FailReason reason = FailReason::TimeUp);

    // The object a contact or trigger report names: the collider's own object, and the object of the
    // body it belongs to when that differs (a limb of a figure belongs to the figure's body).
    static bool IsTagged(const Collider& collider, std::string_view tag);
    static bool IsNamed(const Collider& collider, std::string_view name);

    // Straight-line distance from `from` to the player's body; a very large number without one.
    static float DistanceToPlayer(const Transform& from);
    // Turns `who` about its up axis to face `target`, staying upright.
    static void Face(Transform& who, const Transform& target);
};
