#include "characters/OnFootButtons.h"

#include "characters/ScriptLinks.h"
#include "platform/SceneObject.h"

void OnFootButtons::OnLateFrame() {
    const SceneObject* body = ScriptLinks::PlayerBody();
    const bool onFoot = body && body->IsActive();
    for (SceneObject* child : object().children()) {
        if (child->IsActivatedSelf() != onFoot) {
            child->SetActivated(onFoot);
        }
    }
}
