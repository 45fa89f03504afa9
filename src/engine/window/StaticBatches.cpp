#include "engine/window/StaticBatches.h"

#include <algorithm>
#include <cmath>

#include "engine/window/DrawerShape.h"
#include "platform/Transform.h"
#include "platform/render/Material.h"

namespace {

bool Eligible(const MeshDrawer& drawer) {
    const Material* material = drawer.material().get();
    // See-through surfaces are sorted and drawn one by one; custom meshes are few and shaded flat.
    return drawer.isStatic && material != nullptr && material->color.a >= 1.0f &&
           drawer.shape != MeshDrawer::Shape::Custom;
}

int CellIndex(float metres) {
    const float cell = std::floor(metres / StaticBatches::kCellSize);
    return std::isfinite(cell) ? static_cast<int>(std::clamp(cell, -1.0e6f, 1.0e6f)) : 0;
}

} // namespace

void StaticBatches::Begin() {
    ++m_frame;
}

bool StaticBatches::Offer(const MeshDrawer& drawer) {
    if (!drawer.isStatic) {
        return false;
    }
    auto [it, added] = m_sources.try_emplace(&drawer);
    Source& source = it->second;
    source.seen = m_frame;
    const Transform& transform = drawer.transform();
    if (added) {
        source.toWorld = transform.localToWorld();
        source.stamp.Take(transform);
        source.shape = drawer.shape;
        source.size = drawer.size;
        source.center = drawer.center;
    } else if (!source.moved) {
        if (!source.stamp.Matches(transform)) {
            // A version changed somewhere up the chain; only a different pose counts as a move.
            const Mat4 now = transform.localToWorld();
            source.moved = now != source.toWorld;
            source.stamp.Take(transform);
        }
        source.moved = source.moved || drawer.shape != source.shape || drawer.size != source.size ||
                       drawer.center != source.center;
    }
    const bool merge = !source.moved && Eligible(drawer);
    if (!merge) {
        Leave(&drawer, source);
        return false;
    }
    if (source.cell && source.cell->material.get() != drawer.material().get()) {
        Leave(&drawer, source); // given another material: to that material's cell
    }
    if (!source.cell) {
        const DrawerShape shape = DrawerShape::Of(drawer, source.toWorld);
        if (!shape.Visible()) {
            return true; // nothing to see, and nothing for the caller to draw either
        }
        const Vec3 at(source.toWorld[3]);
        const bool closed =
            shape.kind == DrawerShape::Kind::Capsule ||
            (shape.kind == DrawerShape::Kind::Primitive && PrimitiveMeshes::Closed(shape.primitive));
        const CellKey key{drawer.material().get(), CellIndex(at.x), CellIndex(at.z), closed};
        Cell& cell = m_cells[key];
        if (cell.id == 0) {
            cell.id = m_nextId++;
            cell.material = drawer.material();
            cell.closed = closed;
        }
        cell.members.push_back(&drawer);
        cell.dirty = true;
        source.cell = &cell;
    }
    return true;
}

void StaticBatches::Leave(const MeshDrawer* drawer, Source& source) {
    if (!source.cell) {
        return;
    }
    auto& members = source.cell->members;
    members.erase(std::remove(members.begin(), members.end(), drawer), members.end());
    source.cell->dirty = true;
    source.cell = nullptr;
}

void StaticBatches::Finish() {
    m_mergesLastFrame = 0;
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        if (it->second.seen != m_frame) {
            // Not drawn this frame: switched off, hidden with its area, or gone (its address may come
            // back as another drawer, which must start afresh).
            Leave(it->first, it->second);
            it = m_sources.erase(it);
        } else {
            ++it;
        }
    }
    m_live.clear();
    m_merged = 0;
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        Cell& cell = it->second;
        if (cell.members.empty()) {
            it = m_cells.erase(it);
            continue;
        }
        if (cell.dirty) {
            Merge(cell);
            ++m_mergesLastFrame;
        }
        m_merged += cell.members.size();
        m_live.push_back(&cell);
        ++it;
    }
}

const MeshData& StaticBatches::LocalMesh(const MeshDrawer& drawer) {
    const DrawerShape shape = DrawerShape::Of(drawer, Mat4(1.0f));
    const int key =
        shape.kind == DrawerShape::Kind::Capsule ? 100 + shape.capsuleKey : static_cast<int>(shape.primitive);
    auto [it, added] = m_meshes.try_emplace(key);
    if (added) {
        it->second = shape.kind == DrawerShape::Kind::Capsule ? DrawerShape::CapsuleMesh(shape.capsuleKey)
                                                              : PrimitiveMeshes::Make(shape.primitive);
    }
    return it->second;
}

void StaticBatches::Merge(Cell& cell) {
    cell.mesh.vertices.clear();
    cell.mesh.indices.clear();
    cell.bounds = Bounds{};
    for (const MeshDrawer* drawer : cell.members) {
        const Source& source = m_sources.at(drawer);
        const DrawerShape shape = DrawerShape::Of(*drawer, source.toWorld);
        const MeshData& local = LocalMesh(*drawer);
        // As the shader does it per instance: the normal through the inverse transpose, left unnormalised.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(shape.model)));
        // A mirroring transform turns the winding round: wound back, so its outside still faces out.
        const bool mirrored = glm::determinant(glm::mat3(shape.model)) < 0.0f;
        const auto base = static_cast<std::uint32_t>(cell.mesh.vertices.size());
        for (const MeshVertex& v : local.vertices) {
            const Vec3 p(shape.model * Vec4(v.position, 1.0f));
            cell.mesh.vertices.push_back({p, normals * v.normal, v.uv});
            cell.bounds.Encapsulate(p);
        }
        for (std::size_t i = 0; i + 2 < local.indices.size(); i += 3) {
            cell.mesh.indices.push_back(base + local.indices[i]);
            cell.mesh.indices.push_back(base + local.indices[mirrored ? i + 2 : i + 1]);
            cell.mesh.indices.push_back(base + local.indices[mirrored ? i + 1 : i + 2]);
        }
    }
    cell.dirty = false;
    ++cell.version;
}

void StaticBatches::Uploaded(const Cell& cell) {
    // Found through the map: the renderer holds the cell as const, and only its own cells come back here.
    for (auto& [key, own] : m_cells) {
        if (&own == &cell) {
            own.mesh = MeshData{};
            return;
        }
    }
}
