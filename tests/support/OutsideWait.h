#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Waiting on something outside the game's frames: another process, the X server, real files and sockets.
// The bound only keeps a broken run from hanging the suite; it is long, so that a busy machine (two cores,
// other builds, the sanitizers) never reaches it in a healthy run.
inline constexpr std::chrono::seconds kOutsideBound{60};

// Runs `between` (a frame, a pump; may be empty) and polls `done` every `step` until it holds or `bound`
// passes. Whether `done` held.
inline bool WaitOutside(const std::function<bool()>& done, const std::function<void()>& between = {},
                        std::chrono::milliseconds step = std::chrono::milliseconds(5),
                        std::chrono::steady_clock::duration bound = kOutsideBound) {
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return done();
        }
        if (between) {
            between();
        }
        std::this_thread::sleep_for(step);
    }
    return true;
}
