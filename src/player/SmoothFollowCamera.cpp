/*
 * The follow step eases from the wanted pose that Restore puts back, not from where Apply last
 * moved the camera clear of walls.
 */
#include "player/SmoothFollowCamera.h"

#include "platform/Time.h"
#include "player/CameraMath.h"

void SmoothFollowCamera::OnLateFrame() {
    if (!target) {
        return;
    }
    m_clearance.Restore(transform());
    player::SmoothFollowStep(transform(), target->transform(), distance, height, rotationDamping,
                             heightDamping, Time::FrameStep(), lookHeight);
    m_clearance.Apply(transform(), *target, sightHeight, Time::FrameStep(), lookHeight);
}
