#pragma once

#include "platform/Math.h"

#include <vector>

// The answer to a path query: a status and the corner points of the straight route, start and end
// included, in world space (what a route line draws). One object is meant to be made once and handed to
// every query, which refills it and reuses its storage.
class NavPath {
public:
    enum class Status {
        Complete, // the route reaches the requested end (snapped onto the mesh)
        Partial,  // the end cannot be reached; the route ends at the nearest reachable point
        Invalid,  // no route: no mesh, or start or end not on the mesh
    };

    Status status() const { return m_status; }
    const std::vector<Vec3>& corners() const { return m_corners; }
    bool valid() const { return m_status != Status::Invalid; }

    // Length of the polyline through the corners.
    float Length() const {
        float length = 0.0f;
        for (std::size_t i = 1; i < m_corners.size(); ++i) {
            length += glm::distance(m_corners[i - 1], m_corners[i]);
        }
        return length;
    }

    // Back to an invalid path with no corners; the storage is kept for the next query.
    void Clear() {
        m_status = Status::Invalid;
        m_corners.clear();
    }

    // Filled by the navigation backend only.
    void SetStatus(Status status) { m_status = status; }
    void AddCorner(const Vec3& corner) { m_corners.push_back(corner); }

private:
    Status m_status = Status::Invalid;
    std::vector<Vec3> m_corners;
};
