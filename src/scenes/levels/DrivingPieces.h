#pragma once

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class LevelManager;

// The pieces the driving levels add to their roots: a goal the car can drive into, the bags that are
// loaded when the drive starts, and rails where a level keeps the car on a road.
namespace scenes::levels {

struct LevelSite;

// Where the player gets into the car: its gate's glow, or the car itself when there is none.
SceneObject* CarGate(const LevelManager& manager);

// Makes a level's interaction point `goal` a box of `size` on the road (its trigger and its marker),
// so that a car on any lane of the street drives into it.
void DriveGoal(SceneObject& goal, const Vec3& size);

// The level manager's group of objects hidden when the drive starts (`group`), moved under the level's
// root and holding two bags at `at`: they are put in the car as the family gets in.
void LoadedBags(LevelSite& site, const Vec3& at, const Ref<SceneObject>& group);

// A solid rail from `a` to `b` (XZ), standing on ground at height `y`.
void Rail(LevelSite& site, const Vec2& a, const Vec2& b, float y);

} // namespace scenes::levels
