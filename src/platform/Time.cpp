/*
 * Gives static access to the clock held by the current runtime. Each call fetches that clock anew
 * through State(), which also checks the calling thread, so nothing is cached when the current
 * runtime changes. Without a runtime, getters answer with the fallback value given to FE_FAIL_IF
 * and setters change nothing.
 */
#include "platform/Time.h"

#include <cmath>
#include <string>

#include "platform/Check.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace {
// The current runtime's clock, on its own thread; nullptr when no runtime is current.
TimeState* State() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        return nullptr;
    }
    runtime->AssertOwnThread();
    return &runtime->time();
}
} // namespace

float Time::FrameStep() {
    const TimeState* t = State();
    FE_FAIL_IF(!t, "Time::FrameStep: no runtime is current; it reads 0", 0.0f);
    // Code shared by frame and physics callbacks gets the right step from one call: in a 0.016 s
    // frame it reads 0.016, but 0.02 inside a physics step of the default length. RealFrameStep
    // makes no such switch.
    return t->inPhysicsStep ? t->physicsStepLength : t->frameStep;
}
float Time::RealFrameStep() {
    const TimeState* t = State();
    FE_FAIL_IF(!t, "Time::RealFrameStep: no runtime is current; it reads 0", 0.0f);
    return t->realFrameStep;
}
// A double because a float near 100000 seconds moves in steps of about 0.008, roughly half a frame
// at 60 per second.
double Time::SinceStart() {
    const TimeState* t = State();
    FE_FAIL_IF(!t, "Time::SinceStart: no runtime is current; it reads 0", 0.0);
    return t->time;
}
double Time::RealSinceStart() {
    const TimeState* t = State();
    FE_FAIL_IF(!t, "Time::RealSinceStart: no runtime is current; it reads 0", 0.0);
    return t->realTime;
}
float Time::Scale() {
    const TimeState* t = State();
    // The fallback is 1, not 0, since 0 would read as stopped time.
    FE_FAIL_IF(!t, "Time::Scale: no runtime is current; it reads 1", 1.0f);
    return t->scale;
}
float Time::PhysicsStepLength() {
    const TimeState* t = State();
    // Taken from a fresh TimeState, so the fallback follows the struct's own initialiser.
    FE_FAIL_IF(!t, "Time::PhysicsStepLength: no runtime is current; it reads the default",
               TimeState{}.physicsStepLength);
    return t->physicsStepLength;
}
std::uint64_t Time::FrameNumber() {
    const TimeState* t = State();
    FE_FAIL_IF(!t, "Time::FrameNumber: no runtime is current; it reads 0", std::uint64_t{0});
    return t->frameNumber;
}
int Time::FrameRateTarget() {
    const TimeState* t = State();
    FE_FAIL_IF(!t, "Time::FrameRateTarget: no runtime is current; it reads the default",
               TimeState{}.frameRateTarget);
    return t->frameRateTarget;
}

void Time::SetScale(float scale) {
    TimeState* t = State();
    FE_FAIL_IF(!t, "Time::SetScale: no runtime is current; ignored");
    // The finite test is needed beside the sign test: NaN < 0 is false, and positive infinity is
    // not negative either.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Error("ignored time scale " + std::to_string(scale) + ": it must be zero or positive");
        return;
    }
    // Only the factor changes here; the frameStep already worked out for this frame stays as it
    // is.
    t->scale = scale;
}

void Time::SetFrameRateTarget(int framesPerSecond) {
    TimeState* t = State();
    FE_FAIL_IF(!t, "Time::SetFrameRateTarget: no runtime is current; ignored");
    t->frameRateTarget = framesPerSecond;
}
