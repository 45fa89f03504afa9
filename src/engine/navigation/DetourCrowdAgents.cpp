/*
 * Moves walking agents over a navigation mesh with Detour's crowd simulation. Each agent has a
 * record, shared between the central state and the handle given to the caller, while the crowd
 * knows it by an index that changes whenever the crowd is rebuilt. Handles write wishes into the
 * record and pass them to the crowd; the per-frame update sets speed limits, steps the crowd, then
 * copies positions, velocities and remaining distance back into the records. Getters therefore
 * read the record and not the crowd. A mesh has to be set before agents can move, and setting
 * another one rebuilds the crowd from the records.
 */
#include "engine/navigation/DetourCrowdAgents.h"

#include "platform/Log.h"
#include "platform/Math.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace {

// SetNavMesh starts from this size and doubles it until the agents fit: 100 agents give 128.
constexpr int kInitialCapacity = 64;
// A new destination this close to the current one is the same destination: callers send agents on
// every frame, and a replan per frame would cost a path search for nothing.
constexpr float kSameDestination = 0.05f;
// Arrival is declared this close to the stopping distance; braking makes the last steps short.
constexpr float kArrivalTolerance = 0.02f;

// Holds what must survive a crowd rebuild. The crowd index is the exception: it is valid for the
// current crowd alone and is reset with it.
struct Record {
    std::uint32_t id = 0;
    NavWalkerParams params;
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    int crowdIndex = -1; // -1: not on the mesh (or no mesh)
    bool hasDestination = false;
    Vec3 destination{0.0f};
    bool moving = false; // has a destination it has not reached yet
    bool stopped = false;
    float remaining = 0.0f;
    bool endKnown = false; // `remaining` runs to the end of the path, not a lower bound
    // These flags keep a repeated problem to one warning. Off-mesh is cleared by a successful
    // placement, bad target by a target that snaps to the mesh, no path by an arrival, so a later
    // problem of those kinds is logged again.
    bool reportedOffMesh = false;
    bool reportedBadTarget = false;
    bool reportedNotFinite = false;
    bool reportedNoPath = false;
};

void Report(bool& reported, const std::string& text) {
    if (!reported) {
        reported = true;
        Log::Warning(text);
    }
}

} // namespace

// The manager holds this through a shared pointer and handles hold it weakly, so a handle can tell
// that the manager is gone. A null crowd is a normal state: agents are still recorded, but not
// simulated.
struct DetourCrowdAgents::State {
    // Borrowed: nothing here frees the mesh, so it has to outlive its use by the crowd.
    dtNavMesh* mesh = nullptr;
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    float maxRadius = 0.0f;
    // Counts agents inside the crowd, which can be fewer than the records, since an agent off the
    // mesh has a record but no place.
    int placed = 0;
    std::uint32_t nextId = 1;
    std::map<std::uint32_t, std::shared_ptr<Record>> agents; // by id: a deterministic order

    ~State() { dtFreeCrowd(crowd); }

    // The speed limit is passed separately because Update lowers it for braking while the record
    // keeps the speed the caller chose.
    static dtCrowdAgentParams ParamsOf(const Record& r, float maxSpeed) {
        dtCrowdAgentParams p{};
        p.radius = r.params.radius;
        p.height = r.params.height;
        p.maxAcceleration = std::max(r.params.acceleration, 0.0f);
        p.maxSpeed = std::max(maxSpeed, 0.0f);
        // Both ranges scale with the agent's size: a radius of 0.4 looks 4.8 units around for
        // neighbours and 12 units ahead for path shortcuts.
        p.collisionQueryRange = r.params.radius * 12.0f;
        p.pathOptimizationRange = r.params.radius * 30.0f;
        // No separation steering: it pushes agents apart across the whole query range, which keeps
        // agents near one another from ever settling on their points; avoidance and collision suffice.
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE;
        // Slot 0 is the avoidance set that Reinit tunes; filter 0 below is also the one Snap
        // searches with, so snapped points and paths accept the same polygons.
        p.obstacleAvoidanceType = 0;
        p.separationWeight = 2.0f;
        p.queryFilterType = 0;
        p.userData = nullptr;
        return p;
    }

