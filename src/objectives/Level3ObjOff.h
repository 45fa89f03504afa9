#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// Keeps LevelObjects off from the start until the first frame on which the player character is put away
// (inactive in the scene); from then on they stay on.
class Level3ObjOff : public Component {
public:
    Ref<SceneObject> LevelObjects;
    Ref<SceneObject> Player;

    void OnStart() override;
    void OnLateFrame() override;
};
