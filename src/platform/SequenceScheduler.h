#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Compat.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/Time.h"

enum class WaitKind { ScaledTime, RealTime, NextFrame, Condition };

// The scheduler's record of one started sequence (and whatever it awaits).
struct SequenceEntry {
    std::uint64_t id = 0;
    const TimeState* clock = nullptr;    // whose clock its waits count
    Handle owner;                        // the component that started it
    std::coroutine_handle<> root;        // owned: destroying it destroys every awaited child too
    std::coroutine_handle<> resumePoint; // the innermost coroutine waiting to go on
    WaitKind kind = WaitKind::NextFrame;
    double until = 0.0;
    std::uint64_t suspendFrame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool finished = false;
    bool cancelled = false;
};

// The started sequences of one runtime: it runs each to its first wait when started, resumes the due
// ones once per frame and frees the ended ones. Cancelling only marks an entry; the coroutine frames go
// at the next Collect, never under a sequence that is running.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    // Takes the coroutine and runs it at once up to its first wait; returns the new sequence's id.
    std::uint64_t Start(const TimeState& clock, Handle owner,
                        std::coroutine_handle<Sequence::promise_type> body);
    void Stop(std::uint64_t id);
    void StopOwnedBy(Handle owner);
    void StopAll();
    // Cancels the sequences whose owner is gone or whose owner's object is inactive.
    void CancelInactiveOwners();
    // Resumes every sequence whose wait has passed on `clock`, in start order. Sequences started during
    // the walk have already run to their first wait and are not visited.
    void ResumeDue(const TimeState& clock);
    // Frees the coroutines of ended and cancelled sequences.
    void Collect();
    std::size_t runningCount() const;

private:
    std::vector<std::unique_ptr<SequenceEntry>> m_entries;
    std::uint64_t m_nextId = 1;
};
