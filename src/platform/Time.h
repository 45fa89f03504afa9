#pragma once

#include <cstdint>

// The clock game code reads. Scaled time stops at time scale 0; real time never does. Inside
// OnPhysicsStep, deltaTime() is the fixed physics step. Values change only between frames, at the start
// of each frame.
struct TimeState {
    double time = 0.0;          // scaled seconds since start
    double realTime = 0.0;      // real seconds since start
    float deltaTime = 0.0f;     // scaled step of this frame
    float realDeltaTime = 0.0f; // real step of this frame
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    int targetFrameRate = 60;
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double realtimeSinceStartup();
    static float timeScale();
    // Negative or non-finite scales are refused and logged; 0 stops scaled time and physics.
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static std::uint64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};
