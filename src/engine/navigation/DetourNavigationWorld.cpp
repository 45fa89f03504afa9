/*
 * Turns scene geometry into a Detour mesh and answers route and nearest-point questions on it,
 * while a crowd of agents walks the same mesh. Build takes finished tiles from the builder,
 * assembles a new mesh and query beside the old ones, hands the mesh to the agents and then swaps;
 * a failed load leaves no mesh, and queries then report a miss. Within a frame, BeginFrame may
 * replace the mesh and EndFrame moves the agents, reading their transforms before the step and
 * writing them after it. The mesh must outlive the query and the crowd that point into it, so
 * replacement and teardown keep that order.
 */
#include "engine/navigation/DetourNavigationWorld.h"

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSource.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Caps both the polygons and the corners of a route; one that needs more is cut off and comes back
// as partial.
constexpr int kMaxPathPolys = 2048;
// Size of the query's node pool. When a search uses it up, Detour can stop short of the end, which
// FindRoute then reports as a partial route.
constexpr int kMaxQueryNodes = 4096;

// A polygon passes when its flags share a bit with `areaMask`, so a mask of 0 matches nothing.
// Detour's polygon flags are 16 bits wide, hence the cut to the low bits. A cost of 0.5 or NaN
// becomes 1, while 3 stays 3.
dtQueryFilter FilterFor(NavAreaMask areaMask, const NavAreaCosts& costs = NavAreaCosts{}) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    filter.setExcludeFlags(0);
    static_assert(NavArea::kCount <= DT_MAX_AREAS);
    for (int area = 0; area < NavArea::kCount; ++area) {
        const float cost = costs.perMetre[static_cast<std::size_t>(area)];
        // Detour's search needs costs of at least 1 per metre to stay correct.
        filter.setAreaCost(area, std::isfinite(cost) ? std::max(cost, 1.0f) : 1.0f);
    }
    return filter;
}

// Adds up `perTile` over the tiles the mesh holds (0 without a mesh): slots with no tile in them count
// nothing.
template <class PerTile> int SumOverTiles(const dtNavMesh* mesh, PerTile perTile) {
    if (mesh == nullptr) {
        return 0;
    }
    int sum = 0;
    // The mesh has as many slots as the builder's power of two: five tiles in eight slots leave
    // three without a header.
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        sum += tile && tile->header ? perTile(*tile->header) : 0;
    }
    return sum;
}

} // namespace

void DetourNavigationWorld::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void DetourNavigationWorld::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

DetourNavigationWorld::DetourNavigationWorld() : DetourNavigationWorld(RecastNavMeshBuilder::Settings{}) {}

DetourNavigationWorld::DetourNavigationWorld(RecastNavMeshBuilder::Settings settings) : m_builder(settings) {}

DetourNavigationWorld::~DetourNavigationWorld() {
    // This body runs before the members are destroyed, so the crowd has let go of the mesh by the
    // time it is freed.
    m_agents.SetNavMesh(nullptr);
}

void DetourNavigationWorld::Fail(Failure kind, const std::string& text) {
    // The flag stays set until a caller clears it, so a request repeated every frame logs once,
    // even if its points differ from those in the first message.
    if (!m_reported[kind]) {
        m_reported[kind] = true;
        Log::Warning(text);
    }
}

