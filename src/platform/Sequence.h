#pragma once

#include <cstdint>
#include <functional>

#include "platform/Compat.h"
#include "platform/Object.h"

struct SequenceEntry;
// How a wait ends; the scheduler's own business.
enum class WaitKind;

// A timed routine: a C++20 coroutine that waits and resumes between frames.
//
//   Sequence Blink(Ref<SceneObject> light) {
//       for (;;) { light->SetActivated(!light->IsActivatedSelf()); co_await Wait(0.5f); }
//   }
//   component.StartSequence(Blink(lamp));
//
// A Sequence does nothing until it is started with Component::StartSequence (or StartSequence(owner,
// ...)), which runs its body at once up to its first wait, or until another sequence awaits it, which
// runs it as part of the awaiting one. It ends, never resumed again, when its owner's object is
// deactivated or destroyed; a deactivation made by the sequence itself lets the current step run to its
// next wait. An exception that escapes a sequence is logged and ends it.
class Sequence {
public:
    struct promise_type {
        SequenceEntry* entry = nullptr;
        std::coroutine_handle<> continuation;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence(Sequence&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a sequence runs it to completion as part of the awaiting one.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

    // Hands the coroutine to the scheduler; the Sequence is empty afterwards.
    std::coroutine_handle<promise_type> Release() {
        auto handle = m_handle;
        m_handle = {};
        return handle;
    }

private:
    explicit Sequence(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    std::coroutine_handle<promise_type> m_handle;
};

// What a sequence may await besides another sequence. Every wait resumes on a later frame than the one
// it was made in, at the "resume sequences" stage of the frame.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> waiting);
    void await_resume() const noexcept {}
};

// Ends on the first frame at which `seconds` of scaled time have passed since the wait began.
WaitAwaiter Wait(float seconds);
// As Wait, in real time: it goes on under time scale 0.
WaitAwaiter WaitReal(float seconds);
// Ends on the next frame.
WaitAwaiter NextFrame();
// Ends on the first later frame at which `condition` holds (checked once per frame): how a sequence waits
// for something outside the clock, such as a download.
WaitAwaiter WaitUntil(std::function<bool()> condition);
