#pragma once

#include "platform/Math.h"

class LevelManager;
class Runtime;
class SceneObject;

namespace scenes {

// The six clips every player body holds, by name.
inline constexpr const char* kPlayerClips[] = {"Idle",   "Swim",           "SwimIdle",
                                               "Runing", "WalkingHolding", "Walk_Backward"};

// Turns `body` into a greybox figure about 1.8 m tall, feet at its origin, facing +Z: a "Figure" child
// holding "Head", "Body", "ArmL", "ArmR", "LegL" and "LegR" (limbs pivot at the shoulder and hip), an
// Animation with the six player clips ("Idle" the default), and a dynamic body that does not tip over:
// a RigidBody with its rotations frozen and a CapsuleCollider around the figure. Tagged "Player".
void BuildPlayerFigure(Runtime& runtime, SceneObject& body, const Vec4& shirt, const Vec4& trousers,
                       float scale);

// The player's part of the gameplay scene, on the objects the level manager names: both figures on
// DadPlayer and MomPlayer, the PlayerController on "ScriptManager", the walking camera on PlayerCamera
// (smooth follow of the level's body, camera shake), the joystick on `joystick` and a swipe pad under
// the touch controls, both fed into the controller, the water volume on "WaterProDaytime", and a ground
// slab tagged "ground" for the bodies to stand on. Call after the level manager's objects exist.
void BuildPlayerRig(Runtime& runtime, LevelManager& manager);

} // namespace scenes
