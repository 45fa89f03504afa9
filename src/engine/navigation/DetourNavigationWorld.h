#pragma once

#include "engine/navigation/DetourCrowdAgents.h"
#include "engine/navigation/RecastNavMeshBuilder.h"
#include "platform/ComponentRegistry.h"
#include "platform/FrameSystem.h"
#include "platform/navigation/NavigationWorld.h"

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

class NavAgent;
class dtNavMesh;
class dtNavMeshQuery;

// The navigation service on Recast (build), Detour (queries) and DetourCrowd (agents). Path ends are
// snapped within DetourCrowdAgents::kSearchHalfExtents; a start with no mesh that near is snapped to the
// nearest polygon within kStartReach (what asks for a route from where a car or a figure stands, beside
// the walkable lanes, is given the route from the nearest of them). What Detour answers is passed on as
// it is: a partial route when the end cannot be reached, no route when a point has no mesh near it.
// Failures write one log line per kind until a query of that kind succeeds again.
//
// As a frame system of the current Runtime: BeginFrame rebuilds the mesh from the active NavMeshSource
// components when sources came or went since the last such build (a scene was built); EndFrame moves
// the agents by the frame's scaled time and writes them into their NavAgent components' transforms.
// Main thread only.
class DetourNavigationWorld final : public NavigationWorld, public FrameSystem {
public:
    // Half extents of the box a path's start is snapped in when Detour's own box finds no polygon: a
    // car on the verge or over a cut corner, some metres off the lanes, still has its route.
    static constexpr float kStartReach[3] = {20.0f, 4.0f, 20.0f};

    DetourNavigationWorld();
    explicit DetourNavigationWorld(RecastNavMeshBuilder::Settings settings);
    ~DetourNavigationWorld() override;
    DetourNavigationWorld(const DetourNavigationWorld&) = delete;
    DetourNavigationWorld& operator=(const DetourNavigationWorld&) = delete;

    bool Build(const std::vector<NavGeometry>& sources) override;
    bool hasMesh() const override { return m_query != nullptr; }
    bool FindRoute(const Vec3& from, const Vec3& to, NavAreaMask areaMask, const NavAreaCosts& costs,
                   NavPath& path) override;
    bool ClosestOnMesh(const Vec3& source, NavHit& hit, float maxDistance, NavAreaMask areaMask) override;
    std::unique_ptr<NavWalker> CreateAgent(const Vec3& position, const NavWalkerParams& params) override;
    void Update(float frameStep) override;

    void BeginFrame(double realTime) override;
    void EndFrame(float frameStep) override;

    RecastNavMeshBuilder& builder() { return m_builder; }
    int tileCount() const;
    int polygonCount() const;

private:
    enum Failure { kNotFinite, kNoMesh, kStartOff, kEndOff, kNoPath, kBadSample, kFailureCount };
    void Fail(Failure kind, const std::string& text);
    void DropMesh();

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
    std::uint64_t m_sourceGeneration = 0; // NavMeshSource::generation() at the last scene build
    ComponentRegistry<NavAgent> m_agentRegistry;
    std::vector<NavAgent*> m_agentList; // this frame's, kept to reuse its memory
};
