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

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshesTest,
    ::testing::Values(ShapeCase{PrimitiveShape::Box, "box", Vec3(0.5f)},
                      ShapeCase{PrimitiveShape::Plane, "plane", Vec3(5.0f, 0.0f, 5.0f)},
                      ShapeCase{PrimitiveShape::Sphere, "sphere", Vec3(0.5f)},
                      ShapeCase{PrimitiveShape::Capsule, "capsule", Vec3(0.5f, 1.0f, 0.5f)},
                      ShapeCase{PrimitiveShape::Cylinder, "cylinder", Vec3(0.5f, 1.0f, 0.5f)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
