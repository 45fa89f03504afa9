#pragma once

#include "platform/navigation/NavGeometry.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

// Builds a tiled navigation mesh from triangle soups with Recast, as Detour tile blobs. Tiles are built
// in parallel on worker threads; log lines are written afterwards on the calling thread. A city of
// 200 m takes longer than a frame, so results are kept in memory, keyed by a hash of the input geometry
// and the settings: building the same scene again costs only the hash; and, where store folders are
// given, in files, so that a later run (or a mesh made with the game's build) costs only the reading. Not
// thread-safe itself: one builder per calling thread.
class RecastNavMeshBuilder {
public:
    struct Settings {
        float cellSize = 0.25f;   // metres, horizontal voxel size
        float cellHeight = 0.2f;  // metres, vertical voxel size
        float agentRadius = 0.4f; // walkable surface is kept this far from walls and obstacle footprints
        float agentHeight = 1.8f; // head room an agent needs
        float agentMaxClimb = 0.4f;
        float agentMaxSlopeDegrees = 45.0f;
        int tileSizeCells = 128;
        // Threads that build tiles; 0 = one per hardware thread. Does not change the result.
        int workerThreads = 0;
    };

    // The mesh as Detour expects it for dtNavMesh::init and addTile. No tiles means nothing walkable.
    struct Tiles {
        float origin[3] = {0.0f, 0.0f, 0.0f};
        float tileWidth = 0.0f; // tiles are square
        int maxTiles = 0;
        int maxPolysPerTile = 0;
        std::vector<std::vector<unsigned char>> tiles;
    };

    RecastNavMeshBuilder();
    explicit RecastNavMeshBuilder(Settings settings, std::size_t cacheCapacity = 4);

    // The mesh for `sources`: from the cache when the same input was built before, otherwise built now.
    // Sources with broken data (indices out of range or not a multiple of three, non-finite vertices)
    // are left out, each with one log line. Never null; empty tiles when nothing is walkable.
    std::shared_ptr<const Tiles> Build(const std::vector<NavGeometry>& sources);

    // Folders that keep built meshes across runs (NavMeshStore): each is read, in order, when the memory
    // cache has no answer, and a mesh built anew is written into the first. None by default.
    void SetStoreFolders(std::vector<std::filesystem::path> folders) { m_storeFolders = std::move(folders); }

    const Settings& settings() const { return m_settings; }
    // Builds that were answered from the cache, for callers that report it.
    int cacheHits() const { return m_cacheHits; }
    // Builds that were answered from a store folder.
    int storeHits() const { return m_storeHits; }

    static std::uint64_t Hash(const std::vector<NavGeometry>& sources, const Settings& settings);

private:
    std::shared_ptr<const Tiles> BuildNow(const std::vector<NavGeometry>& sources) const;

    struct CacheEntry {
        std::uint64_t key;
        std::shared_ptr<const Tiles> tiles;
    };

    Settings m_settings;
    std::size_t m_cacheCapacity;
    std::vector<CacheEntry> m_cache; // most recently used last
    int m_cacheHits = 0;
    std::vector<std::filesystem::path> m_storeFolders;
    int m_storeHits = 0;
};
