#pragma once

#include "engine/navigation/DetourCrowdAgents.h"
#include "engine/navigation/RecastNavMeshBuilder.h"
#include "platform/navigation/NavigationWorld.h"

#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

// The navigation service on Recast (build), Detour (queries) and DetourCrowd (agents). Path ends are
// snapped within DetourCrowdAgents::kSearchHalfExtents; what Detour answers for them is passed on as it
// is: a partial route when the end cannot be reached, no route when a point has no mesh near it.
// Failures write one log line per kind until a query of that kind succeeds again. Main thread only.
class DetourNavigationWorld final : public NavigationWorld {
public:
    DetourNavigationWorld();
    explicit DetourNavigationWorld(RecastNavMeshBuilder::Settings settings);
    ~DetourNavigationWorld() override;
    DetourNavigationWorld(const DetourNavigationWorld&) = delete;
    DetourNavigationWorld& operator=(const DetourNavigationWorld&) = delete;

    bool Build(const std::vector<NavGeometry>& sources) override;
    bool hasMesh() const override { return m_query != nullptr; }
    bool CalculatePath(const Vec3& from, const Vec3& to, NavAreaMask areaMask, NavPath& path) override;
    bool SamplePosition(const Vec3& source, NavHit& hit, float maxDistance, NavAreaMask areaMask) override;
    std::unique_ptr<NavAgent> CreateAgent(const Vec3& position, const NavAgentParams& params) override;
    void Update(float deltaTime) override;

    RecastNavMeshBuilder& builder() { return m_builder; }
    int tileCount() const;
    int polygonCount() const;

private:
    enum Failure { kNotFinite, kNoMesh, kStartOff, kEndOff, kNoPath, kBadSample, kFailureCount };
    void Fail(Failure kind, const std::string& text);

    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    RecastNavMeshBuilder m_builder;
    std::unique_ptr<dtNavMesh, MeshDeleter> m_mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> m_query;
    // Declared after the mesh: the crowd lets go of it first.
    DetourCrowdAgents m_agents;
    bool m_reported[kFailureCount] = {};
};
