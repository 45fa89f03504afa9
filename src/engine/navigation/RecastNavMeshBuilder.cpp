/*
 * Builds tiled Detour navigation data from scene geometry with Recast, and avoids the work when
 * the same input was built before. Build hashes sources and settings, then looks in memory, then
 * in the store folders, and only then runs BuildNow. BuildNow flattens the valid sources into one
 * Soup, lays a tile grid over the walkable part and lets several threads run BuildTile on it. The
 * threads share the soup read-only and write to separate result slots, so they need no lock beyond
 * an atomic counter. Errors travel back in the results and are logged after all threads have
 * joined.
 */
#include "engine/navigation/RecastNavMeshBuilder.h"

#include "engine/navigation/NavMeshStore.h"
#include "platform/Compat.h"
#include "platform/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Recast reports through a context; tiles are built on worker threads, so messages are collected and
// written to the log later on the caller's thread.
class CollectingContext : public rcContext {
public:
    // Logging has to be enabled here, or rcContext drops messages before they reach doLog.
    CollectingContext() : rcContext(true) {}
    std::vector<std::string> errors;

protected:
    // Keeps errors and drops warnings and progress. A tile has its own context, so no two threads
    // append to the same list. The clamp keeps a negative length from turning into a huge size.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) {
            errors.emplace_back(msg, static_cast<std::size_t>(std::max(len, 0)));
        }
    }
};

// All accepted input, flattened for Recast: walkable triangles first, then obstacles, because where a
// lower walkable span merges into a higher obstacle span Recast keeps the larger area id, so obstacles
// must be rasterised last to keep their tops unwalkable.
struct Soup {
    std::vector<float> vertices; // x, y, z
    std::vector<int> triangles;  // three vertex indices each
    // One entry per triangle: RC_NULL_AREA for not walkable, otherwise the area id plus one.
    std::vector<unsigned char> areas;
    std::vector<float> bounds;  // per triangle: min x, min z, max x, max z
    // Starts at the first obstacle, so triangle t has its pair at (t - walkableCount) * 2.
    std::vector<float> heights; // obstacle triangles: lowest and highest y of their source
    int walkableCount = 0;      // triangles [0, walkableCount) are walkable input
    float bmin[3] = {0.0f, 0.0f, 0.0f};
    float bmax[3] = {0.0f, 0.0f, 0.0f};
};

// Turns down the whole source at its first fault, because AddSource and Recast index the vertices
// without checks of their own. A source with no indices passes and adds no triangles.
bool Validate(const NavGeometry& source, std::size_t index) {
    const std::string which = "Navigation: geometry source " + std::to_string(index);
    if (source.indices.size() % 3 != 0) {
        Log::Error(which + " has an index count that is not a multiple of three; it is left out");
        return false;
    }
    for (const std::uint32_t i : source.indices) {
        if (i >= source.vertices.size()) {
            Log::Error(which + " has an index out of range; it is left out");
            return false;
        }
    }
    for (const Vec3& v : source.vertices) {
        if (!math::IsFinite(v)) {
            Log::Error(which + " has a vertex that is not a finite number; it is left out");
            return false;
        }
    }
    return true;
}

