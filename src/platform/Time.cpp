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

float Time::deltaTime() {
    const TimeState& t = State();
    return t.inPhysicsStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return State().realDeltaTime;
}
double Time::time() {
    return State().time;
}
double Time::realtimeSinceStartup() {
    return State().realTime;
}
float Time::timeScale() {
    return State().timeScale;
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
std::uint64_t Time::frameCount() {
    return State().frameCount;
}
int Time::targetFrameRate() {
    return State().targetFrameRate;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Error("ignored time scale " + std::to_string(scale) + ": it must be zero or positive");
        return;
    }
    State().timeScale = scale;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}
