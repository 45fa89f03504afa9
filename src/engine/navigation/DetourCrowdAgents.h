#pragma once

#include "platform/navigation/NavWalker.h"

#include <memory>

class dtNavMesh;

// The agents of a navigation world, walked by DetourCrowd. Agents are ours, not the crowd's: each keeps
// its settings, position and destination while there is no mesh, and is placed on every new mesh again,
// so handles stay valid across rebuilds. Handles share the agents' state weakly and go quiet once this
// object is gone. Main thread only.
class DetourCrowdAgents {
public:
    // Half size of the box around a point in which the mesh is searched for it (agent positions,
    // destinations and path ends): a little more than a step sideways, a storey up and down.
    static constexpr float kSearchHalfExtents[3] = {2.0f, 4.0f, 2.0f};

    DetourCrowdAgents();
    ~DetourCrowdAgents();
    DetourCrowdAgents(const DetourCrowdAgents&) = delete;
    DetourCrowdAgents& operator=(const DetourCrowdAgents&) = delete;

    // The mesh to walk on, or nullptr for none. The mesh must stay alive until the next call or until
    // this object is destroyed. Every agent is placed again, and sent on to its destination.
    void SetNavMesh(dtNavMesh* mesh);

    std::unique_ptr<NavWalker> CreateAgent(const Vec3& position, const NavWalkerParams& params);
    // Steps the crowd by `frameStep` seconds: steering, avoidance, braking towards the stopping
    // distance and arrival. Non-positive or non-finite steps do nothing.
    void Update(float frameStep);

    int agentCount() const;

    // Defined in the source file; public only so that the agent handles there can share it.
    struct State;

private:
    std::shared_ptr<State> m_state;
};