void AddSource(const NavGeometry& source, bool obstacle, float minWalkableNormalY, Soup& soup) {
    // Indices count from the source's own first vertex, so they are shifted by what the soup
    // already holds: after a source of 4 vertices, index 2 becomes 6.
    const int base = static_cast<int>(soup.vertices.size() / 3);
    float minY = 0.0f;
    float maxY = 0.0f;
    for (std::size_t i = 0; i < source.vertices.size(); ++i) {
        const Vec3& v = source.vertices[i];
        soup.vertices.insert(soup.vertices.end(), {v.x, v.y, v.z});
        minY = i == 0 ? v.y : std::min(minY, v.y);
        maxY = i == 0 ? v.y : std::max(maxY, v.y);
    }
    // An area id out of range falls back to the plain walkable area instead of losing the
    // triangle.
    const int area = source.area >= 0 && source.area < NavArea::kCount ? source.area : NavArea::kWalkable;
    for (std::size_t t = 0; t + 2 < source.indices.size(); t += 3) {
        const Vec3& a = source.vertices[source.indices[t]];
        const Vec3& b = source.vertices[source.indices[t + 1]];
        const Vec3& c = source.vertices[source.indices[t + 2]];
        unsigned char recastArea = RC_NULL_AREA;
        if (!obstacle) {
            // The y part of the unit normal is the cosine of the slope. With a limit of 45 degrees
            // (about 0.707), a 30 degree slope (0.866) is walkable and a 60 degree one (0.5) is
            // not. A triangle without area has length 0 and is not walkable. Steep triangles still
            // go into the soup, since they block what is behind and below them.
            const Vec3 normal = glm::cross(b - a, c - a);
            const float length = glm::length(normal);
            // Either way up: the winding of scene meshes is not ours to rely on.
            if (length > 0.0f && std::abs(normal.y) / length > minWalkableNormalY) {
                recastArea = static_cast<unsigned char>(area + 1);
            }
        }
        soup.triangles.insert(soup.triangles.end(), {base + static_cast<int>(source.indices[t]),
                                                     base + static_cast<int>(source.indices[t + 1]),
                                                     base + static_cast<int>(source.indices[t + 2])});
        soup.areas.push_back(recastArea);
        soup.bounds.insert(soup.bounds.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                               std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
        // The range is that of the whole source, not of the triangle: the flat top of a crate must
        // also cut the ground at its foot.
        if (obstacle) {
            soup.heights.insert(soup.heights.end(), {minY, maxY});
        }
    }
}

// Filled by one thread and read after the join. Empty data with no errors is a tile with nothing
// to walk on.
struct TileResult {
    std::vector<unsigned char> data;
    std::vector<std::string> errors;
};

// The triangle bounds hold x and z only, while the box holds x, y, z, so index 1 is compared with
// index 2. Touching counts as overlap.
bool Overlaps(const float* triBounds, const float* bmin, const float* bmax) {
    return triBounds[0] <= bmax[0] && triBounds[2] >= bmin[0] && triBounds[1] <= bmax[2] &&
           triBounds[3] >= bmin[2];
}

// One tile, with its border of walkableRadius + 3 cells so that neighbouring tiles meet seamlessly.
TileResult BuildTile(const Soup& soup, const RecastNavMeshBuilder::Settings& settings, int tx, int tz) {
    TileResult result;
    CollectingContext ctx;

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlopeDegrees;
    // Height and radius round up and climb rounds down, so rounding does not let an agent through
    // where it would not fit. With cells of 0.25, a height of 1.7 gives 7 cells, a climb of 0.4
    // gives 1 and a radius of 0.6 gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // A length in world units turned into cells: 12 units are 48 cells of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are in cells: isolated regions under 64 cells are dropped, and regions under 400
    // are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = settings.tileSizeCells;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Tile bounds grow by the border on all four sides. With 64 cells of 0.25 a tile is 16 wide; a
    // border of 6 cells is 1.5, so tile 1 covers 14.5 to 33.5 from the origin.
    cfg.bmin[0] = soup.bmin[0] + static_cast<float>(tx) * tileWidth - border;
    cfg.bmin[1] = soup.bmin[1];
    cfg.bmin[2] = soup.bmin[2] + static_cast<float>(tz) * tileWidth - border;
    cfg.bmax[0] = soup.bmin[0] + static_cast<float>(tx + 1) * tileWidth + border;
    cfg.bmax[1] = soup.bmax[1];
    cfg.bmax[2] = soup.bmin[2] + static_cast<float>(tz + 1) * tileWidth + border;

    std::vector<int> walkTris, obstacleTris;
    std::vector<unsigned char> walkAreas, obstacleAreas;
    std::vector<int> obstacleIds;
    const std::size_t walkableCount = static_cast<std::size_t>(soup.walkableCount);
    // Picks the triangles that touch this tile and keeps the two groups apart, so that they can be
    // rasterised in the required order.
    for (std::size_t t = 0; t < soup.areas.size(); ++t) {
        if (!Overlaps(&soup.bounds[t * 4], cfg.bmin, cfg.bmax)) {
            continue;
        }
        const bool obstacle = t >= walkableCount;
        auto& tris = obstacle ? obstacleTris : walkTris;
        const int* triangle = &soup.triangles[t * 3];
        tris.insert(tris.end(), triangle, triangle + 3);
        (obstacle ? obstacleAreas : walkAreas).push_back(soup.areas[t]);
        if (obstacle) {
            obstacleIds.push_back(static_cast<int>(t));
        }
    }
    // Obstacles alone make no surface. Leaving here, before the allocations, means there is
    // nothing to free.
    if (walkAreas.empty()) {
        return result;
    }

    const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Later steps hang on `ok`, so a failure skips them but still reaches the frees at the end;
    // return early below this point and the Recast objects leak.
    bool ok = solid && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    ok =
        ok && rcRasterizeTriangles(&ctx, soup.vertices.data(), vertexCount, walkTris.data(), walkAreas.data(),
                                   static_cast<int>(walkAreas.size()), *solid, cfg.walkableClimb);
    // Same heightfield, second pass: these spans merge into those of the walkable triangles.
    ok = ok && (obstacleAreas.empty() ||
                rcRasterizeTriangles(&ctx, soup.vertices.data(), vertexCount, obstacleTris.data(),
                                     obstacleAreas.data(), static_cast<int>(obstacleAreas.size()), *solid,
                                     cfg.walkableClimb));
    if (ok) {
        // The order matters: this filter can make low steps walkable, and the ledge filter after
        // it must have the last word on drops. It can also make the top of a low obstacle walkable
        // again, which the cut further down takes back.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    }
    if (ok) {
        // A closed obstacle leaves the ground inside it walkable (Recast sees surfaces, not solids) and a
        // flat one merges into the ground; cutting every obstacle triangle's plan out of the surface over
        // the obstacle's height range removes both. Before erosion, so the cut is widened by the radius.
        const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
        for (const int t : obstacleIds) {
            float poly[9];
            const int* triangle = &soup.triangles[static_cast<std::size_t>(t) * 3];
            for (std::size_t k = 0; k < 3; ++k) {
                std::memcpy(&poly[k * 3], &soup.vertices[static_cast<std::size_t>(triangle[k]) * 3],
                            sizeof(float) * 3);
            }
            // Twice the signed area of the triangle seen from above; the sign depends on the
            // winding, so only the size is tested.
            const float planArea =
                (poly[3] - poly[0]) * (poly[8] - poly[2]) - (poly[5] - poly[2]) * (poly[6] - poly[0]);
            if (std::abs(planArea) < 1e-6f) {
                continue; // a vertical face: its cells are already solid wall
            }
            // Two floats per obstacle triangle: with 100 walkable triangles, triangle 103 reads
            // heights 6 and 7. The cut starts one climb below the obstacle, to catch ground
            // slightly under its foot. From y 0 to 1, with a climb and a cell height of 0.25, it
            // spans -0.25 to 1.25.
            const std::size_t h = static_cast<std::size_t>(t - soup.walkableCount) * 2;
            // Span tops are rounded up by one cell, hence the cell of slack above the obstacle.
            rcMarkConvexPolyArea(&ctx, poly, 3, soup.heights[h] - climb, soup.heights[h + 1] + cfg.ch,
                                 RC_NULL_AREA, *chf);
        }
        // Regions are grown from the distance field, which must therefore be built after erosion
        // has settled what is walkable.
        ok = rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    }
    // No contours is not an error: all ground here was too narrow, too small or cut away, and the
    // tile stays empty without a message.
    ok = ok && cset->nconts > 0 && rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
         rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // Recast and Detour index vertices with 16 bits, and 0xffff is reserved.
    if (ok && pmesh->nverts >= 0xffff) {
        ctx.log(RC_LOG_ERROR, "tile (%d, %d) has too many vertices for Detour; it is left out", tx, tz);
        ok = false;
    }
    if (ok && pmesh->npolys > 0) {
        for (int i = 0; i < pmesh->npolys; ++i) {
            // Recast areas are our area ids plus one (0 is Recast's "not walkable"); Detour keeps our id
            // as the polygon area and one flag bit per area for the query filters' masks.
            const int area = pmesh->areas[i] == RC_NULL_AREA ? NavArea::kWalkable : pmesh->areas[i] - 1;
            // Area 3 went in as 4 and comes back as 3 here.
            pmesh->areas[i] = static_cast<unsigned char>(area);
            pmesh->flags[i] = static_cast<unsigned short>(NavArea::Mask(area));
        }
        // Recast rounds every span top up to the next cell, so a flat floor comes out one cell height
        // above itself; lowering the tile by that cell puts routes and agents back on the ground.
        for (int i = 0; i < dmesh->nverts; ++i) {
            dmesh->verts[i * 3 + 1] -= cfg.ch;
        }
        // Detour wants the agent's sizes in world units, not in the cells used for `cfg`.
        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        params.walkableHeight = settings.agentHeight;
        params.walkableRadius = settings.agentRadius;
        params.walkableClimb = settings.agentMaxClimb;
        params.tileX = tx;
        // Detour's second tile axis is the world's z.
        params.tileY = tz;
        params.tileLayer = 0;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        // Polygon vertices are stored in cells relative to these bounds, so moving the bounds
        // moves them; the detail vertices are world positions and were lowered one by one above.
        params.bmin[1] -= cfg.ch;
        params.bmax[1] -= cfg.ch;
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        // Lets queries find polygons in a box through a tree instead of testing all those of the
        // tile.
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (dtCreateNavMeshData(&params, &data, &size)) {
            // Detour allocated the data, so it is copied into our own vector and returned to
            // Detour's allocator.
            result.data.assign(data, data + size);
            dtFree(data);
        } else {
            ctx.log(RC_LOG_ERROR, "Detour could not make the data of tile (%d, %d)", tx, tz);
        }
    }

    rcFreePolyMeshDetail(dmesh);
    rcFreePolyMesh(pmesh);
    rcFreeContourSet(cset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
    result.errors = std::move(ctx.errors);
    return result;
}

// Smallest number of bits that can number `value` things: 1 gives 0, 5 gives 3, 8 gives 3.
int Log2Ceil(unsigned value) {
    int bits = 0;
    while ((1u << bits) < value) {
        ++bits;
    }
    return bits;
}

// FNV-1a step over a block, continuing from `hash`. An empty block leaves the hash unchanged and
// its pointer unread.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    }
    return hash;
}

} // namespace

RecastNavMeshBuilder::RecastNavMeshBuilder() : RecastNavMeshBuilder(Settings{}) {}

// A `cacheCapacity` of 0 turns the memory cache off; the store folders still work.
RecastNavMeshBuilder::RecastNavMeshBuilder(Settings settings, std::size_t cacheCapacity)
    : m_settings(settings), m_cacheCapacity(cacheCapacity) {}

// Settings are hashed field by field, which keeps padding bytes out. A new setting that affects
// the tiles must be added here, or stale results are returned for it. The order of the sources
// counts as well.
std::uint64_t RecastNavMeshBuilder::Hash(const std::vector<NavGeometry>& sources, const Settings& settings) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const float values[] = {settings.cellSize,    settings.cellHeight,    settings.agentRadius,
                            settings.agentHeight, settings.agentMaxClimb, settings.agentMaxSlopeDegrees};
    hash = Mix(hash, values, sizeof(values));
    hash = Mix(hash, &settings.tileSizeCells, sizeof(settings.tileSizeCells));
    for (const NavGeometry& source : sources) {
        // The sizes mark where one source ends, so the same bytes divided differently give another
        // key.
        const int header[] = {static_cast<int>(source.kind), source.area,
                              static_cast<int>(source.vertices.size()),
                              static_cast<int>(source.indices.size())};
        hash = Mix(hash, header, sizeof(header));
        hash = Mix(hash, source.vertices.data(), source.vertices.size() * sizeof(Vec3));
        hash = Mix(hash, source.indices.data(), source.indices.size() * sizeof(std::uint32_t));
    }
    return hash;
}

