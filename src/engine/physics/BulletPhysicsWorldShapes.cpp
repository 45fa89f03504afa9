/*
 * Builds each collider's collision shape from its settings and works out where that shape sits.
 * BuildShape makes the Bullet shape and, for all types but meshes, a matching local primitive,
 * replacing bad sizes with usable ones and logging a warning; it ends by setting shapeLocal, which
 * RefreshShapeLocal can redo without a rebuild. ShapeWorld and WorldPrimitive then carry shape and
 * primitive into the world for the overlap tests.
 */
#include "engine/physics/BulletPhysicsWorldImpl.h"

#include "platform/Log.h"

#include <algorithm>
#include <string>

using namespace bulletworld;

// Colliders' shapes: the Bullet shape and the exact primitive of each, and where they sit.

void BulletPhysicsWorld::Impl::BuildShape(ColliderRecord& c) {
    // The shape goes first, then the mesh array it refers to, then the buffers the array points
    // into, so nothing is left pointing at released memory.
    c.shape.reset();
    c.meshArray.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    c.primitive = false;
    const ColliderShape& s = c.settings.shape;
    // Box, sphere and capsule ignore the sign of the scale; only mesh vertices use it signed,
    // further down, so a negative scale mirrors a mesh.
    Vec3 scale = glm::abs(c.settings.scale);
    if (!math::IsFinite(scale)) {
        Log::Warning("Physics: collider scale is not finite; using 1");
        scale = Vec3(1.0f);
    }
    Vec3 center = s.center;
    if (!math::IsFinite(center)) {
        Log::Warning("Physics: collider centre is not finite; using 0");
        center = Vec3(0.0f);
    }
    PrimitiveOverlap::Primitive& p = c.localPrimitive;
    p = PrimitiveOverlap::Primitive{};
    switch (s.type) {
    case ShapeType::Box: {
        // A size of (2, 4, -6) at scale 1 gives half extents of (1, 2, 3).
        Vec3 half = glm::abs(s.size) * scale * 0.5f;
        if (!math::IsFinite(half) || half.x < kMinDimension || half.y < kMinDimension ||
            half.z < kMinDimension) {
            Log::Warning("Physics: box collider size must be positive; clamping to " +
                         std::to_string(kMinDimension * 2.0f));
            // If any axis is not finite, all three fall back to the minimum; otherwise only the
            // axes that are too small are raised.
            half = glm::max(math::IsFinite(half) ? half : Vec3(0.0f), Vec3(kMinDimension));
        }
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // A margin larger than the box would turn it inside out.
        box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
        c.shape = std::move(box);
        p.kind = PrimitiveOverlap::Kind::Box;
        p.half = half;
        c.primitive = true;
        break;
    }
    case ShapeType::Sphere: {
        // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 3,
        // 2) becomes 1.5.
        float radius = s.radius * std::max({scale.x, scale.y, scale.z});
        if (!Finite(radius) || radius < kMinDimension) {
            Log::Warning("Physics: sphere collider radius must be positive; clamping to " +
                         std::to_string(kMinDimension));
            radius = kMinDimension;
        }
        c.shape = std::make_unique<btSphereShape>(radius);
        p.kind = PrimitiveOverlap::Kind::Sphere;
        p.radius = radius;
        c.primitive = true;
        break;
    }
    case ShapeType::Capsule: {
        int axis = s.direction;
        if (axis < 0 || axis > 2) {
            Log::Warning("Physics: capsule direction must be 0, 1 or 2; using 1 (Y)");
            axis = 1;
        }
        // The two axes across the capsule: for axis 1 these are 2 and 0. The larger scale of the
        // two widens the radius.
        const float side = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float radius = s.radius * side;
        if (!Finite(radius) || radius < kMinDimension) {
            Log::Warning("Physics: capsule collider radius must be positive; clamping to " +
                         std::to_string(kMinDimension));
            radius = kMinDimension;
        }
        float height = s.height * scale[axis];
        if (!Finite(height)) {
            Log::Warning("Physics: capsule collider height is not finite; using its diameter");
            height = 2.0f * radius;
        }
        // height includes both round caps, while Bullet wants only the straight part. Height 2
        // with radius 0.5 leaves 1; height 0.6 leaves 0, which is in effect a sphere.
        const float cylinder = std::max(0.0f, height - 2.0f * radius);
        if (axis == 0) {
            c.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        } else if (axis == 2) {
            c.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        } else {
            c.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        p.kind = PrimitiveOverlap::Kind::Capsule;
        p.radius = radius;
        Vec3 along(0.0f);
        // The primitive's ends are the centres of the caps, half the straight part either way from
        // the middle.
        along[axis] = cylinder * 0.5f;
        p.p0 = -along;
        p.p1 = along;
        c.primitive = true;
        break;
    }
    case ShapeType::Mesh: {
        const std::size_t vertexCount = s.vertices.size();
        // Every vertex is copied, bad ones included, so that the triangle indices keep their
        // meaning; triangles using a bad one are dropped below.
        for (const Vec3& v : s.vertices) {
            const Vec3 w = v * c.settings.scale;
            c.meshVertices.insert(c.meshVertices.end(), {w.x, w.y, w.z});
        }
        std::size_t dropped = 0;
        // One or two indices left over at the end are skipped: 7 indices make 2 triangles. The
        // warning below covers that case even with a dropped count of 0.
        for (std::size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
            const std::uint32_t a = s.triangles[i];
            const std::uint32_t b = s.triangles[i + 1];
            const std::uint32_t d = s.triangles[i + 2];
            // The index checks come first so that no vertex is read out of range.
            if (a >= vertexCount || b >= vertexCount || d >= vertexCount || !math::IsFinite(s.vertices[a]) ||
                !math::IsFinite(s.vertices[b]) || !math::IsFinite(s.vertices[d])) {
                ++dropped;
                continue;
            }
            c.meshIndices.insert(c.meshIndices.end(),
                                 {static_cast<int>(a), static_cast<int>(b), static_cast<int>(d)});
        }
        if (dropped > 0 || s.triangles.size() % 3 != 0) {
            Log::Warning("Physics: mesh collider dropped " + std::to_string(dropped) +
                         " triangles with bad vertex indices or coordinates");
        }
        if (c.meshIndices.empty()) {
            Log::Warning("Physics: mesh collider has no triangles; it takes part in nothing");
            c.meshVertices.clear();
            // Leaves the collider without a shape or primitive, and shapeLocal as it was.
            return;
        }
        // The array keeps pointers into meshIndices and meshVertices and copies nothing, so
        // neither vector may be resized or freed while the shape lives.
        c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(),
            3 * static_cast<int>(sizeof(int)), static_cast<int>(vertexCount), c.meshVertices.data(),
            3 * static_cast<int>(sizeof(btScalar)));
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
        // Mesh vertices already carry the scale and sit in the collider's own frame.
        center = Vec3(0.0f);
        break;
    }
    }
    UpdateShapeLocal(c, center * scale);
}

