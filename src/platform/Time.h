#pragma once

#include <cstdint>

// The clock game code reads. Scaled time stops at time scale 0; real time never does. Inside
// OnPhysicsStep, frameStep() is the fixed physics step. Values change only between frames, at the start
// of each frame.
struct TimeState {
    // Clock sums drift by a few ulps over a session; a wait, a delayed call or a tick that is due "exactly
    // now" must not slip a frame because of it.
    static constexpr double kDueTolerance = 1e-6;

    double time = 0.0;          // scaled seconds since start
    double realTime = 0.0;      // real seconds since start
    float frameStep = 0.0f;     // scaled step of this frame
    float realFrameStep = 0.0f; // real step of this frame
    float scale = 1.0f;
    float physicsStepLength = 0.02f;
    int frameRateTarget = 60;
    std::uint64_t frameNumber = 0;
    bool inPhysicsStep = false;
};

class Time {
public:
    static float FrameStep();
    static float RealFrameStep();
    static double SinceStart();
    static double RealSinceStart();
    static float Scale();
    // Negative or non-finite scales are refused and logged; 0 stops scaled time and physics.
    static void SetScale(float scale);
    static float PhysicsStepLength();
    static std::uint64_t FrameNumber();
    static int FrameRateTarget();
    static void SetFrameRateTarget(int framesPerSecond);
};