std::shared_ptr<const RecastNavMeshBuilder::Tiles>
RecastNavMeshBuilder::Build(const std::vector<NavGeometry>& sources) {
    const std::uint64_t key = Hash(sources, m_settings);
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->key == key) {
            // Moving the hit to the back leaves the least recently used entry in front. With a
            // capacity of 2 holding A and B, a hit on A gives B, A, and adding C drops B. The
            // entry is copied first because erase destroys the original.
            CacheEntry entry = *it;
            m_cache.erase(it);
            m_cache.push_back(entry);
            ++m_cacheHits;
            return entry.tiles;
        }
    }
    std::shared_ptr<const Tiles> tiles;
    // Folders are tried in order and the first intact file wins; new builds are written to the
    // front folder.
    for (const std::filesystem::path& folder : m_storeFolders) {
        if ((tiles = nav_mesh_store::Load(folder, key))) {
            ++m_storeHits;
            break;
        }
    }
    if (!tiles) {
        tiles = BuildNow(sources);
        // An empty result is kept in memory but not on disk. The outcome of Save is ignored, since
        // the tiles are already at hand and a failure only costs a later rebuild.
        if (!m_storeFolders.empty() && !tiles->tiles.empty()) {
            nav_mesh_store::Save(m_storeFolders.front(), key, *tiles);
        }
    }
    if (m_cacheCapacity > 0) {
        if (m_cache.size() >= m_cacheCapacity) {
            m_cache.erase(m_cache.begin());
        }
        m_cache.push_back({key, tiles});
    }
    return tiles;
}

