/*
 * Builds one row of colliders along +z and sweeps a sphere of radius 0.25 down it from the origin
 * with different cast filters. Each test starts from a fresh world that SetUp fills through Body,
 * Attach and Static, and no physics step runs, so the queries must see colliders as soon as they
 * are created. The first test compares the world's own filtered sweep with a list of expected hits
 * and with the base class's version of the same call. The second covers input that yields no hits
 * and a list that names a destroyed collider.
 */
#include "engine/physics/BulletPhysicsWorld.h"

#include "platform/Log.h"
#include "platform/physics/CastFilter.h"
#include "platform/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const Quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// A caster standing at the origin (a dynamic body with a capsule, a solid box reaching ahead and a trigger
// around it) and, along +z, a trigger volume, a wall, another body with two boxes, and a box on layer 5.
class BulletSweepQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared between tests, so a message left by an earlier one could satisfy the
        // Log::Contains check below.
        Log::Clear();
        const BodyId caster = Body(Vec3(0.0f));
        // The order matters, as the tests index this list. The capsule own[0] and the sphere
        // own[2] surround the origin where the casts start, and neither appears among the expected
        // hits even when nothing is filtered. The box own[1] lies ahead, from z = 0.9 to 1.1, and
        // does.
        own = {Attach(caster, ColliderShape::Capsule(0.3f, 1.8f)),
               Attach(caster, ColliderShape::Box(Vec3(0.2f)), false, Vec3(0, 0, 1)),
               Attach(caster, ColliderShape::Sphere(0.8f), true)};
        volume = Static(Vec3(0, 0, 3), Vec3(2.0f), true);
        wall = Static(Vec3(0, 0, 6), Vec3(4, 4, 0.4f));
        const BodyId other = Body(Vec3(0, 0, 10));
        // Offsets are relative to the body at z = 10, so this box fills z = 9 to 10 and the next
        // one 11 to 12: one body, two separate hits.
        otherNear = Attach(other, ColliderShape::Box(Vec3(1.0f)), false, Vec3(0, 0, -0.5f));
        otherFar = Attach(other, ColliderShape::Box(Vec3(1.0f)), false, Vec3(0, 0, 1.5f));
        layered = Static(Vec3(0, 0, 14), Vec3(1.0f), false, 5);
    }

    BodyId Body(const Vec3& position) {
        BodySettings b;
        b.type = BodyType::Dynamic;
        b.usesGravity = false;
        return world.CreateBody(b, position, kIdentity);
    }
    ColliderId Attach(BodyId body, const ColliderShape& shape, bool trigger = false,
                      const Vec3& offset = Vec3(0.0f)) {
        ColliderSettings s;
        s.shape = shape;
        s.body = body;
        s.isSensor = trigger;
        s.position = offset;
        return world.CreateCollider(s);
    }
    // Without a body the position is in world space. Sizes are full extents, so the wall's 0.4
    // puts its near face 0.2 before its centre.
    ColliderId Static(const Vec3& position, const Vec3& size, bool trigger = false, int layer = 0) {
        ColliderSettings s;
        s.shape = ColliderShape::Box(size);
        s.position = position;
        s.isSensor = trigger;
        s.layer = layer;
        return world.CreateCollider(s);
    }

    std::vector<ColliderId> own;
    ColliderId volume, wall, otherNear, otherFar, layered;
    BulletPhysicsWorld world;
};

TEST_F(BulletSweepQueryTest, LeavesOutWhatTheFilterNamesAndStillMeetsTheRest) {
    const std::vector<ColliderId> ownAndNear = {own[0], own[1], own[2], otherNear};
    const struct {
        const char* what;
        std::uint32_t layerMask;
        bool solidOnly;
        std::vector<ColliderId> ignored;
        std::vector<ColliderId> hits; // nearest first
    } cases[] = {
        {"nothing left out",
         PhysicsLayers::kAllLayers,
         false,
         {},
         {own[1], volume, wall, otherNear, otherFar, layered}},
        {"own colliders",
         PhysicsLayers::kAllLayers,
         false,
         own,
         {volume, wall, otherNear, otherFar, layered}},
        {"own and triggers", PhysicsLayers::kAllLayers, true, own, {wall, otherNear, otherFar, layered}},
        {"one box of a body", PhysicsLayers::kAllLayers, true, ownAndNear, {wall, otherFar, layered}},
        {"a layer",
         PhysicsLayers::kAllLayers & ~PhysicsLayers::Mask(5),
         true,
         own,
         {wall, otherNear, otherFar}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CastFilter filter;
        filter.layerMask = c.layerMask;
        filter.solidOnly = c.solidOnly;
        filter.ignored = c.ignored;
        const auto hits = world.SphereCastFiltered(Vec3(0.0f), 0.25f, Vec3(0, 0, 1), 20.0f, filter);
        // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(hits.size(), c.hits.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].colliderId, c.hits[i]) << "hit " << i;
        }
        // The same hits as filtering every hit of the plain sweep afterwards.
        const auto filtered =
            world.PhysicsWorld::SphereCastFiltered(Vec3(0.0f), 0.25f, Vec3(0, 0, 1), 20.0f, filter);
        // The qualified call above runs the base class's version even on a Bullet world, so the
        // two must agree in count, order, distance and collider.
        ASSERT_EQ(filtered.size(), hits.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(filtered[i].colliderId, hits[i].colliderId);
            EXPECT_FLOAT_EQ(filtered[i].distance, hits[i].distance);
            EXPECT_EQ(filtered[i].collider, hits[i].collider);
        }
    }
    // The wall's face is met where it stands: 6 - 0.2 - 0.25 along the cast.
    CastFilter filter;
    filter.solidOnly = true;
    filter.ignored = own;
    const auto hits = world.SphereCastFiltered(Vec3(0.0f), 0.25f, Vec3(0, 0, 1), 20.0f, filter);
    ASSERT_FALSE(hits.empty());
    EXPECT_NEAR(hits.front().distance, 5.55f, 0.01f);
    EXPECT_NEAR(hits.front().normal.z, -1.0f, 1e-3f);
}

TEST_F(BulletSweepQueryTest, RefusesWhatThePlainSweepRefuses) {
    CastFilter filter;
    filter.ignored = own;
    // A radius of zero gives no hits and a log message; a direction of zero length, two lines on,
    // gives no hits either.
    EXPECT_TRUE(world.SphereCastFiltered(Vec3(0.0f), 0.0f, Vec3(0, 0, 1), 5.0f, filter).empty());
    EXPECT_TRUE(Log::Contains("sphere cast radius must be positive"));
    EXPECT_TRUE(world.SphereCastFiltered(Vec3(0.0f), 0.25f, Vec3(0.0f), 5.0f, filter).empty());
    // A stale handle in the list leaves nothing out.
    world.DestroyCollider(own[1]);
    const std::vector<ColliderId> stale = {own[1]};
    filter.ignored = stale;
    const auto hits = world.SphereCastFiltered(Vec3(0.0f), 0.25f, Vec3(0, 0, 1), 20.0f, filter);
    ASSERT_FALSE(hits.empty());
    // With own[1] destroyed, the volume is nearest at 3 - 1 - 0.25 = 1.75. The capsule and the
    // sphere are no longer ignored, yet still go unreported because the cast starts inside them.
    EXPECT_EQ(hits.front().colliderId, volume);
}

} // namespace
