#include "characters/OnFootButtons.h"

#include "characters/ScriptLinks.h"
#include "flow/LevelManager.h"
#include "platform/SceneObject.h"

void OnFootButtons::OnLateFrame() {
    const SceneObject* body = ScriptLinks::PlayerBody();
    // The walking controls are up only once the story is read: the strikes come with them.
    const LevelManager* manager = LevelManager::instance.get();
    const bool walking = !manager || !manager->joystick || manager->joystick->IsActive();
    const bool onFoot = body && body->IsActive() && walking;
    for (SceneObject* child : object().children()) {
        if (child->IsActivatedSelf() != onFoot) {
            child->SetActivated(onFoot);
        }
    }
}