// Returns an object in all cases, with no tiles when nothing can be built, so callers test the
// tile list instead of the pointer.
std::shared_ptr<const RecastNavMeshBuilder::Tiles>
RecastNavMeshBuilder::BuildNow(const std::vector<NavGeometry>& sources) const {
    auto tiles = std::make_shared<Tiles>();
    const float minNormalY = std::cos(m_settings.agentMaxSlopeDegrees * math::kDegToRad);

    Soup soup;
    std::vector<const NavGeometry*> obstacles;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!Validate(sources[i], i)) {
            continue;
        }
        // Obstacles wait until all walkable sources are in, which gives the soup its two
        // consecutive ranges.
        if (sources[i].kind == NavGeometry::Kind::Obstacle) {
            obstacles.push_back(&sources[i]);
        } else {
            AddSource(sources[i], false, minNormalY, soup);
        }
    }
    soup.walkableCount = static_cast<int>(soup.areas.size());
    bool anyWalkable = false;
    // Input whose triangles are all too steep ends here like no input at all.
    for (int t = 0; t < soup.walkableCount; ++t) {
        anyWalkable = anyWalkable || soup.areas[t] != RC_NULL_AREA;
    }
    if (!anyWalkable) {
        Log::Warning("Navigation: no walkable geometry; the navigation mesh is empty");
        return tiles;
    }
    // The mesh spans the walkable input; obstacles only matter where they stand on it.
    rcCalcBounds(soup.vertices.data(), static_cast<int>(soup.vertices.size() / 3), soup.bmin, soup.bmax);
    for (const NavGeometry* obstacle : obstacles) {
        AddSource(*obstacle, true, minNormalY, soup);
    }
    // Obstacles extend the height only. In x and z the grid keeps to the walkable input, so a
    // distant obstacle adds no tiles.
    for (std::size_t t = soup.walkableCount; t < soup.areas.size(); ++t) {
        const std::size_t h = (t - soup.walkableCount) * 2;
        soup.bmin[1] = std::min(soup.bmin[1], soup.heights[h]);
        soup.bmax[1] = std::max(soup.bmax[1], soup.heights[h + 1]);
    }
    // Headroom for an agent standing on the highest surface.
    soup.bmax[1] += m_settings.agentHeight;

    int gridWidth = 0;
    int gridHeight = 0;
    rcCalcGridSize(soup.bmin, soup.bmax, m_settings.cellSize, &gridWidth, &gridHeight);
    const int tileSize = m_settings.tileSizeCells;
    // Rounds up, so a remainder gets a tile of its own: 130 cells in tiles of 64 make 3.
    const int tilesX = (gridWidth + tileSize - 1) / tileSize;
    const int tilesZ = (gridHeight + tileSize - 1) / tileSize;
    // Detour packs tile and polygon indices into 22 bits of a 32-bit reference.
    const int tileBits = Log2Ceil(static_cast<unsigned>(tilesX * tilesZ));
    // More than 14 tile bits would leave fewer than 8 for polygons, that is, under 256 per tile.
    if (tileBits > 14) {
        Log::Error("Navigation: the walkable area is too large for one navigation mesh (" +
                   std::to_string(tilesX * tilesZ) + " tiles); the navigation mesh is empty");
        return tiles;
    }
    rcVcopy(tiles->origin, soup.bmin);
    tiles->tileWidth = static_cast<float>(tileSize) * m_settings.cellSize;
    // Five tiles need 3 bits, which gives 8 tile slots and 19 bits, or 524288 polygons, per tile.
    tiles->maxTiles = 1 << tileBits;
    tiles->maxPolysPerTile = 1 << (22 - tileBits);

    const int tileCount = tilesX * tilesZ;
    // Sized before the threads start, so no element moves while they write.
    std::vector<TileResult> results(static_cast<std::size_t>(tileCount));
    std::atomic<int> next{0};
    auto work = [&] {
        // Taking the next index from a shared counter keeps threads busy when tiles differ in
        // cost. With 3 tiles in x, index 5 is tile x 2, z 1.
        for (int i = next++; i < tileCount; i = next++) {
            results[static_cast<std::size_t>(i)] = BuildTile(soup, m_settings, i % tilesX, i / tilesX);
        }
    };
    // hardware_concurrency may return 0 when it is unknown, which becomes one worker. There are at
    // most 16, and no more than tiles.
    const int workers = kThreadsAvailable ? std::clamp(static_cast<int>(std::thread::hardware_concurrency()),
                                                       1, std::min(tileCount, 16))
                                          : 1;
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too.
    for (int w = 1; w < workers; ++w) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }

    // Goes by tile index, so the stored order does not depend on which thread finished first.
    for (TileResult& result : results) {
        for (const std::string& error : result.errors) {
            Log::Error("Navigation: Recast: " + error);
        }
        if (!result.data.empty()) {
            tiles->tiles.push_back(std::move(result.data));
        }
    }
    // Walkable triangles existed, but slopes, headroom, erosion, obstacles or errors left no tile;
    // a caller sees the same empty list as for no input.
    if (tiles->tiles.empty()) {
        Log::Warning("Navigation: no walkable surface is left after the build; the navigation mesh is empty");
    }
    return tiles;
}