    // A fresh crowd on `mesh` with room for `newCapacity` agents, every agent placed again.
    void Reinit(int newCapacity, float newMaxRadius) {
        // Freeing the crowd invalidates all its indices, so they and the count are cleared before
        // any early return; otherwise a later Unplace or Halt could use an index from the old
        // crowd.
        dtFreeCrowd(crowd);
        crowd = nullptr;
        placed = 0;
        for (auto& [id, r] : agents) {
            r->crowdIndex = -1;
        }
        if (!mesh) {
            return;
        }
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(newCapacity, newMaxRadius, mesh)) {
            Log::Error("Navigation: the crowd could not be set up; agents will not move");
            dtFreeCrowd(crowd);
            crowd = nullptr;
            return;
        }
        capacity = newCapacity;
        maxRadius = newMaxRadius;
        // Medium quality sampling: good enough for townspeople at a fraction of the default's cost.
        dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &avoidance);
        for (auto& [id, r] : agents) {
            Place(*r);
            // Paths were lost with the old crowd, so agents under way ask again. A held agent is
            // left out because SetHeld makes the request on release.
            if (r->moving && !r->stopped) {
                Request(*r);
            }
        }
    }

    // Makes sure one more agent of `radius` fits into the crowd.
    void EnsureRoom(float radius) {
        if (!crowd) {
            return;
        }
        // Capacity and largest radius are fixed when a crowd is initialised, so exceeding either
        // means a rebuild. With 64 agents placed, the 65th doubles the capacity to 128; a larger
        // radius alone keeps the capacity.
        if (placed + 1 > capacity || radius > maxRadius) {
            Reinit(placed + 1 > capacity ? capacity * 2 : capacity, std::max(maxRadius, radius));
        }
    }

    // Finds the closest mesh point within the search box. Fails without a crowd, for a non-finite
    // point or when no polygon is near; Detour reports the last case as reference 0.
    bool Snap(const Vec3& point, dtPolyRef& ref, Vec3& nearest) const {
        ref = 0;
        if (!crowd || !math::IsFinite(point)) {
            return false;
        }
        float out[3] = {point.x, point.y, point.z};
        crowd->getNavMeshQuery()->findNearestPoly(&point.x, kSearchHalfExtents, crowd->getFilter(0), &ref,
                                                  out);
        nearest = Vec3{out[0], out[1], out[2]};
        return ref != 0;
    }

    // Overwrites the index without removing an agent from the crowd, so a record that is already
    // placed has to go through Unplace first.
    void Place(Record& r) {
        r.crowdIndex = -1;
        if (!crowd) {
            return;
        }
        dtPolyRef ref = 0;
        Vec3 nearest{0.0f};
        if (!Snap(r.position, ref, nearest)) {
            Report(r.reportedOffMesh, "Navigation: agent at " + math::ToText(r.position) +
                                          " has no navigation mesh under it; it will not move");
            return;
        }
        const dtCrowdAgentParams params = ParamsOf(r, r.params.speed);
        r.crowdIndex = crowd->addAgent(&nearest.x, &params);
        if (r.crowdIndex < 0) {
            Log::Error("Navigation: the crowd refused an agent; it will not move");
            return;
        }
        // The record keeps the position it was given until the crowd first moves the agent, so that a
        // mesh replaced before then (the old scene's, at a scene load) leaves no trace on it.
        ++placed;
        r.reportedOffMesh = false;
    }

    // Does nothing to the crowd for an agent that is not in it, so the count drops once per placed
    // agent. Destination and motion flags are left to the caller.
    void Unplace(Record& r) {
        if (crowd && r.crowdIndex >= 0) {
            crowd->removeAgent(r.crowdIndex);
            --placed;
        }
        r.crowdIndex = -1;
    }

    // Stops the agent in the crowd but leaves the destination and flags to the caller, which lets
    // SetHeld resume the same trip.
    void Halt(Record& r) {
        r.velocity = Vec3{0.0f};
        if (!crowd || r.crowdIndex < 0) {
            return;
        }
        // Dropping the target alone would let the agent slow down over several steps; clearing the
        // velocities as well stops it at once.
        crowd->resetMoveTarget(r.crowdIndex);
        dtCrowdAgent* ag = crowd->getEditableAgent(r.crowdIndex);
        for (int k = 0; k < 3; ++k) {
            ag->vel[k] = ag->nvel[k] = ag->dvel[k] = 0.0f;
        }
    }

    // Asks the crowd for a path to the record's destination.
    void Request(Record& r) {
        dtPolyRef ref = 0;
        Vec3 nearest{0.0f};
        if (r.crowdIndex < 0 || !Snap(r.destination, ref, nearest)) {
            return;
        }
        // Restores full speed, since the last Update may have left a low braking limit from the
        // previous approach.
        const dtCrowdAgentParams params = ParamsOf(r, r.params.speed);
        crowd->updateAgentParameters(r.crowdIndex, &params);
        crowd->requestMoveTarget(r.crowdIndex, ref, &nearest.x);
        // The remaining distance was measured on the old path, so braking and arrival wait until
        // Update has measured the new one.
        r.endKnown = false;
    }

    void Remove(std::uint32_t id) {
        auto it = agents.find(id);
        if (it != agents.end()) {
            Unplace(*it->second);
            agents.erase(it);
        }
    }

    // Adds up the legs from the agent through its known corners. If the corners cover 7 units, the
    // last is not the path's end and the target lies 10 further in a straight line, the result is
    // 17 with endKnown false, a lower bound.
    static float Remaining(const dtCrowdAgent& ag, bool& endKnown) {
        Vec3 previous{ag.npos[0], ag.npos[1], ag.npos[2]};
        const Vec3 target{ag.targetPos[0], ag.targetPos[1], ag.targetPos[2]};
        // Without corners there are no legs to add, so the straight distance to the target stands
        // for the whole way. Update still ignores endKnown until the target state is valid.
        if (ag.ncorners == 0) {
            endKnown = true;
            return glm::distance(previous, target);
        }
        float length = 0.0f;
        const float* c = ag.cornerVerts;
        for (int i = 0; i < ag.ncorners; ++i, c += 3) {
            const Vec3 corner{c[0], c[1], c[2]};
            length += glm::distance(previous, corner);
            previous = corner;
        }
        endKnown = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        // Only the next few corners are known; the rest of the way is at least a straight line.
        return endKnown ? length : length + glm::distance(previous, target);
    }

    // Runs in three steps: speed limits from the last measured distance, the simulation step, then
    // the copy back into the records.
    void Update(float frameStep) {
        // The negated comparison also catches NaN, along with zero and negative steps.
        if (!crowd || !(frameStep > 0.0f) || !std::isfinite(frameStep)) {
            return;
        }
        for (auto& [id, r] : agents) {
            if (r->crowdIndex < 0 || !r->moving || r->stopped) {
                continue;
            }
            // Brake so that the agent comes to rest at its stopping distance: v² = 2·a·gap.
            float maxSpeed = r->params.speed;
            if (r->endKnown) {
                // With an acceleration of 8 and a gap of 1 the limit is sqrt(16) = 4; at a gap of
                // 0.25 it is 2. The lower of this and the agent's own speed applies.
                const float gap = std::max(r->remaining - r->params.stopDistance, 0.0f);
                maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * std::max(r->params.acceleration, 0.0f) * gap));
            }
            const dtCrowdAgentParams params = ParamsOf(*r, maxSpeed);
            crowd->updateAgentParameters(r->crowdIndex, &params);
        }

        crowd->update(frameStep, nullptr);

        // Idle and held agents are read back too, because collisions with neighbours can still
        // shift them.
        for (auto& [id, r] : agents) {
            if (r->crowdIndex < 0) {
                continue;
            }
            const dtCrowdAgent& ag = *crowd->getAgent(r->crowdIndex);
            const Vec3 position{ag.npos[0], ag.npos[1], ag.npos[2]};
            const Vec3 velocity{ag.vel[0], ag.vel[1], ag.vel[2]};
            if (!math::IsFinite(position) || !math::IsFinite(velocity)) {
                // Never hand a broken position on: put the agent back where it was.
                Log::Error("Navigation: agent " + std::to_string(r->id) +
                           " got a position that is not finite; it is put back");
                // The record has not been overwritten yet, so Place starts from the last finite
                // position. Neither call changes the map being iterated.
                Unplace(*r);
                r->velocity = Vec3{0.0f};
                Place(*r);
                continue;
            }
            r->position = position;
            r->velocity = velocity;
            if (!r->moving || r->stopped) {
                continue;
            }
            // Path searches run inside the crowd's update, so a failure shows up here and not in
            // the SetGoal call that asked for the path.
            if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
                Report(r->reportedNoPath, "Navigation: agent " + std::to_string(r->id) +
                                              " found no path to " + math::ToText(r->destination) +
                                              "; it stops");
                r->moving = false;
                Halt(*r);
                continue;
            }
            bool endKnown = false;
            r->remaining = Remaining(ag, endKnown);
            // While the path is still being searched, a known end would be that of a provisional
            // route; braking or arriving on it would be premature.
            r->endKnown = endKnown && ag.targetState == DT_CROWDAGENT_TARGET_VALID;
            // With a stopping distance of 0.5 the agent has arrived at 0.52 or less.
            if (r->endKnown && r->remaining <= r->params.stopDistance + kArrivalTolerance) {
                r->moving = false;
                r->reportedNoPath = false;
                Halt(*r);
            }
        }
    }
};

