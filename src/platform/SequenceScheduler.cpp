/*
 * Drives started coroutines through a list of heap-held entries. Start runs a body to its first
 * wait, which fills in the entry; ResumeDue tests that wait against the clock and resumes the
 * innermost coroutine. The stop methods and CancelInactiveOwners only set a mark, which ResumeDue
 * honours by skipping the entry and Collect by freeing it. The running flag is raised around each
 * resume and keeps Collect away from a frame that is executing.
 */
#include "platform/SequenceScheduler.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/SceneObject.h"

SequenceScheduler::~SequenceScheduler() {
    StopAll();
    Collect();
}

std::uint64_t SequenceScheduler::Start(const TimeState& clock, Handle owner,
                                       std::coroutine_handle<Sequence::promise_type> body) {
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = m_nextId++;
    entry->clock = &clock;
    entry->owner = owner;
    entry->root = body;
    // Must come before resume(): the body may wait or await a child at once, and both read the
    // entry from the promise.
    body.promise().entry = entry.get();
    SequenceEntry* raw = entry.get();
    m_entries.push_back(std::move(entry));
    raw->running = true;
    body.resume();
    raw->running = false;
    return raw->id;
}

void SequenceScheduler::Stop(std::uint64_t id) {
    for (auto& entry : m_entries) {
        if (entry->id == id) {
            entry->cancelled = true;
        }
    }
}

void SequenceScheduler::StopOwnedBy(Handle owner) {
    for (auto& entry : m_entries) {
        if (entry->owner == owner) {
            entry->cancelled = true;
        }
    }
}

void SequenceScheduler::StopAll() {
    for (auto& entry : m_entries) {
        entry->cancelled = true;
        entry->running = false;
    }
}

// Counts suspended sequences as well, not just those with the running flag set; cancelled ones
// drop out before Collect frees them.
std::size_t SequenceScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->finished && !e->cancelled; }));
}

void SequenceScheduler::CancelInactiveOwners() {
    for (auto& entry : m_entries) {
        if (entry->finished || entry->cancelled) {
            continue;
        }
        // The cast relies on Start having been given a component's handle. Resolving it on each
        // pass lets a destroyed owner show up as null.
        auto* owner = static_cast<Component*>(Object::Resolve(entry->owner));
        if (!owner || !owner->object().IsActive()) {
            entry->cancelled = true;
        }
    }
}

void SequenceScheduler::ResumeDue(const TimeState& clock) {
    const std::uint64_t frame = clock.frameNumber;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Refers to the heap entry, not the vector slot, so it stays valid when a resumed body
        // starts another sequence and the vector grows.
        SequenceEntry& e = *m_entries[i];
        if (e.finished || e.cancelled || e.running || !e.resumePoint || e.suspendFrame >= frame) {
            continue;
        }
        bool due = false;
        switch (e.kind) {
        case WaitKind::ScaledTime:
            // With until at 10.5, a clock that has drifted to 10.4999995 still counts as due.
            due = clock.time + TimeState::kDueTolerance >= e.until;
            break;
        case WaitKind::RealTime:
            due = clock.realTime + TimeState::kDueTolerance >= e.until;
            break;
        case WaitKind::NextFrame:
            due = true;
            break;
        case WaitKind::Condition:
            due = !e.condition || e.condition();
            break;
        }
        if (!due) {
            continue;
        }
        auto point = e.resumePoint;
        // The old wait is cleared before resuming because the body may record its next one in the
        // same fields; clearing afterwards would erase it.
        e.resumePoint = {};
        e.condition = nullptr;
        e.running = true;
        point.resume();
        e.running = false;
    }
}

void SequenceScheduler::Collect() {
    auto dead = [](const std::unique_ptr<SequenceEntry>& e) {
        return (e->finished || e->cancelled) && !e->running;
    };
    // Coroutine handles free nothing by themselves, so each root is destroyed explicitly while its
    // entry, which the promises point to, still exists. Erasing the entries is a separate pass.
    for (auto& entry : m_entries) {
        if (dead(entry) && entry->root) {
            auto root = entry->root;
            entry->root = {};
            root.destroy();
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), dead), m_entries.end());
}
