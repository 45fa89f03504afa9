/*
 * Holds calls to be made later, each tied to a target object and a key, in the order they were
 * scheduled. Schedule appends an entry, Cancel only marks entries, and RunDue makes the due calls
 * and then erases the entries that were cancelled or whose target no longer resolves. Times are
 * compared on the clock passed in, so Schedule and RunDue must be given the same one.
 */
#include "platform/DelayedCalls.h"

#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/Log.h"

void DelayedCalls::Schedule(const Component& target, std::string key, std::function<void()> call, float delay,
                            float interval, const TimeState& clock) {
    if (!std::isfinite(delay) || !std::isfinite(interval)) {
        Log::Error("ignored a delayed call on \"" + target.name() + "\" with a non-finite time");
        return;
    }
    if (interval == 0.0f) {
        Log::Warning("a repeated call on \"" + target.name() + "\" needs a positive interval; it runs once");
    }
    // A negative delay counts as zero: -1 at time 10 gives a due time of 10, and the frame number
    // still holds the call back until a later frame.
    m_calls.push_back(Call{target.handle(), std::move(key), std::move(call),
                           clock.time + std::max(0.0f, delay), interval, clock.frameNumber});
}

void DelayedCalls::Cancel(Handle target, const std::string& key) {
    // Entries are marked, not erased, because a running call may cancel others while RunDue walks
    // the vector by index.
    for (Call& e : m_calls) {
        if (e.target == target && (key.empty() || e.key == key)) {
            e.cancelled = true;
        }
    }
}

bool DelayedCalls::Has(Handle target, const std::string& key) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& e) {
        return !e.cancelled && e.target == target && (key.empty() || e.key == key);
    });
}

void DelayedCalls::RunDue(const TimeState& clock) {
    // Calls scheduled during the loop land beyond this count and wait for a later RunDue.
    const std::size_t count = m_calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        Call& e = m_calls[i];
        if (e.cancelled) {
            continue;
        }
        if (!Object::Resolve(e.target)) {
            e.cancelled = true;
            continue;
        }
        if (e.madeInFrame >= clock.frameNumber || clock.time + TimeState::kDueTolerance < e.due) {
            continue;
        }
        // Settled before the call runs, since `e` may dangle afterwards. Repeats count from the
        // due time, not from now: due 1.0, interval 0.5, run at 1.02, next due 1.5.
        if (e.interval > 0.0f) {
            e.due += e.interval;
        } else {
            e.cancelled = true;
        }
        // The call may schedule more calls and so move the vector; call a copy.
        const std::function<void()> call = e.call;
        call();
    }
    m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(),
                                 [](const Call& e) { return e.cancelled || !Object::Resolve(e.target); }),
                  m_calls.end());
}
