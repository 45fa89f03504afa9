#include <string>

#include "platform/Runtime.h"
#include "scenes/GameplayParts.h"

namespace scenes {

// The greybox of each level (its points, props and characters) is added here by the issues that build
// them; for now every level has its start, its interaction point and three step arrows, the first shown.
SceneObject& BuildLevelRoot(Runtime& runtime, SceneObject& parent, int level) {
    SceneObject& root = runtime.CreateObject("Level" + std::to_string(level), &parent);
    SceneObject& spawn = runtime.CreateObject("SpawnPoint", &root);
    spawn.transform().SetLocalPosition(Vec3(0.0f, 0.0f, -4.0f + static_cast<float>(level)));
    runtime.CreateObject("TriggerPoint", &root).transform().SetLocalPosition(Vec3(5.0f, 0.0f, 5.0f));
    SceneObject& arrows = runtime.CreateObject("Arrows", &root);
    for (int arrow = 1; arrow <= 3; ++arrow) {
        runtime.CreateObject("Arrow" + std::to_string(arrow), &arrows).SetActivated(arrow == 1);
    }
    root.SetActivated(false);
    return root;
}

} // namespace scenes