bool DetourNavigationWorld::Build(const std::vector<NavGeometry>& sources) {
    const std::shared_ptr<const RecastNavMeshBuilder::Tiles> tiles = m_builder.Build(sources);

    // The query points into the mesh, so it is declared second and destroyed first when this
    // function leaves.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    if (!tiles->tiles.empty()) {
        mesh.reset(dtAllocNavMesh());
        dtNavMeshParams params{};
        std::memcpy(params.orig, tiles->origin, sizeof(params.orig));
        params.tileWidth = tiles->tileWidth;
        params.tileHeight = tiles->tileWidth;
        params.maxTiles = tiles->maxTiles;
        params.maxPolys = tiles->maxPolysPerTile;
        bool ok = mesh && dtStatusSucceed(mesh->init(&params));
        // The first failure ends the loop, so a mesh that lacks some of its tiles is not put to
        // use.
        for (std::size_t i = 0; ok && i < tiles->tiles.size(); ++i) {
            // The mesh frees what it owns, so each tile gets a copy the cache keeps no hold on.
            const std::vector<unsigned char>& blob = tiles->tiles[i];
            auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(blob.size()), DT_ALLOC_PERM));
            ok = data != nullptr;
            if (ok) {
                std::memcpy(data, blob.data(), blob.size());
                // With DT_TILE_FREE_DATA the mesh takes over the copy only if the call succeeds;
                // after a failure it is still ours and has to be freed here.
                ok = dtStatusSucceed(
                    mesh->addTile(data, static_cast<int>(blob.size()), DT_TILE_FREE_DATA, 0, nullptr));
                if (!ok) {
                    dtFree(data);
                }
            }
        }
        query.reset(ok ? dtAllocNavMeshQuery() : nullptr);
        ok = ok && query && dtStatusSucceed(query->init(mesh.get(), kMaxQueryNodes));
        if (!ok) {
            Log::Error(
                "Navigation: Detour could not load the built navigation mesh; the navigation mesh is empty");
            query.reset();
            mesh.reset();
        }
    }

    // Agents move over before the old mesh goes.
    m_agents.SetNavMesh(mesh.get());
    // Assigning the query first destroys the old one while the old mesh still exists; the next
    // line then frees that mesh.
    m_query = std::move(query);
    m_mesh = std::move(mesh);
    // Lets the next query without a mesh log again, since this is a new situation.
    m_reported[kNoMesh] = false;
    if (hasMesh()) {
        Log::Info("Navigation: navigation mesh built from " + std::to_string(sources.size()) + " sources: " +
                  std::to_string(tileCount()) + " tiles, " + std::to_string(polygonCount()) + " polygons");
    }
    return hasMesh();
}

void DetourNavigationWorld::DropMesh() {
    m_agents.SetNavMesh(nullptr);
    m_query.reset();
    m_mesh.reset();
}

void DetourNavigationWorld::BeginFrame(double /*realTime*/) {
    const std::uint64_t generation = NavMeshSource::generation();
    Runtime* runtime = Runtime::Current();
    // Without a runtime the generation is not recorded, so the change is still pending when one
    // appears.
    if (generation == m_sourceGeneration || !runtime) {
        return;
    }
    // Recorded before the build, so a build that fails is not tried again each frame but waits for
    // the next change of generation.
    m_sourceGeneration = generation;
    std::vector<NavGeometry> sources;
    for (const NavMeshSource* source : runtime->FindComponents<NavMeshSource>()) {
        if (source->enabled()) {
            sources.push_back(source->WorldGeometry());
        }
    }
    if (sources.empty()) {
        // A scene without walkable geometry (a menu) simply has no mesh.
        DropMesh();
        return;
    }
    Build(sources);
}

void DetourNavigationWorld::EndFrame(float frameStep) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Update(frameStep);
        return;
    }
    // A copy: the agents' writes may change the tree, and the list with it.
    m_agentList = m_agentRegistry.Of(*runtime);
    for (NavAgent* agent : m_agentList) {
        // Takes over what the scene did to the transforms since the last frame, before the crowd
        // steps from there. Swapping this loop with the one below would overwrite the scene's
        // changes.
        agent->SyncFromTransform();
    }
    Update(frameStep);
    for (NavAgent* agent : m_agentList) {
        agent->SyncToTransform(frameStep);
    }
}

