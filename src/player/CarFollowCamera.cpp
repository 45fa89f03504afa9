/*
 * Runs the shared follow step with `lookHeight` left at 0, so the camera looks at the target's own
 * position.
 */
#include "player/CarFollowCamera.h"

#include "platform/Time.h"
#include "player/CameraMath.h"

void CarFollowCamera::OnLateFrame() {
    if (!target) {
        return;
    }
    player::SmoothFollowStep(transform(), target->transform(), distance, height, rotationDamping,
                             heightDamping, Time::FrameStep());
}
