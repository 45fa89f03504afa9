#include <string>

#include "platform/Runtime.h"
#include "scenes/gameplay/GameplayParts.h"

namespace scenes {

// Every level root starts with its start, its interaction point and the holder of its step arrows; the
// level's builder (scenes/levels) places them and adds the rest.
SceneObject& BuildLevelRoot(Runtime& runtime, SceneObject& parent, int level) {
    SceneObject& root = runtime.CreateObject("Level" + std::to_string(level), &parent);
    SceneObject& spawn = runtime.CreateObject("SpawnPoint", &root);
    spawn.transform().SetLocalPosition(Vec3(0.0f, 0.0f, -4.0f + static_cast<float>(level)));
    runtime.CreateObject("TriggerPoint", &root).transform().SetLocalPosition(Vec3(5.0f, 0.0f, 5.0f));
    // Each level's builder adds its step arrows.
    runtime.CreateObject("Arrows", &root);
    root.SetActivated(false);
    return root;
}

} // namespace scenes
