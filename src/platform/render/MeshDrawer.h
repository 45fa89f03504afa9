#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Drawer.h"

// A greybox shape drawn lit in its material's colour. `size` is the shape's full extent in the object's
// own space, centred on `center`: a box of that size; an ellipsoid filling it (a sphere when the three
// agree); a capsule or cylinder standing along Y, `size.y` tall and `size.x` wide; a plane in XZ
// (`size.y` ignored). A custom mesh is a triangle list given by SetTriangles.
class MeshDrawer : public Drawer {
public:
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Custom };

    Shape shape = Shape::Box;
    Vec3 size{1.0f};
    Vec3 center{0.0f};
    // Geometry that never moves (the world's blocks, set by the world builders): the window build may
    // merge it with its neighbours of the same material into one mesh. It still hides with its object,
    // and one that is moved after all is drawn on its own from then on.
    bool isStatic = false;

    // Makes the shape Custom. Refused with a log line (keeping the old mesh) when the index count is not
    // a multiple of three, an index is out of range, or a vertex is not finite.
    bool SetTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }

    // The colour of the material in slot 0 (white without one).
    Vec4 color() const;
    // Colours the material in slot 0, or makes one named after the object when there is none. A shared
    // material changes for everyone who shares it.
    void SetColor(const Vec4& color);

    Bounds localBounds() const override;

private:
    std::vector<Vec3> m_vertices;
    std::vector<std::uint32_t> m_indices;
};
