#pragma once

class LevelManager;
class SceneObject;

namespace scenes::world {

class WorldBuilder;

// The areas of the world, one file each. Every builder puts its area under `world` and fills the level
// manager's fields that belong to it. Layout (metres, +Z north, +X east): the house at the origin with
// its garden and the pond to the east; the city north of it (x -200..200, z 24..406); the country road
// west from the city's edge to the village (x -800..-500, z -150..150).
void BuildHouse(WorldBuilder& builder, SceneObject& world, LevelManager& manager);
void BuildCity(WorldBuilder& builder, SceneObject& world, LevelManager& manager);
void BuildRoads(WorldBuilder& builder, SceneObject& world, LevelManager& manager);
void BuildVillage(WorldBuilder& builder, SceneObject& world, LevelManager& manager);
// The invisible walls around all of it.
void BuildBounds(WorldBuilder& builder, SceneObject& world);

} // namespace scenes::world
