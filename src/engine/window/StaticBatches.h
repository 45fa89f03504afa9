#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/window/PrimitiveMeshes.h"
#include "platform/Math.h"
#include "platform/physics/TransformStamp.h"
#include "platform/render/Bounds.h"
#include "platform/render/MeshDrawer.h"

class Material;

// The world's static blocks (MeshDrawer::isStatic) merged into one world-space mesh per material and
// per square cell of the ground, so that a software renderer pays one draw per cell and material
// instead of one per block, and the cells can still be left out when they are out of view. No GL here:
// the renderer uploads a cell's mesh whenever its version changes.
//
// Each frame the renderer offers every drawer it would draw; a cell holds exactly the offered drawers of
// its material and place, so a block whose object is switched off (a hidden area) or whose drawer is
// disabled leaves its cell in that frame, which is then merged anew. A static block that moves, changes
// its shape or is given a see-through material is drawn on its own from then on (moved) or until it is
// solid again; a new material moves it to that material's cell.
class StaticBatches {
public:
    static constexpr float kCellSize = 128.0f; // metres

    struct Cell {
        std::uint64_t id = 0; // never reused, for the renderer's copies
        std::shared_ptr<Material> material;
        std::vector<const MeshDrawer*> members;
        MeshData mesh; // world space; emptied once the renderer has its copy (Uploaded)
        Bounds bounds;
        bool closed = false;       // only solids that close round their inside: back faces can be left out
        std::uint64_t version = 0; // bumped at every merge
        bool dirty = true;
    };

    // Starts a frame's offers.
    void Begin();
    // True when a merged cell draws this drawer (the caller then leaves it out); false when the caller
    // draws it itself. Only drawers that are drawn this frame are offered.
    bool Offer(const MeshDrawer& drawer);
    // Ends the frame's offers: drops the drawers that were not offered and merges the cells that changed.
    void Finish();

    // The renderer has its own copy of the cell's mesh: the merged vertices here are let go (the next
    // merge makes them anew).
    void Uploaded(const Cell& cell);

    // The cells that hold anything, after Finish.
    const std::vector<const Cell*>& cells() const { return m_live; }
    std::size_t mergedDrawers() const { return m_merged; }
    // Merges done by the last Finish (for tests and the benchmark: none while nothing changes).
    std::size_t mergesLastFrame() const { return m_mergesLastFrame; }

private:
    using CellKey = std::tuple<const Material*, int, int, bool>;

    struct Source {
        TransformStamp stamp;
        Mat4 toWorld{1.0f};
        MeshDrawer::Shape shape = MeshDrawer::Shape::Box;
        Vec3 size{0.0f};
        Vec3 center{0.0f};
        Cell* cell = nullptr;
        std::uint64_t seen = 0;
        bool moved = false;
    };

    void Leave(const MeshDrawer* drawer, Source& source);
    void Merge(Cell& cell);
    const MeshData& LocalMesh(const MeshDrawer& drawer);

    std::unordered_map<const MeshDrawer*, Source> m_sources;
    std::map<CellKey, Cell> m_cells;
    std::vector<const Cell*> m_live;
    std::map<int, MeshData> m_meshes; // by primitive shape, capsules by 100 + their key
    std::uint64_t m_frame = 0;
    std::uint64_t m_nextId = 1;
    std::size_t m_merged = 0;
    std::size_t m_mergesLastFrame = 0;
};
