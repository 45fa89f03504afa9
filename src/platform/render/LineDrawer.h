#pragma once

#include <cstddef>
#include <vector>

#include "platform/render/Drawer.h"

// A line through a list of points, `width` wide, in `color` (multiplied by the material's colour when it
// has one). With worldSpace the points are world positions (the route line draws path corners);
// otherwise they are in the object's own space.
class LineDrawer : public Drawer {
public:
    bool worldSpace = true;
    float width = 0.1f;
    Vec4 color{1.0f};
    // Flat on the ground (a route on the road), lifted `groundLift` metres so the road does not hide it,
    // instead of turned to face the camera. The texture runs along the line, one repeat per metre times
    // the material's scale, so moving its offset scrolls it along the route.
    bool alongGround = false;
    float groundLift = 0.05f;

    // Non-finite points are refused: the whole call is ignored with a log line.
    void SetPoints(std::vector<Vec3> positions);
    const std::vector<Vec3>& positions() const { return m_positions; }
    std::size_t pointCount() const { return m_positions.size(); }
    // New points are at the origin; a shorter count drops the last points.
    void SetPointCount(std::size_t count) { m_positions.resize(count, Vec3(0.0f)); }
    // Out-of-range indices and non-finite points log and change nothing.
    void SetPosition(std::size_t index, const Vec3& position);
    Vec3 GetPosition(std::size_t index) const;

    // The box around the points in the object's space (world points carried back into it).
    Bounds localBounds() const override;

private:
    std::vector<Vec3> m_positions;
};
