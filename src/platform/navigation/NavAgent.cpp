/*
 * Keeps a component's transform and a NavWalker in step: settings and outside moves go in before a
 * move, position and heading come out after it. Both halves rely on m_written, the position last
 * exchanged, to tell the component's own writes from moves by game code. The walker exists only
 * between OnEnable and OnDisable, and only if a navigation world was found; without it, queries
 * give neutral answers and commands do nothing.
 */
#include "platform/navigation/NavAgent.h"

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

// m_agent and m_written keep their defaults in the copy. A new setting must be added to this list,
// or copies silently get its default.
NavAgent::NavAgent(const NavAgent& other)
    : Component(other), speed(other.speed), acceleration(other.acceleration), turnSpeed(other.turnSpeed),
      stopDistance(other.stopDistance), radius(other.radius), height(other.height),
      turnToPath(other.turnToPath) {}

void NavAgent::OnEnable() {
    NavigationWorld* world = Services::Get<NavigationWorld>();
    if (!world) {
        Log::Warning("Navigation: no navigation world is installed; agent \"" + name() + "\" will not move");
        return;
    }
    NavWalkerParams params;
    params.radius = radius;
    params.height = height;
    params.speed = speed;
    params.acceleration = acceleration;
    params.stopDistance = stopDistance;
    // Radius and height reach the walker only here, since PushSettings leaves them out; a later
    // change waits for the next OnEnable.
    m_agent = world->CreateAgent(transform().position(), params);
    m_written = transform().position();
}

void NavAgent::OnDisable() {
    m_agent.reset();
}

// Needs a non-null m_agent, which both callers check first.
void NavAgent::PushSettings() {
    if (m_agent->speed() != speed) {
        m_agent->SetSpeed(speed);
    }
    if (m_agent->acceleration() != acceleration) {
        m_agent->SetAcceleration(acceleration);
    }
    if (m_agent->stopDistance() != stopDistance) {
        m_agent->SetStopDistance(stopDistance);
    }
}

bool NavAgent::SetGoal(const Vec3& target) {
    if (!m_agent) {
        return false;
    }
    PushSettings();
    return m_agent->SetGoal(target);
}

Vec3 NavAgent::goal() const {
    return m_agent ? m_agent->goal() : transform().position();
}

void NavAgent::ClearPath() {
    if (m_agent) {
        m_agent->ClearPath();
    }
}

bool NavAgent::HasPath() const {
    return m_agent && m_agent->HasPath();
}

float NavAgent::DistanceLeft() const {
    return m_agent ? m_agent->DistanceLeft() : 0.0f;
}

bool NavAgent::IsHeld() const {
    return m_agent && m_agent->IsHeld();
}

void NavAgent::SetHeld(bool stopped) {
    if (m_agent) {
        m_agent->SetHeld(stopped);
    }
}

bool NavAgent::PlaceAt(const Vec3& position) {
    if (!m_agent) {
        return false;
    }
    const bool onMesh = m_agent->PlaceAt(position);
    transform().SetPosition(m_agent->position());
    m_written = transform().position();
    return onMesh;
}

Vec3 NavAgent::velocity() const {
    return m_agent ? m_agent->velocity() : Vec3{0.0f};
}

bool NavAgent::IsOnMesh() const {
    return m_agent && m_agent->IsOnMesh();
}

void NavAgent::SyncFromTransform() {
    if (!m_agent) {
        return;
    }
    PushSettings();
    const Vec3 position = transform().position();
    // Shifts up to 1 mm count as the component's own; a 0.5 m shift places the walker anew, which
    // drops its goal.
    if (glm::distance(position, m_written) > kMovedByOthers) {
        m_agent->PlaceAt(position);
        m_written = position;
    }
}

void NavAgent::SyncToTransform(float frameStep) {
    if (!m_agent) {
        return;
    }
    const Vec3 position = m_agent->position();
    if (math::IsFinite(position) && glm::distance(position, transform().position()) > 0.0f) {
        transform().SetPosition(position);
        m_written = transform().position();
    }
    const Vec3 v = m_agent->velocity();
    // 0.01 is a squared speed, so below 0.1 m/s horizontally the heading stays; the negated test
    // also stops a NaN step.
    if (!turnToPath || !(frameStep > 0.0f) || v.x * v.x + v.z * v.z < 0.01f) {
        return;
    }
    // Heading 0 looks along +Z and grows towards +X.
    const float wanted = std::atan2(v.x, v.z) * math::kRadToDeg;
    const Vec3 forward = transform().forward();
    const float current = std::atan2(forward.x, forward.z) * math::kRadToDeg;
    // Takes the short way round: wanted 170 and current -170 differ by 340, which becomes -20.
    float turn = std::remainder(wanted - current, 360.0f);
    const float most = std::max(turnSpeed, 0.0f) * frameStep;
    turn = std::clamp(turn, -most, most);
    if (turn != 0.0f) {
        transform().Rotate(Vec3{0.0f, turn, 0.0f}, Transform::Space::World);
    }
}
