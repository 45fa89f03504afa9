/*
 * Keeps a component's enabled state in step with its hooks and passes sequences and delayed calls
 * on to the runtime of its object. The forwarding calls use m_object without a test, so the
 * component must be attached first.
 */
#include "platform/Component.h"

#include "platform/Runtime.h"
#include "platform/SceneObject.h"

// The other members keep their defaults, so a copy has no object and none of its hooks count as
// run.
Component::Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return m_object->transform();
}

const std::string& Component::name() const {
    return m_object->name();
}

bool Component::IsRunning() const {
    return m_enabled && !destroyed() && m_object && m_object->IsActive();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled || destroyed()) {
        return;
    }
    // Stored even when the object is inactive or OnCreate has not run; the hooks are then left out
    // here.
    m_enabled = enabled;
    if (!m_object || !m_object->IsActive() || !m_created) {
        return;
    }
    // m_enableOn pairs the two hooks. It changes before the hook is called, so a nested
    // SetEnabled(false) inside OnEnable still runs OnDisable.
    if (enabled && !m_enableOn) {
        m_enableOn = true;
        OnEnable();
        m_object->runtime().QueueStart(*this);
    } else if (!enabled && m_enableOn) {
        m_enableOn = false;
        OnDisable();
    }
}

std::uint64_t Component::StartSequence(Sequence sequence) {
    return m_object->runtime().StartSequence(*this, std::move(sequence));
}

void Component::StopSequence(std::uint64_t id) {
    m_object->runtime().StopSequence(id);
}

void Component::StopAllSequences() {
    m_object->runtime().StopSequencesOf(*this);
}

void Component::ScheduleCall(std::string key, std::function<void()> call, float delay, float interval) {
    m_object->runtime().ScheduleCall(*this, std::move(key), std::move(call), delay, interval);
}

void Component::CancelScheduledCalls(const std::string& key) {
    m_object->runtime().CancelScheduledCalls(*this, key);
}

bool Component::HasScheduledCalls(const std::string& key) const {
    return m_object->runtime().HasScheduledCalls(*this, key);
}
