#include "platform/Time.h"

#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/Runtime.h"

namespace {
TimeState& State() {
    return Runtime::Current()->time();
}
} // namespace

float Time::FrameStep() {
    const TimeState& t = State();
    return t.inPhysicsStep ? t.physicsStepLength : t.frameStep;
}
float Time::RealFrameStep() {
    return State().realFrameStep;
}
double Time::SinceStart() {
    return State().time;
}
double Time::RealSinceStart() {
    return State().realTime;
}
float Time::Scale() {
    return State().timeScale;
}
float Time::PhysicsStepLength() {
    return State().physicsStepLength;
}
std::uint64_t Time::FrameNumber() {
    return State().frameNumber;
}
int Time::FrameRateTarget() {
    return State().frameRateTarget;
}

void Time::SetScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Error("ignored time scale " + std::to_string(scale) + ": it must be zero or positive");
        return;
    }
    State().timeScale = scale;
}

void Time::SetFrameRateTarget(int framesPerSecond) {
    State().frameRateTarget = framesPerSecond;
}
