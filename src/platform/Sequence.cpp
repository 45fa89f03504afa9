#include "platform/Sequence.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/Runtime.h"

std::coroutine_handle<>
Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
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
    // The owner's runtime, which need not be the current one when the sequence was started from outside
    // a frame.
    Runtime* runtime = entry ? entry->runtime : nullptr;
    if (!entry || !runtime) {
        // Awaited outside a started sequence: nothing would ever resume it, so it simply stays parked
        // until its owner (whoever holds the Sequence) destroys it.
        Log::Error("a wait was awaited outside a started sequence");
        return;
    }
    entry->resumePoint = waiting;
    entry->kind = kind;
    entry->condition = std::move(condition);
    entry->suspendFrame = runtime->time().frameNumber;
    switch (kind) {
    case WaitKind::ScaledTime:
        entry->until = runtime->time().time + amount;
        break;
    case WaitKind::RealTime:
        entry->until = runtime->time().realTime + amount;
        break;
    case WaitKind::NextFrame:
    case WaitKind::Condition:
        entry->until = 0.0;
        break;
    }
}
