#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <vector>

enum class ShapeType { Box, Sphere, Capsule, Mesh };

// The geometry of one collider, in the collider's own space before its scale. `center` offsets the
// shape from the collider's origin. A capsule's `height` is its whole length, caps included, along the
// axis `direction` (0 = X, 1 = Y, 2 = Z); a height below twice the radius makes it a sphere. A mesh is
// a triangle list: `triangles` holds three vertex indices per triangle.
struct ColliderShape {
    ShapeType type = ShapeType::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> triangles;

    static ColliderShape Box(const Vec3& size, const Vec3& center = Vec3(0.0f)) {
        ColliderShape shape;
        shape.type = ShapeType::Box;
        shape.size = size;
        shape.center = center;
        return shape;
    }
    static ColliderShape Sphere(float radius, const Vec3& center = Vec3(0.0f)) {
        ColliderShape shape;
        shape.type = ShapeType::Sphere;
        shape.radius = radius;
        shape.center = center;
        return shape;
    }
    static ColliderShape Capsule(float radius, float height, const Vec3& center = Vec3(0.0f),
                                 int direction = 1) {
        ColliderShape shape;
        shape.type = ShapeType::Capsule;
        shape.radius = radius;
        shape.height = height;
        shape.center = center;
        shape.direction = direction;
        return shape;
    }
    static ColliderShape Mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangles) {
        ColliderShape shape;
        shape.type = ShapeType::Mesh;
        shape.vertices = std::move(vertices);
        shape.triangles = std::move(triangles);
        return shape;
    }
};
