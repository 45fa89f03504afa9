#include "player/SmoothFollowCamera.h"

#include "platform/Time.h"
#include "player/CameraMath.h"

void SmoothFollowCamera::OnLateFrame() {
    if (!target) {
        return;
    }
    player::SmoothFollowStep(transform(), target->transform(), distance, height, rotationDamping,
                             heightDamping, Time::FrameStep());
}