namespace {

// A handle: the record is shared, so the getters still answer once the agents are gone.
class CrowdAgent final : public NavWalker {
public:
    CrowdAgent(std::weak_ptr<DetourCrowdAgents::State> state, std::shared_ptr<Record> record)
        : m_state(std::move(state)), m_record(std::move(record)) {}
    // Dropping the handle takes the agent out of the simulation; if the manager went first, there
    // is nothing left to remove.
    ~CrowdAgent() override {
        if (auto state = m_state.lock()) {
            state->Remove(m_record->id);
        }
    }
    CrowdAgent(const CrowdAgent&) = delete;
    CrowdAgent& operator=(const CrowdAgent&) = delete;

    // True means the target was accepted, or matches the current one, not that a path exists: the
    // search happens in later updates.
    bool SetGoal(const Vec3& target) override {
        auto state = m_state.lock();
        Record& r = *m_record;
        if (!state) {
            return false;
        }
        if (!math::IsFinite(target)) {
            Report(r.reportedNotFinite,
                   "Navigation: agent destination is not a finite number; the agent stays where it is");
            return false;
        }
        if (r.crowdIndex < 0) {
            Report(r.reportedOffMesh, "Navigation: agent at " + math::ToText(r.position) +
                                          " has no navigation mesh under it; it will not move");
            return false;
        }
        dtPolyRef ref = 0;
        Vec3 nearest{0.0f};
        if (!state->Snap(target, ref, nearest)) {
            Report(r.reportedBadTarget, "Navigation: agent destination " + math::ToText(target) +
                                            " is not on the navigation mesh; the agent stays where it is");
            // The old trip is dropped as well, so a target off the mesh ends any movement under
            // way.
            r.hasDestination = false;
            r.moving = false;
            r.remaining = 0.0f;
            state->Halt(r);
            return false;
        }
        r.reportedBadTarget = false;
        // Both points are snapped ones. The stored destination does not change on this early
        // return, so small steps add up: a target creeping by 0.03 is ignored once, then replanned
        // at 0.06.
        if (r.hasDestination && glm::distance(nearest, r.destination) <= kSameDestination) {
            return true;
        }
        r.hasDestination = true;
        r.destination = nearest;
        r.moving = true;
        // A straight-line first estimate, so that DistanceLeft has an answer before Update
        // measures the path.
        r.remaining = glm::distance(r.position, nearest);
        r.endKnown = false;
        // A held agent just remembers the destination; SetHeld requests the path on release.
        if (!r.stopped) {
            state->Request(r);
        }
        return true;
    }

