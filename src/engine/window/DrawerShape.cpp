/*
 * Turns a drawer's shape, size and centre into a mesh choice and one model matrix. Of does all of
 * that, and Visible, Closed and Mirrored then answer from the finished result without going back
 * to the drawer. Nothing here touches GL or keeps state between calls.
 */
#include "engine/window/DrawerShape.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshDrawer.h"

namespace {

PrimitiveShape PrimitiveOf(MeshDrawer::Shape shape) {
    switch (shape) {
    case MeshDrawer::Shape::Sphere:
        return PrimitiveShape::Sphere;
    case MeshDrawer::Shape::Capsule:
        return PrimitiveShape::Capsule;
    case MeshDrawer::Shape::Cylinder:
        return PrimitiveShape::Cylinder;
    case MeshDrawer::Shape::Plane:
        return PrimitiveShape::Plane;
    // Of handles Custom and Capsule before it asks, so neither ends up here as a box.
    default:
        return PrimitiveShape::Box;
    }
}

// The primitive mesh's own size is 1 x 1 x 1, except the plane (10 x 10) and the Y-standing cylinder (2
// tall): this scale makes it `size`. (Capsules are made to their proportion and scaled evenly.)
Vec3 PrimitiveScale(MeshDrawer::Shape shape, const Vec3& size) {
    // A plane's size.y and a cylinder's size.z have no effect: a cylinder of size (2, 6, 5) is
    // scaled by (2, 3, 2) and stays round.
    switch (shape) {
    case MeshDrawer::Shape::Plane:
        return {size.x / 10.0f, 1.0f, size.z / 10.0f};
    case MeshDrawer::Shape::Cylinder:
        return {size.x, size.y / 2.0f, size.x};
    default:
        return size;
    }
}

} // namespace

DrawerShape DrawerShape::Of(const MeshDrawer& drawer, const Mat4& toWorld) {
    DrawerShape shape;
    if (drawer.shape == MeshDrawer::Shape::Custom) {
        shape.kind = Kind::Custom;
        // A custom mesh takes the object's matrix alone; the drawer's size and center are not
        // applied.
        shape.model = toWorld;
    } else if (drawer.shape == MeshDrawer::Shape::Capsule) {
        const float width = drawer.size.x;
        const float ratio = std::abs(width) > 1e-6f ? drawer.size.y / width : 1.0f;
        shape.kind = Kind::Capsule;
        // A capsule 0.5 wide and 1.8 long has the ratio 3.6 and so the key 72. The clamp keeps
        // keys between 20 and 1000, which also bounds how many capsule meshes there can be, and a
        // ratio that is not finite gets 20.
        shape.capsuleKey =
            std::isfinite(ratio) ? static_cast<int>(std::lround(std::clamp(ratio, 1.0f, 50.0f) * 20.0f)) : 20;
        shape.model = glm::scale(glm::translate(toWorld, drawer.center), Vec3(width));
    } else {
        shape.primitive = PrimitiveOf(drawer.shape);
        shape.model =
            glm::scale(glm::translate(toWorld, drawer.center), PrimitiveScale(drawer.shape, drawer.size));
    }
    return shape;
}

MeshData DrawerShape::CapsuleMesh(int key) {
    return PrimitiveMeshes::Capsule(static_cast<float>(key) / 20.0f);
}

bool DrawerShape::Visible() const {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(model[c][r])) {
                return false;
            }
        }
    }
    // The determinant is the factor by which volume grows, so 0.001 on each axis gives 1e-9 and
    // still counts as visible, while a zero on one axis gives 0.
    return std::abs(glm::determinant(model)) >= 1e-12f;
}

bool DrawerShape::Closed() const {
    return kind == Kind::Capsule || (kind == Kind::Primitive && PrimitiveMeshes::Closed(primitive));
}

bool DrawerShape::Mirrored() const {
    // One negative axis makes the determinant negative; two cancel out, as that is only a half
    // turn.
    return glm::determinant(glm::mat3(model)) < 0.0f;
}
