/*
 * Lets game code steer an agent of the navigation world through a component, and carries the
 * result to the object's transform. OnEnable creates the agent and OnDisable releases it; in
 * between, calls are forwarded to it. SyncFromTransform must run before the agent moves and
 * SyncToTransform after, because the first treats a transform that differs from m_written as a
 * request to warp, and the second records there what it writes.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/navigation/NavigationWorld.h"

#include <algorithm>
#include <cmath>

namespace {
// A transform this far from where the agent put it was moved by game code.
constexpr float kMovedByOthers = 1e-3f;
} // namespace

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other), speed(other.speed), acceleration(other.acceleration),
      angularSpeed(other.angularSpeed), stoppingDistance(other.stoppingDistance), radius(other.radius),
      height(other.height), updateRotation(other.updateRotation) {}

void NavMeshAgent::OnEnable() {
    NavigationWorld* world = Services::Get<NavigationWorld>();
    if (!world) {
        Log::Warning("Navigation: no navigation world is installed; agent \"" + name() + "\" will not move");
        // m_agent stays null, so nothing moves until a later OnEnable finds a world.
        return;
    }
    NavAgentParams params;
    params.radius = radius;
    params.height = height;
    params.speed = speed;
    params.acceleration = acceleration;
    params.stoppingDistance = stoppingDistance;
    m_agent = world->CreateAgent(transform().position(), params);
    // Without this starting value the first SyncFromTransform would compare against a stale
    // position and warp the agent.
    m_written = transform().position();
}

void NavMeshAgent::OnDisable() {
    m_agent.reset();
}

void NavMeshAgent::PushSettings() {
    if (m_agent->speed() != speed) {
        m_agent->SetSpeed(speed);
    }
    if (m_agent->acceleration() != acceleration) {
        m_agent->SetAcceleration(acceleration);
    }
    if (m_agent->stoppingDistance() != stoppingDistance) {
        m_agent->SetStoppingDistance(stoppingDistance);
    }
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!m_agent) {
        return false;
    }
    // Pushed here as well as in SyncFromTransform, so the agent has the current speed and limits
    // when it takes the destination.
    PushSettings();
    return m_agent->SetDestination(target);
}

Vec3 NavMeshAgent::destination() const {
    return m_agent ? m_agent->destination() : transform().position();
}

void NavMeshAgent::ResetPath() {
    if (m_agent) {
        m_agent->ResetPath();
    }
}

bool NavMeshAgent::hasPath() const {
    return m_agent && m_agent->hasPath();
}

float NavMeshAgent::remainingDistance() const {
    return m_agent ? m_agent->remainingDistance() : 0.0f;
}

bool NavMeshAgent::isStopped() const {
    return m_agent && m_agent->isStopped();
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (m_agent) {
        m_agent->SetStopped(stopped);
    }
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!m_agent) {
        return false;
    }
    const bool onMesh = m_agent->Warp(position);
    // The transform takes the agent's resulting position, not the one asked for; recording it
    // keeps the next sync from warping again.
    transform().SetPosition(m_agent->position());
    m_written = transform().position();
    return onMesh;
}

Vec3 NavMeshAgent::velocity() const {
    return m_agent ? m_agent->velocity() : Vec3{0.0f};
}

bool NavMeshAgent::isOnNavMesh() const {
    return m_agent && m_agent->isOnNavMesh();
}

void NavMeshAgent::SyncFromTransform() {
    if (!m_agent) {
        return;
    }
    PushSettings();
    const Vec3 position = transform().position();
    if (glm::distance(position, m_written) > kMovedByOthers) {
        m_agent->Warp(position);
        m_written = position;
    }
}

void NavMeshAgent::SyncToTransform(float deltaTime) {
    if (!m_agent) {
        return;
    }
    const Vec3 position = m_agent->position();
    // A non-finite position never reaches the transform, and an agent that stood still causes no
    // write.
    if (math::IsFinite(position) && glm::distance(position, transform().position()) > 0.0f) {
        transform().SetPosition(position);
        m_written = transform().position();
    }
    const Vec3 v = m_agent->velocity();
    if (!updateRotation || !(deltaTime > 0.0f) || v.x * v.x + v.z * v.z < 0.01f) {
        return;
    }
    // Heading 0 looks along +Z and grows towards +X.
    const float wanted = std::atan2(v.x, v.z) * math::kRadToDeg;
    const Vec3 forward = transform().forward();
    const float current = std::atan2(forward.x, forward.z) * math::kRadToDeg;
    float turn = std::remainder(wanted - current, 360.0f);
    // At 120 degrees per second and a 0.02 s step the turn is capped at 2.4 degrees; the max keeps
    // a negative rate from inverting the clamp bounds.
    const float most = std::max(angularSpeed, 0.0f) * deltaTime;
    turn = std::clamp(turn, -most, most);
    if (turn != 0.0f) {
        // World space keeps this a yaw about the vertical even when the object is tilted.
        transform().Rotate(Vec3{0.0f, turn, 0.0f}, Transform::Space::World);
    }
}
