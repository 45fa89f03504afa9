#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Time.h"

class Component;

// The CallLater/CallEvery calls of one runtime. A call is keyed by its target and the method it names
// (an empty key in Cancel/Has means every call of the target); it never runs in the frame it was made
// in, and it ends with its target or when cancelled.
class DelayedCalls {
public:
    // `interval` > 0 repeats the call every `interval` seconds; otherwise it runs once.
    void Schedule(const Component& target, std::string key, std::function<void()> call, float delay,
                  float interval, const TimeState& clock);
    void Cancel(Handle target, const std::string& key);
    bool Has(Handle target, const std::string& key) const;
    // Runs the calls made before this frame whose time has come, in the order they were made.
    void RunDue(const TimeState& clock);
    void Clear() { m_calls.clear(); }

private:
    struct Call {
        Handle target;
        std::string key;
        std::function<void()> call;
        double due;
        float interval;
        std::uint64_t madeInFrame;
        bool cancelled = false;
    };
    std::vector<Call> m_calls;
};