    Vec3 goal() const override {
        return m_record->hasDestination ? m_record->destination : m_record->position;
    }

    // The record is cleared before the manager is looked up, so this also takes effect on a handle
    // that has outlived it.
    void ClearPath() override {
        Record& r = *m_record;
        r.hasDestination = false;
        r.moving = false;
        r.remaining = 0.0f;
        if (auto state = m_state.lock()) {
            state->Halt(r);
        }
    }

    // True from the moment a destination is accepted, including while the path is being searched
    // or the agent is held.
    bool HasPath() const override { return m_record->moving; }
    float DistanceLeft() const override { return m_record->hasDestination ? m_record->remaining : 0.0f; }
    bool IsHeld() const override { return m_record->stopped; }

    // Holding keeps the destination and the moving flag. Halt discards the crowd's target, so
    // release has to request a path again.
    void SetHeld(bool stopped) override {
        Record& r = *m_record;
        if (r.stopped == stopped) {
            return;
        }
        r.stopped = stopped;
        auto state = m_state.lock();
        if (!state) {
            return;
        }
        if (stopped) {
            state->Halt(r);
        } else if (r.moving) {
            state->Request(r);
        }
    }

    // Teleports the agent and forgets its destination. For a finite point off the mesh it returns
    // false, yet the record has still moved there; a non-finite point changes nothing.
    bool PlaceAt(const Vec3& position) override {
        auto state = m_state.lock();
        Record& r = *m_record;
        if (!state) {
            return false;
        }
        if (!math::IsFinite(position)) {
            Log::Warning("Navigation: agent warp to a point that is not a finite number is ignored");
            return false;
        }
        state->Unplace(r);
        r.position = position;
        r.velocity = Vec3{0.0f};
        r.hasDestination = false;
        r.moving = false;
        r.remaining = 0.0f;
        state->EnsureRoom(r.params.radius);
        state->Place(r);
        return r.crowdIndex >= 0;
    }