bool DetourNavigationWorld::FindRoute(const Vec3& from, const Vec3& to, NavAreaMask areaMask,
                                      const NavAreaCosts& costs, NavPath& path) {
    // Cleared up front, so a failed request leaves no corners of an earlier route behind.
    path.Clear();
    if (!math::IsFinite(from) || !math::IsFinite(to)) {
        Fail(kNotFinite,
             "Navigation: path request with a point that is not a finite number; the path is invalid");
        return false;
    }
    if (!m_query) {
        Fail(kNoMesh, "Navigation: no navigation mesh; the path is invalid");
        return false;
    }
    const dtQueryFilter filter = FilterFor(areaMask, costs);
    const float* extents = DetourCrowdAgents::kSearchHalfExtents;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3];
    float end[3];
    // Writes the snapped point to `start` and leaves the reference 0 when the box holds no polygon
    // that passes the filter. A start 10 m beside a lane misses this box (2 m sideways) and is
    // found by the wider one (20 m).
    m_query->findNearestPoly(&from.x, extents, &filter, &startRef, start);
    if (!startRef) {
        // The wider box only where the near one found nothing: a polygon within that stays the nearest.
        m_query->findNearestPoly(&from.x, kStartReach, &filter, &startRef, start);
    }
    if (!startRef) {
        Fail(kStartOff, "Navigation: path start " + math::ToText(from) +
                            " is not on the navigation mesh; the path is invalid");
        return false;
    }
    m_reported[kStartOff] = false;
    // The end gets no wider second search: a destination off the mesh is an error for the caller,
    // not something to move by many metres.
    m_query->findNearestPoly(&to.x, extents, &filter, &endRef, end);
    if (!endRef) {
        Fail(kEndOff, "Navigation: path end " + math::ToText(to) +
                          " is not on the navigation mesh; the path is invalid");
        return false;
    }
    m_reported[kEndOff] = false;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    const dtStatus status =
        m_query->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) {
        Fail(kNoPath,
             "Navigation: Detour found no path from " + math::ToText(from) + " to " + math::ToText(to));
        return false;
    }
    // A partial route ends at the point of its last polygon nearest the requested end.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
    float routeEnd[3] = {end[0], end[1], end[2]};
    // The requested end lies outside the last polygon reached, so the corner search needs a target
    // that is on the route.
    if (polys[polyCount - 1] != endRef) {
        m_query->closestPointOnPoly(polys[polyCount - 1], end, routeEnd, nullptr);
    }
    float corners[kMaxPathPolys * 3];
    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points. Option 0 adds no extra points where the
    // route merely crosses polygon edges.
    const dtStatus straight = m_query->findStraightPath(start, routeEnd, polys, polyCount, corners, nullptr,
                                                        nullptr, &cornerCount, kMaxPathPolys, 0);
    if (dtStatusFailed(straight) || cornerCount == 0) {
        Fail(kNoPath,
             "Navigation: Detour found no path from " + math::ToText(from) + " to " + math::ToText(to));
        return false;
    }
    m_reported[kNoPath] = false;
    m_reported[kNotFinite] = false;
    const float* c = corners;
    for (int i = 0; i < cornerCount; ++i, c += 3) {
        path.AddCorner(Vec3{c[0], c[1], c[2]});
    }
    path.SetStatus(partial || dtStatusDetail(straight, DT_BUFFER_TOO_SMALL) ? NavPath::Status::Partial
                                                                            : NavPath::Status::Complete);
    return true;
}

bool DetourNavigationWorld::ClosestOnMesh(const Vec3& source, NavHit& hit, float maxDistance,
                                          NavAreaMask areaMask) {
    if (!math::IsFinite(source) || !std::isfinite(maxDistance) || maxDistance <= 0.0f) {
        Fail(kBadSample, "Navigation: position sample needs a finite point and a positive finite distance");
        return false;
    }
    if (!m_query) {
        Fail(kNoMesh, "Navigation: no navigation mesh; the position sample finds nothing");
        return false;
    }
    const dtQueryFilter filter = FilterFor(areaMask);
    // The box is a cube, so it reaches past `maxDistance` at its corners. With a distance of 5, a
    // point 4 away in both x and z is found but lies about 5.66 off, and the check below turns it
    // down. A miss leaves `hit` as it was and logs nothing.
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    m_query->findNearestPoly(&source.x, extents, &filter, &ref, nearest);
    if (!ref) {
        return false;
    }
    const Vec3 position{nearest[0], nearest[1], nearest[2]};
    const float distance = glm::distance(source, position);
    if (distance > maxDistance) {
        return false;
    }
    hit.position = position;
    hit.distance = distance;
    return true;
}

std::unique_ptr<NavWalker> DetourNavigationWorld::CreateAgent(const Vec3& position,
                                                              const NavWalkerParams& params) {
    return m_agents.CreateAgent(position, params);
}

void DetourNavigationWorld::Update(float frameStep) {
    m_agents.Update(frameStep);
}

int DetourNavigationWorld::tileCount() const {
    return SumOverTiles(m_mesh.get(), [](const dtMeshHeader&) { return 1; });
}

int DetourNavigationWorld::polygonCount() const {
    return SumOverTiles(m_mesh.get(), [](const dtMeshHeader& header) { return header.polyCount; });
}
