#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/window/ClosedMesh.h"
#include "engine/window/PrimitiveMeshes.h"
#include "platform/navigation/NavGeometry.h"

namespace {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;

    void Add(const Mesh& other) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
        for (const std::uint32_t i : other.indices) {
            indices.push_back(base + i);
        }
    }
};

// A box as the house's walls build theirs (NavGeometry::Box: eight shared corners).
Mesh WallBox(const Vec3& centre, float heading = 0.0f) {
    const NavGeometry box =
        NavGeometry::Box(NavGeometry::Kind::Obstacle, centre, Vec3(0.2f, 3.0f, 4.0f), heading);
    return {box.vertices, box.indices};
}

// The unit box of the renderer's own primitives, its corners shared by index where they meet.
Mesh PrimitiveBox() {
    const MeshData data = PrimitiveMeshes::Make(PrimitiveShape::Box);
    Mesh mesh;
    for (const std::uint32_t i : data.indices) {
        const Vec3 p = data.vertices[i].position;
        const auto at = std::find(mesh.vertices.begin(), mesh.vertices.end(), p);
        mesh.indices.push_back(static_cast<std::uint32_t>(at - mesh.vertices.begin()));
        if (at == mesh.vertices.end()) {
            mesh.vertices.push_back(p);
        }
    }
    return mesh;
}

Mesh TurnedRound(Mesh mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
    return mesh;
}

// Outward as the renderer reckons it: every triangle's corners turn about a normal pointing away from
// the middle of its own piece, once the pieces the answer calls inward are turned round.
void ExpectWoundOutwards(const Mesh& mesh, const ClosedMesh& shut, const std::vector<Vec3>& middles) {
    ASSERT_EQ(shut.inward.size(), mesh.indices.size() / 3);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]];
        Vec3 b = mesh.vertices[mesh.indices[i + 1]];
        Vec3 c = mesh.vertices[mesh.indices[i + 2]];
        if (shut.inward[i / 3]) {
            std::swap(b, c);
        }
        const Vec3 centre = (a + b + c) / 3.0f;
        const Vec3 middle =
            *std::min_element(middles.begin(), middles.end(), [&](const Vec3& p, const Vec3& q) {
                return glm::distance(p, centre) < glm::distance(q, centre);
            });
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), centre - middle), 0.0f) << "triangle " << i / 3;
    }
}

TEST(ClosedMesh, FindsTheWindingOfEachClosedPiece) {
    const Mesh wallBox = WallBox(Vec3(0.0f));
    const Mesh turnedBox = TurnedRound(WallBox(Vec3(0.0f)));
    Mesh mixed = WallBox(Vec3(-5.0f, 0.0f, 0.0f), 30.0f);
    mixed.Add(TurnedRound(WallBox(Vec3(5.0f, 0.0f, 0.0f))));
    const struct {
        const char* name;
        Mesh mesh;
        std::vector<Vec3> middles;
    } cases[] = {
        {"a wall's box", wallBox, {Vec3(0.0f)}},
        {"the box turned round", turnedBox, {Vec3(0.0f)}},
        {"an outward and an inward piece", mixed, {Vec3(-5.0f, 0.0f, 0.0f), Vec3(5.0f, 0.0f, 0.0f)}},
        {"the renderer's box", PrimitiveBox(), {Vec3(0.0f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ClosedMesh shut = ClosedMesh::Of(c.mesh.vertices, c.mesh.indices);
        ASSERT_TRUE(shut.closed);
        ExpectWoundOutwards(c.mesh, shut, c.middles);
    }
    // The walls' boxes are wound inwards (their faces turn about the inward normal): all turned round.
    const ClosedMesh wall = ClosedMesh::Of(wallBox.vertices, wallBox.indices);
    EXPECT_TRUE(std::all_of(wall.inward.begin(), wall.inward.end(), [](bool turn) { return turn; }));
    const ClosedMesh turned = ClosedMesh::Of(turnedBox.vertices, turnedBox.indices);
    EXPECT_TRUE(std::none_of(turned.inward.begin(), turned.inward.end(), [](bool turn) { return turn; }));
}

// What has a rim, or neighbours wound against each other, shows its inside somewhere: two-sided.
TEST(ClosedMesh, AnOpenOrBadlyWoundMeshIsNotClosed) {
    Mesh holed = WallBox(Vec3(0.0f));
    holed.indices.resize(holed.indices.size() - 3); // one triangle missing
    Mesh flipped = WallBox(Vec3(0.0f));
    std::swap(flipped.indices[1], flipped.indices[2]); // one triangle against its neighbours
    Mesh twice = WallBox(Vec3(0.0f));
    twice.indices.insert(twice.indices.end(), twice.indices.begin(), twice.indices.begin() + 3);
    const Mesh quad{{Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 1.0f), Vec3(0.0f, 0.0f, 1.0f)},
                    {0, 1, 2, 0, 2, 3}};
    const Mesh flat{{Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)}, {0, 1, 2, 0, 2, 1}};
    const Mesh broken{{Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f)}, {0, 1, 7}};
    const struct {
        const char* name;
        const Mesh& mesh;
    } cases[] = {{"a hole", holed},
                 {"a triangle wound the other way", flipped},
                 {"a flap twice over", twice},
                 {"a quad", quad},
                 {"a sheet of two faces", flat},
                 {"an index past the corners", broken},
                 {"nothing", Mesh{}}};
    for (const auto& c : cases) {
        EXPECT_FALSE(ClosedMesh::Of(c.mesh.vertices, c.mesh.indices).closed) << c.name;
    }
}

} // namespace