    Vec3 position() const override { return m_record->position; }
    Vec3 velocity() const override { return m_record->velocity; }
    bool IsOnMesh() const override { return m_record->crowdIndex >= 0; }

    float speed() const override { return m_record->params.speed; }
    void SetSpeed(float speed) override { SetParam(m_record->params.speed, speed); }
    float acceleration() const override { return m_record->params.acceleration; }
    void SetAcceleration(float acceleration) override {
        SetParam(m_record->params.acceleration, acceleration);
    }
    float stopDistance() const override { return m_record->params.stopDistance; }
    void SetStopDistance(float distance) override { SetParam(m_record->params.stopDistance, distance); }

private:
    // Rejects NaN, infinities and negative values, keeping the old setting. Zero is allowed.
    void SetParam(float& field, float value) {
        if (!std::isfinite(value) || value < 0.0f) {
            Log::Warning("Navigation: agent setting " + std::to_string(value) +
                         " is not a finite non-negative number; it is ignored");
            return;
        }
        field = value;
        // The crowd takes the speed and acceleration on the next Update, with braking applied.
    }

    // Weak, so that a handle does not keep the crowd alive after the manager is destroyed.
    std::weak_ptr<DetourCrowdAgents::State> m_state;
    std::shared_ptr<Record> m_record;
};

} // namespace

DetourCrowdAgents::DetourCrowdAgents() : m_state(std::make_shared<State>()) {}

DetourCrowdAgents::~DetourCrowdAgents() = default;

// Null takes all agents off the mesh but keeps their records, and a later mesh places them again.
// The pointer is stored first because Reinit reads it.
void DetourCrowdAgents::SetNavMesh(dtNavMesh* mesh) {
    m_state->mesh = mesh;
    int capacity = kInitialCapacity;
    // Counts all records, not just placed ones, since agents that were off the old mesh may find
    // ground on the new one.
    while (capacity < static_cast<int>(m_state->agents.size())) {
        capacity *= 2;
    }
    // A lower bound for the crowd's largest radius; agents wider than this raise it.
    float radius = 0.4f;
    for (const auto& [id, r] : m_state->agents) {
        radius = std::max(radius, r->params.radius);
    }
    m_state->Reinit(capacity, radius);
}

std::unique_ptr<NavWalker> DetourCrowdAgents::CreateAgent(const Vec3& position,
                                                          const NavWalkerParams& params) {
    auto record = std::make_shared<Record>();
    record->id = m_state->nextId++;
    record->params = params;
    // One bad value replaces the whole set with the defaults, so valid settings passed beside it
    // are dropped too.
    if (!std::isfinite(params.radius) || params.radius <= 0.0f || !std::isfinite(params.height) ||
        params.height <= 0.0f || !std::isfinite(params.speed) || params.speed < 0.0f ||
        !std::isfinite(params.acceleration) || params.acceleration < 0.0f ||
        !std::isfinite(params.stopDistance) || params.stopDistance < 0.0f) {
        Log::Warning("Navigation: agent settings out of range; the defaults are used");
        record->params = NavWalkerParams{};
    }
    if (math::IsFinite(position)) {
        record->position = position;
    } else {
        Log::Warning(
            "Navigation: agent created at a point that is not a finite number; it starts at the origin");
    }
    // Room is made before the record joins the map: a rebuild places all listed agents, and the
    // Place below would then add this one a second time.
    m_state->EnsureRoom(record->params.radius);
    m_state->agents.emplace(record->id, record);
    m_state->Place(*record);
    return std::make_unique<CrowdAgent>(m_state, record);
}

void DetourCrowdAgents::Update(float frameStep) {
    m_state->Update(frameStep);
}

// Includes agents that have no place on the mesh.
int DetourCrowdAgents::agentCount() const {
    return static_cast<int>(m_state->agents.size());
}
