#include "engine/window/ClosedMesh.h"

#include <map>
#include <numeric>
#include <utility>

namespace {

std::uint32_t Root(std::vector<std::uint32_t>& parent, std::uint32_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

} // namespace

ClosedMesh ClosedMesh::Of(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices) {
    ClosedMesh mesh;
    if (indices.empty() || indices.size() % 3 != 0) {
        return mesh;
    }
    // Every edge a -> b must be met by as many edges b -> a: then the surface has no rim and its
    // neighbouring triangles agree on their winding.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t a = indices[i + k], b = indices[i + (k + 1) % 3];
            if (a >= vertices.size() || b >= vertices.size()) {
                return mesh;
            }
            if (a != b) {
                edges[a < b ? std::make_pair(a, b) : std::make_pair(b, a)] += a < b ? 1 : -1;
            }
        }
    }
    for (const auto& [edge, balance] : edges) {
        if (balance != 0) {
            return mesh;
        }
    }
    // Each piece's winding from the sign of the volume it encloses: positive when wound outwards.
    std::vector<std::uint32_t> parent(vertices.size());
    std::iota(parent.begin(), parent.end(), 0u);
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const std::uint32_t a = Root(parent, indices[i]);
        parent[Root(parent, indices[i + 1])] = a;
        parent[Root(parent, indices[i + 2])] = a;
    }
    std::map<std::uint32_t, double> volume;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const glm::dvec3 a(vertices[indices[i]]), b(vertices[indices[i + 1]]), c(vertices[indices[i + 2]]);
        volume[Root(parent, indices[i])] += glm::dot(a, glm::cross(b, c));
    }
    mesh.inward.resize(indices.size() / 3);
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const double enclosed = volume[Root(parent, indices[i])];
        if (enclosed == 0.0) {
            mesh.inward.clear();
            return mesh; // flat to nothing: no inside to close round
        }
        mesh.inward[i / 3] = enclosed < 0.0;
    }
    mesh.closed = true;
    return mesh;
}
