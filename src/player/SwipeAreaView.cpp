#include "player/SwipeAreaView.h"

void SwipeAreaView::OnLateFrame() {
    const bool walking = joystick && joystick->IsActive();
    for (SceneObject* child : object().children()) {
        if (child->IsActivatedSelf() != walking) {
            child->SetActivated(walking);
        }
    }
}
