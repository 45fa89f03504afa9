/*
 * Switches the object's children together, calling SetActivated only where a child's own flag
 * differs.
 */
#include "player/SwipeAreaView.h"

void SwipeAreaView::OnLateFrame() {
    const bool walking = joystick && joystick->IsActive() && !(messages && messages->IsActive());
    for (SceneObject* child : object().children()) {
        if (child->IsActivatedSelf() != walking) {
            child->SetActivated(walking);
        }
    }
}
