#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

// Triangle meshes of the greybox primitives, made in code. Sizes are those scene data assumes for a
// primitive of scale 1: a cube of side 1, a plane of 10 x 10 facing +Y, a sphere of diameter 1, and a
// capsule and a cylinder of height 2 and diameter 1 along Y, all centred on the origin. Every triangle's
// corners turn about its outward normal: the cross product of its first two edges points outwards.
struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // triangles, three indices each
};

enum class PrimitiveShape { Box, Plane, Sphere, Capsule, Cylinder };

class PrimitiveMeshes {
public:
    static MeshData Make(PrimitiveShape shape);
    // True for the shapes that close round their inside (all but the plane): their back faces never
    // show, so they can be left out.
    static bool Closed(PrimitiveShape shape);
    static MeshData Box();
    static MeshData Plane();
    static MeshData Sphere();
    // `height` is the whole length, end caps included, for a diameter of 1; below 1 (or not a number) it
    // counts as 1 (a sphere).
    static MeshData Capsule(float height = 2.0f);
    static MeshData Cylinder();
};
