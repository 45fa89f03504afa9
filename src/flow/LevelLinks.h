#pragma once

#include <string>
#include <string_view>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

class LevelManager;
class VehicleController;

// How the level manager and the layers above it reach the parts of the gameplay scene they share: the
// components on "ScriptManager", the step arrows of a level root and the car's vehicle controller. Every
// lookup is made at the moment of use (objects come and go with the level), and missing scene data gives
// one log line that starts with `who` and a null result, so a broken scene leaves a step undone instead of
// ending the game.
class LevelLinks {
public:
    // The first T on the active "ScriptManager"; `what` names T in the log line ("a level manager").
    template <class T> static T* OnScriptManager(std::string_view who, std::string_view what) {
        SceneObject* holder = FindObject("ScriptManager");
        T* found = holder ? holder->Get<T>() : nullptr;
        if (!found) {
            Missing(who, "no \"ScriptManager\" with " + std::string(what) + " in the scene");
        }
        return found;
    }

    // Arrow `index` of level `level` (a child of the level root's "Arrows") on or off; a level number
    // outside 1 to 10 does nothing.
    static void SetArrow(const LevelManager& manager, int level, int index, bool on, std::string_view who);
    // The vehicle controller on the level manager's mainPlayerCar.
    static VehicleController* Vehicle(const LevelManager& manager, std::string_view who);

    static void Missing(std::string_view who, const std::string& what);
};
