#pragma once

#include <string>
#include <vector>

class LevelManager;
class Runtime;
class SceneObject;

// Pieces of the gameplay scene, each in a file of its own.
namespace scenes {

inline constexpr int kCheckpointMessages = 6;

// Level N's root "Level<N>", inactive, with its children "SpawnPoint", "TriggerPoint" and "Arrows".
SceneObject& BuildLevelRoot(Runtime& runtime, SceneObject& parent, int level);

// The level's points, triggers and props, the car's tag, reach and exit spot, and the route guide, on the
// level roots and objects the level manager names. Call after the player rig, the car rig and the route
// line are built.
void BuildLevelObjectives(Runtime& runtime, LevelManager& manager);

// The story of level 1 to 10: two to four short strings, the first being the objective line. Empty for
// any other number.
const std::vector<std::string>& LevelStory(int level);
// The checkpoint message 1 to kCheckpointMessages; empty for any other number.
const std::vector<std::string>& CheckpointMessage(int number);

} // namespace scenes
