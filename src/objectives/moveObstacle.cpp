/*
 * Turns its object by speed times frame time each frame.
 */
#include "objectives/moveObstacle.h"

#include "platform/Time.h"
#include "platform/Transform.h"

void moveObstacle::OnFrame() {
    transform().RotateAboutUp(speed * Time::FrameStep());
}
