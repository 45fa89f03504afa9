#include <gtest/gtest.h>

#include <cmath>

#include "engine/window/PrimitiveMeshes.h"

namespace {

struct ShapeCase {
    PrimitiveShape shape;
    const char* name;
    Vec3 halfExtents;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class PrimitiveMeshesTest : public ::testing::TestWithParam<ShapeCase> {};

// Every mesh is a closed set of valid triangles with unit normals, filling exactly the size scene data
// expects of the primitive at scale 1.
TEST_P(PrimitiveMeshesTest, HasTheSizeOfItsPrimitiveAndValidTriangles) {
    const ShapeCase& c = GetParam();
    const MeshData mesh = PrimitiveMeshes::Make(c.shape);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_FALSE(mesh.indices.empty());
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    Vec3 low(1e9f), high(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low[axis], -c.halfExtents[axis], 1e-4f) << c.name << " axis " << axis;
        EXPECT_NEAR(high[axis], c.halfExtents[axis], 1e-4f) << c.name << " axis " << axis;
    }
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_LT(mesh.indices[i + k], mesh.vertices.size());
        }
    }
}

// The corners of every triangle turn about its outward normal, so the renderer can leave out the faces
// turned away from the eye by winding alone. Only the plane is open; the rest close round their inside.
TEST_P(PrimitiveMeshesTest, EveryTriangleIsWoundAboutItsOutwardNormal) {
    const ShapeCase& c = GetParam();
    const MeshData mesh = PrimitiveMeshes::Make(c.shape);
    std::size_t checked = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        if (glm::length(face) < 1e-7f) {
            continue; // flat to nothing at a pole: no winding to speak of
        }
        ++checked;
        // Outward: along the vertex normals, and away from the middle of the shape.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << c.name << " triangle " << i / 3;
        if (c.shape != PrimitiveShape::Plane) {
            EXPECT_GT(glm::dot(face, (a.position + b.position + d.position) / 3.0f), 0.0f)
                << c.name << " triangle " << i / 3;
        }
    }
    EXPECT_GT(checked, 0u);
    EXPECT_EQ(PrimitiveMeshes::Closed(c.shape), c.shape != PrimitiveShape::Plane) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshesTest,
    ::testing::Values(ShapeCase{PrimitiveShape::Box, "box", Vec3(0.5f)},
                      ShapeCase{PrimitiveShape::Plane, "plane", Vec3(5.0f, 0.0f, 5.0f)},
                      ShapeCase{PrimitiveShape::Sphere, "sphere", Vec3(0.5f)},
                      ShapeCase{PrimitiveShape::Capsule, "capsule", Vec3(0.5f, 1.0f, 0.5f)},
                      ShapeCase{PrimitiveShape::Cylinder, "cylinder", Vec3(0.5f, 1.0f, 0.5f)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A capsule keeps round ends at any length: the length is the whole, caps included, never below a sphere.
TEST(PrimitiveMeshes, CapsulesAreAsLongAsAskedWithHalfSphereEnds) {
    for (const auto& [asked, halfHeight] : {std::pair{3.0f, 1.5f}, std::pair{1.0f, 0.5f},
                                            std::pair{0.2f, 0.5f}, std::pair{std::nanf(""), 0.5f}}) {
        const MeshData mesh = PrimitiveMeshes::Capsule(asked);
        float low = 1e9f, high = -1e9f, widest = 0.0f;
        for (const MeshVertex& v : mesh.vertices) {
            low = std::min(low, v.position.y);
            high = std::max(high, v.position.y);
            widest = std::max(widest, glm::length(Vec2(v.position.x, v.position.z)));
        }
        EXPECT_NEAR(high, halfHeight, 1e-4f) << asked;
        EXPECT_NEAR(low, -halfHeight, 1e-4f) << asked;
        EXPECT_NEAR(widest, 0.5f, 1e-4f) << asked;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vec3 a = mesh.vertices[mesh.indices[i]].position;
            const Vec3 face = glm::cross(mesh.vertices[mesh.indices[i + 1]].position - a,
                                         mesh.vertices[mesh.indices[i + 2]].position - a);
            if (glm::length(face) >= 1e-7f) {
                ASSERT_GT(glm::dot(face, mesh.vertices[mesh.indices[i]].normal), 0.0f)
                    << asked << " triangle " << i / 3;
            }
        }
    }
}

} // namespace