void BulletPhysicsWorld::Impl::UpdateShapeLocal(ColliderRecord& c, const Vec3& scaledCenter) {
    const btQuaternion rotation = ToBt(c.settings.rotation);
    // The centre offset turns with the collider. At position (1, 0, 0), turned 90 degrees about Z,
    // a centre of (1, 0, 0) puts the origin at (1, 1, 0).
    const btVector3 origin = ToBt(c.settings.position) + quatRotate(rotation, ToBt(scaledCenter));
    c.shapeLocal = btTransform(rotation, origin);
}

void BulletPhysicsWorld::Impl::RefreshShapeLocal(ColliderRecord& c) {
    // Must fall back on the same values as BuildShape for a mesh, a bad centre or a bad scale, or
    // the shape would shift between a build and a refresh.
    const Vec3 center = c.settings.shape.type == ShapeType::Mesh ? Vec3(0.0f) : c.settings.shape.center;
    UpdateShapeLocal(c, (math::IsFinite(center) ? center : Vec3(0.0f)) *
                            (math::IsFinite(c.settings.scale) ? glm::abs(c.settings.scale) : Vec3(1.0f)));
}

btTransform BulletPhysicsWorld::Impl::ShapeWorld(const ColliderRecord& c) const {
    // A collider with its own object takes that object's pose. Otherwise its local pose is applied
    // on top of the body's, or used as the world pose if there is no body.
    if (c.object) {
        return c.object->getWorldTransform();
    }
    const BodyRecord* b = Find(c.settings.body);
    if (b == nullptr) {
        return c.shapeLocal;
    }
    // The rigid body's pose is preferred over the one in the record whenever there is a rigid
    // body.
    const btTransform& bodyPose = b->rigid ? b->rigid->getWorldTransform() : b->pose;
    return bodyPose * c.shapeLocal;
}

PrimitiveOverlap::Primitive BulletPhysicsWorld::Impl::WorldPrimitive(const ColliderRecord& c,
                                                                     const btTransform& t) const {
    // Works on a copy, so localPrimitive stays in the shape's frame. Sizes carry over unchanged
    // because t only turns and moves; the scale was applied in BuildShape.
    PrimitiveOverlap::Primitive p = c.localPrimitive;
    const btMatrix3x3& basis = t.getBasis();
    p.center = ToGlm(t.getOrigin());
    for (int i = 0; i < 3; ++i) {
        p.axes[i] = ToGlm(basis.getColumn(i));
    }
    p.p0 = ToGlm(t(ToBt(c.localPrimitive.p0)));
    p.p1 = ToGlm(t(ToBt(c.localPrimitive.p1)));
    return p;
}
