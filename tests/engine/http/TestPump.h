#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Pumps until `done` holds or a generous bound passes: real sockets need real time, but a broken client
// must fail the test rather than hang it (long enough that a busy machine never reaches it). Returns
// whether `done` held.
inline bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done,
                      double maxSeconds = 60.0) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
