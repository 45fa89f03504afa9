/*
 * Sets the target once, on creation; nothing here reapplies it later.
 */
#include "player/FrameRateSetter.h"

#include "platform/Time.h"

void FrameRateSetter::OnCreate() {
    Time::SetFrameRateTarget(kFrameRate);
}
