/*
 * Polls the joystick until its first use, then records that and hides the hint.
 */
#include "player/MoveHint.h"

#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/controls/Joystick.h"

void MoveHint::OnLateFrame() {
    const Joystick* stick = joystick.get();
    // A nonzero value counts even while the stick isn't held.
    if (!stick || (!stick->held() && stick->value() == Vec2(0.0f))) {
        return;
    }
    Settings::WriteInt(kShownKey, 1);
    Settings::Save();
    object().SetActivated(false);
}
