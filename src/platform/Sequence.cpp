/*
 * Links coroutines into chains that share one scheduler entry. An awaiting sequence passes its
 * entry down to the child and leaves its own handle there as the continuation. A wait made at any
 * depth writes its terms into that entry, and a child that ends hands control straight back to its
 * parent. The entry must be set before a body runs, since waits find their clock through it.
 */
#include "platform/Sequence.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/SequenceScheduler.h"

std::coroutine_handle<>
Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
    // Returning the continuation resumes the parent at once, in the same frame. If the entry is
    // cancelled the parent stays suspended, and the no-op handle below gives control back to
    // whoever called resume().
    if (promise.continuation && !(promise.entry && promise.entry->cancelled)) {
        return promise.continuation;
    }
    if (promise.entry && !promise.continuation) {
        promise.entry->finished = true;
    }
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a sequence ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("a sequence ended with an unknown exception");
    }
    // This runs before final_suspend, so FinalAwaiter already sees the mark and the parent does
    // not go on as if the child had succeeded.
    if (entry) {
        entry->cancelled = true;
    }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (m_handle) {
        m_handle.destroy();
    }
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    m_handle.promise().entry = parent.promise().entry;
    m_handle.promise().continuation = parent;
    return m_handle;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> waiting) {
    SequenceEntry* entry = waiting.promise().entry;
    // The owner's runtime's clock, which need not be the current runtime's when the sequence was started
    // from outside a frame.
    const TimeState* clock = entry ? entry->clock : nullptr;
    if (!entry || !clock) {
        // Awaited outside a started sequence: nothing would ever resume it, so it simply stays parked
        // until its owner (whoever holds the Sequence) destroys it.
        Log::Error("a wait was awaited outside a started sequence");
        return;
    }
    entry->resumePoint = waiting;
    entry->kind = kind;
    entry->condition = std::move(condition);
    // ResumeDue skips the entry until the frame number exceeds this one: Wait(0.0f) made in frame
    // 7 goes on in frame 8 at the earliest.
    entry->suspendFrame = clock->frameNumber;
    switch (kind) {
    case WaitKind::ScaledTime:
        // Kept as a deadline, not a countdown: at time 10.0, Wait(0.5f) gives 10.5.
        entry->until = clock->time + amount;
        break;
    case WaitKind::RealTime:
        entry->until = clock->realTime + amount;
        break;
    case WaitKind::NextFrame:
    case WaitKind::Condition:
        entry->until = 0.0;
        break;
    }
}

WaitAwaiter Wait(float seconds) {
    return {WaitKind::ScaledTime, seconds, {}};
}
WaitAwaiter WaitReal(float seconds) {
    return {WaitKind::RealTime, seconds, {}};
}
WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0, std::move(condition)};
}
