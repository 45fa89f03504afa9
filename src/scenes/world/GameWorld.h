#pragma once

class LevelManager;
class Runtime;
class SceneObject;

namespace scenes {

// The gameplay scene's world under the root "World": the family house with its named walls, doors
// and see-through volumes, the garden and the pond "WaterProDaytime", the city, the country road with
// the gates "LevelTrigger" and "CityTrigger", the village on its lower and upper terrain, and the
// invisible bounds at the map's edges. Fills the level manager's world fields (PlayerHouse, CityScene,
// CityTerrain, VillageScene, the terrains, Water, the gates and the house walls). Walkable surfaces
// and obstacles feed the navigation mesh, which the navigation world builds on the first frame.
// Returns the root.
SceneObject& BuildGameWorld(Runtime& runtime, LevelManager& manager);

} // namespace scenes
