/*
 * Runs the area builders in turn on one shared WorldBuilder, each hanging its objects under the
 * same root.
 */
#include "scenes/world/GameWorld.h"

#include "platform/Runtime.h"
#include "scenes/world/WorldAreas.h"
#include "scenes/world/WorldBuilder.h"

namespace scenes {

SceneObject& BuildGameWorld(Runtime& runtime, LevelManager& manager) {
    world::WorldBuilder builder(runtime);
    SceneObject& root = builder.Group(nullptr, "World");
    world::BuildHouse(builder, root, manager);
    world::BuildCity(builder, root, manager);
    world::BuildRoads(builder, root, manager);
    world::BuildVillage(builder, root, manager);
    // The bounds fill none of the manager's fields, so they need only the builder and root.
    world::BuildBounds(builder, root);
    return root;
}

} // namespace scenes
