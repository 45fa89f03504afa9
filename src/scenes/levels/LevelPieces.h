#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "player/CarryPose.h"
#include "scenes/art/CharacterFigures.h"
#include "scenes/levels/LevelData.h"

class Button;
class GlowPoint;
class LevelManager;
class Runtime;
class SceneObject;
class TriggerObject2;
class TriggerObject3;

// The building blocks every level root is made of: glowing trigger volumes, the hand buttons bound to
// them, props, task triggers and task points, step arrows, cut scenes and townspeople. Positions are
// local to the level root, which sits at the world's origin, so they read as world coordinates.
namespace scenes::levels {

// What a level's builder works on: its root (already holding "SpawnPoint", "TriggerPoint" with its
// glow point and hand button, and an empty "Arrows"), the level manager with the scene's shared objects
// (the world's areas, the car, the player bodies, the interface), and the placements read from the
// level's file.
struct LevelSite {
    Runtime& runtime;
    LevelManager& manager;
    SceneObject& root;
    GlowPoint& point;
    int level;
    const LevelData& data;
};

// The spawn point where the level's file puts it, turned as it says.
void PlaceSpawn(LevelSite& site);

// The level file's step arrows, in order ("Arrow1", "Arrow2", ...), each turned to the object its goal
// names: `goals` gives the object for each goal name the level's schema lists.
void StepArrows(LevelSite& site, const std::vector<std::pair<std::string_view, SceneObject*>>& goals);

// A glowing disc under `parent`: the marker that shows where to go.
void Marker(Runtime& runtime, SceneObject& parent, const Vec3& size);

// A trigger volume of `size` at `local` under `parent`, with its marker (the first child).
SceneObject& Volume(Runtime& runtime, SceneObject& parent, const std::string& name, const Vec3& local,
                    const Vec3& size, bool active = true);

// A point's hand button: bottom right, hidden until the player stands in the point.
Button& HandButton(Runtime& runtime, LevelManager& manager);

// A small greybox prop.
SceneObject& Prop(Runtime& runtime, SceneObject& parent, const std::string& name, const Vec3& local,
                  bool active);

// What a player's figure holds in its hands hangs from here: the figure under the `body`, which leans
// and bobs with the clips.
SceneObject& Hands(SceneObject& body);

// `item` (under the player's `body`, from Hands) is held in `grip` while it is shown.
void Carry(SceneObject& body, SceneObject& item, CarryPose::Grip grip);
// The same for what the level's objective hands over by setting the carrying flag alone: it shows while
// the site's level runs and the player carries.
void CarryWhileCarrying(const LevelSite& site, SceneObject& body, SceneObject& item, CarryPose::Grip grip);

// A task trigger ("TaskTrigger") with its hand button.
TriggerObject2& TaskTrigger(Runtime& runtime, LevelManager& manager, SceneObject& root, const Vec3& local,
                            bool active);

// A task point ("TaskPoint"), inactive until its task trigger opens it, with its hand button.
TriggerObject3& TaskPoint(Runtime& runtime, LevelManager& manager, SceneObject& root, const Vec3& local);

// Step arrow `index` (1-based, "Arrow<index>" under the root's "Arrows"), standing at `at` and turned
// toward `goal` every frame; only the first is shown at the start.
SceneObject& StepArrow(LevelSite& site, int index, const Vec3& at, SceneObject& goal);

// A point `metres` from `from` on the way to `to`: where a step's arrow stands so that it shows ahead of
// the player who has just finished the step before.
Vec3 Along(const Vec3& from, const Vec3& to, float metres = 4.0f);

// How long a level's cut scene plays before it hands back to play.
inline constexpr float kCutSceneLength = 10.0f;

// Who plays in a cut scene, in world coordinates: the father standing where the glow point is, facing
// `heading` (degrees); a neighbour who walks up from `neighbourFrom`, greets him, hands him the food
// and hurries off to `neighbourTo` when the troublemakers turn up from `trouble` (where the camera
// looks for them in the scene's second half).
struct CutSceneCast {
    Vec3 father{0.0f};
    float heading = 0.0f;
    Vec3 neighbourFrom{0.0f};
    Vec3 neighbourTo{0.0f};
    PersonLook neighbour;
    Vec3 trouble{0.0f};
};

// The cut scene on `scene` (shown by the glow point): the father and the neighbour as greybox figures
// with the food parcel, a clip of kCutSceneLength that moves them and, when this is the level being
// played, the cut-scene camera; the clip's end hands back to play (the level manager's
// Lvl4CutSceneEnded).
void CutScene(LevelSite& site, SceneObject& scene, const CutSceneCast& cast);

// The story levels' shared step: the glow point starts `cutScene`, whose end shows the food in the
// father's hand and the task trigger it returns (at `taskAt`, inactive until then). `troublemakers`
// stays hidden until the cut scene puts the player away, so they arrive in it.
SceneObject& CutSceneStep(LevelSite& site, SceneObject& cutScene, const CutSceneCast& cast,
                          const Vec3& taskAt, SceneObject& troublemakers);

// A townsperson (a fighter or a bystander) that walks to `spot`, then stays at one of two further
// points; two blows knock either kind down.
void Townsperson(Runtime& runtime, SceneObject& root, const std::string& name, const Vec3& at, float heading,
                 bool fighter, const PersonLook& look, const Vec3& spot, const Vec3& away);
// A bystander that walks to `spot` and then to one of its patrol points, `away` and then `refuges`
// ("<name>Point1"...), and, scared, runs to whichever of them leads it away from the player: several points
// spread round it, some metres off, on walkable ground. Without refuges it is a Townsperson.
void Bystander(Runtime& runtime, SceneObject& root, const std::string& name, const Vec3& at, float heading,
               const PersonLook& look, const Vec3& spot, const Vec3& away, const std::vector<Vec3>& refuges);

} // namespace scenes::levels
