#pragma once

#include "platform/Math.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavHit.h"
#include "platform/navigation/NavPath.h"
#include "platform/navigation/NavWalker.h"

#include <memory>
#include <vector>

// The navigation service: a mesh built from the scene's walkable and obstacle geometry, path queries on
// it, and the agents that walk it. Installed in Services by the host; game code reaches queries through
// Navigation and agents through the agent component. Main thread only.
class NavigationWorld {
public:
    virtual ~NavigationWorld() = default;

    // Replaces the mesh with one built from `sources`. Existing agents stay valid: they are placed again
    // on the new mesh and walk on to their destinations. With no walkable geometry the world has no mesh
    // (one log line), every query is invalid and no agent moves. Returns whether a mesh was made.
    virtual bool Build(const std::vector<NavGeometry>& sources) = 0;
    virtual bool hasMesh() const = 0;

    // Route from `from` to `to` over the areas in `areaMask`, into `path` (see NavPath::Status). Start
    // and end are snapped to the mesh within a small box around them; a point outside it is off the mesh.
    // Returns path.valid().
    bool PlanPath(const Vec3& from, const Vec3& to, NavAreaMask areaMask, NavPath& path) {
        return FindRoute(from, to, areaMask, NavAreaCosts{}, path);
    }
    // The same, the cheapest by `costs` rather than the shortest.
    virtual bool FindRoute(const Vec3& from, const Vec3& to, NavAreaMask areaMask, const NavAreaCosts& costs,
                           NavPath& path) = 0;
    // The mesh point nearest `source` within `maxDistance`; false when there is none.
    virtual bool ClosestOnMesh(const Vec3& source, NavHit& hit, float maxDistance, NavAreaMask areaMask) = 0;

    // A new agent standing at `position` (snapped onto the mesh when there is one under it).
    virtual std::unique_ptr<NavWalker> CreateAgent(const Vec3& position, const NavWalkerParams& params) = 0;
    // Moves every agent by `frameStep` seconds of scaled time; 0 or less does nothing.
    virtual void Update(float frameStep) = 0;
};
