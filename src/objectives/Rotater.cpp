/*
 * Scales the turn by the frame's time step: at 20 degrees per second, a 0.05 s frame turns the
 * object by 1 degree.
 */
#include "objectives/Rotater.h"

#include "platform/Time.h"
#include "platform/Transform.h"

void Rotater::OnFrame() {
    transform().RotateAboutUp(MoveSpeed * Time::FrameStep());
}
