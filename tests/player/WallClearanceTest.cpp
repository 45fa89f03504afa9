#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "player/CarFollowCamera.h"
#include "player/SmoothFollowCamera.h"
#include "player/WallClearance.h"

namespace {

// The target stands at the origin facing north; the follow camera wants to be 6 m behind it (z = -6),
// 2 m up, level with the line from the pivot 1 m above the target. A wall 0.2 m thick across the line
// at z = -3 stands between them, unless a case changes it.
class FollowBehindWall : public PhysicsFixture {
protected:
    SceneObject& target = rt().CreateObject("Target");
    SceneObject& camera = rt().CreateObject("Camera");

    template <class Follow> Follow& Place() {
        camera.transform().SetPosition({0.0f, 2.0f, -6.0f});
        Follow& follow = *camera.Add<Follow>();
        follow.target = &target;
        follow.distance = 6.0f;
        follow.height = 2.0f;
        follow.rotationDamping = 4.0f;
        follow.heightDamping = 3.0f;
        follow.sightHeight = 1.0f;
        return follow;
    }

    SceneObject& Wall(const std::string& name, float z, SceneObject* parent = nullptr) {
        SceneObject& wall = Box(name, {0.0f, 1.5f, z}, {4.0f, 3.0f, 0.2f}, "Untagged", parent);
        MeshDrawer& drawer = *wall.Add<MeshDrawer>();
        drawer.size = Vec3(4.0f, 3.0f, 0.2f);
        drawer.SetMaterial(Material::Make("Plaster", Vec4(0.9f, 0.9f, 0.85f, 1.0f)));
        return wall;
    }

    float Behind() const { return -camera.transform().position().z; }
};

// The camera's place on the pivot's line in front of the wall's near face (z = -2.9): the line from
// (0, 1, 0) to (0, 2, -6) meets it at 2.9 / 6 of its length.
const float kLine = std::sqrt(36.0f + 1.0f);
const float kInFront = 2.9f / 6.0f * kLine - WallClearance::kMargin;

TEST_F(FollowBehindWall, BothFollowCamerasStandInFrontOfTheWallOnTheLineToTheTarget) {
    Wall("Wall", -3.0f);
    for (int which = 0; which < 2; ++which) {
        SceneObject& eye = rt().CreateObject(which == 0 ? "Walking" : "Driving");
        eye.transform().SetPosition({0.0f, 2.0f, -6.0f});
        if (which == 0) {
            auto& follow = *eye.Add<SmoothFollowCamera>();
            follow.target = &target;
            follow.distance = 6.0f;
            follow.height = 2.0f;
        } else {
            auto& follow = *eye.Add<CarFollowCamera>();
            follow.target = &target;
            follow.distance = 6.0f;
            follow.height = 2.0f;
        }
        host->RunFrame();
        const Vec3 at = eye.transform().position();
        const Vec3 onLine =
            Vec3(0.0f, 1.0f, 0.0f) + (Vec3(0.0f, 2.0f, -6.0f) - Vec3(0.0f, 1.0f, 0.0f)) / kLine * kInFront;
        EXPECT_NEAR(at.x, onLine.x, 1e-3f) << eye.name();
        EXPECT_NEAR(at.y, onLine.y, 1e-3f) << eye.name();
        EXPECT_NEAR(at.z, onLine.z, 1e-3f) << eye.name();
        // Looking at the figure: nearer than wanted, the look moves from the feet up towards the pivot
        // by the share of the way in to the minimum distance.
        const float share = (kLine - kInFront) / (kLine - WallClearance::kMinDistance);
        const Vec3 look = glm::normalize(target.transform().position() + Vec3(0.0f, share, 0.0f) - at);
        EXPECT_GT(glm::dot(eye.transform().forward(), look), 0.9999f) << eye.name();
        eye.SetActivated(false);
    }
}

// What hides nothing lets the camera stand where it wants.
TEST_F(FollowBehindWall, WhatHidesNothingDoesNotPullTheCameraIn) {
    const struct {
        const char* what;
        void (*change)(SceneObject& wall, SceneObject& target);
    } cases[] = {
        {"a see-through wall",
         [](SceneObject& wall, SceneObject&) {
             wall.Get<MeshDrawer>()->SetMaterial(Material::Make("TransparentWall", Vec4(1, 1, 1, 0.3f)));
         }},
        {"a wall whose renderer is off",
         [](SceneObject& wall, SceneObject&) { wall.Get<MeshDrawer>()->SetEnabled(false); }},
        {"an invisible wall",
         [](SceneObject& wall, SceneObject&) { Runtime::Current()->DestroyNow(*wall.Get<MeshDrawer>()); }},
        {"a trigger volume",
         [](SceneObject& wall, SceneObject&) { wall.Get<BoxCollider>()->SetSensor(true); }},
        {"the target's own part", [](SceneObject& wall, SceneObject& target) { wall.SetParent(&target); }},
        {"a wall with its collider off",
         [](SceneObject& wall, SceneObject&) { wall.Get<BoxCollider>()->SetEnabled(false); }},
    };
    Place<SmoothFollowCamera>();
    for (const auto& c : cases) {
        SceneObject& wall = Wall(c.what, -3.0f);
        c.change(wall, target);
        host->RunFrame();
        EXPECT_NEAR(Behind(), 6.0f, 1e-4f) << c.what;
        wall.SetParent(nullptr);
        wall.SetActivated(false);
        host->RunFrame();
    }
}

// In at once, out gently, and back exactly where the follow wants it.
TEST_F(FollowBehindWall, ComesInAtOnceAndEasesBackOut) {
    Place<SmoothFollowCamera>();
    host->RunFrame();
    ASSERT_NEAR(Behind(), 6.0f, 1e-4f);
    SceneObject& wall = Wall("Wall", -3.0f);
    host->RunFrame();
    const float pulled = Behind();
    EXPECT_NEAR(pulled, kInFront * 6.0f / kLine, 1e-3f);

    wall.SetActivated(false);
    float last = pulled;
    int frames = 0;
    for (; frames < 600 && Behind() < 6.0f - 1e-5f; ++frames) {
        host->RunFrame();
        const float now = Behind();
        EXPECT_GE(now, last - 1e-5f) << "frame " << frames;
        // No jump: at 3 per second, a twentieth of the gap per frame at most.
        EXPECT_LE(now - last, (6.0f - last) * WallClearance::kEaseOut / 60.0f + 0.006f) << "frame " << frames;
        last = now;
    }
    EXPECT_GT(frames, 30); // half a second at least
    EXPECT_LT(frames, 600);
    EXPECT_FLOAT_EQ(camera.transform().position().z, -6.0f);
    EXPECT_FLOAT_EQ(camera.transform().position().y, 2.0f);
}

// The follow step eases from where it wanted to be, not from the pulled-in place: the height the
// camera rises to while a wall stands in the way is the height it would have had without the wall.
TEST_F(FollowBehindWall, EasingGoesOnBehindTheWall) {
    SmoothFollowCamera& follow = Place<SmoothFollowCamera>();
    SceneObject& free = rt().CreateObject("Free");
    free.transform().SetPosition({0.0f, 2.0f, -6.0f});
    auto& twin = *free.Add<SmoothFollowCamera>();
    twin.target = &target;
    twin.distance = 6.0f;
    twin.height = 2.0f;
    twin.rotationDamping = 4.0f;
    twin.heightDamping = 3.0f;
    (void)follow;
    // The twin stands a kilometre east, out of the wall's way: the same follow, nothing between.
    SceneObject& farTarget = rt().CreateObject("FarTarget");
    twin.target = &farTarget;
    farTarget.transform().SetPosition({1000.0f, 0.0f, 0.0f});
    Wall("Wall", -3.0f);
    for (int i = 0; i < 60; ++i) {
        const Vec3 step(0.0f, 0.02f, 0.0f);
        target.transform().SetPosition(target.transform().position() + step);
        farTarget.transform().SetPosition(farTarget.transform().position() + step);
        host->RunFrame();
    }
    // The wall goes, the camera eases out and ends on the twin's height and distance.
    rt().FindObject("Wall")->SetActivated(false);
    for (int i = 0; i < 600; ++i) {
        host->RunFrame();
    }
    EXPECT_NEAR(camera.transform().position().y, free.transform().position().y, 1e-3f);
    EXPECT_NEAR(camera.transform().position().z, free.transform().position().z, 1e-3f);
}

// The line passes what hides nothing and stops at the first surface that does, whatever lies before it.
TEST_F(FollowBehindWall, TheFreeLengthEndsAtTheFirstSurfaceThatHides) {
    SceneObject& glass = Wall("Glass", -2.0f);
    glass.Get<MeshDrawer>()->SetMaterial(Material::Make("TransparentWall", Vec4(1, 1, 1, 0.3f)));
    Box("Trigger", {0.0f, 1.0f, -3.0f}, {4.0f, 3.0f, 0.2f}).Get<BoxCollider>()->SetSensor(true);
    Wall("Wall", -4.0f);
    Wall("Further", -5.0f);
    host->RunFrame();
    EXPECT_NEAR(WallClearance::FreeLength({0, 1, 0}, {0, 1, -6}, nullptr), 3.9f, 1e-3f);
    EXPECT_NEAR(WallClearance::FreeLength({0, 1, 0}, {0, 1, -3.5f}, nullptr), 3.5f, 1e-4f);
    // Without a physics world nothing is in the way.
    Services::Install<PhysicsWorld>(nullptr);
    EXPECT_FLOAT_EQ(WallClearance::FreeLength({0, 1, 0}, {0, 1, -6}, nullptr), 6.0f);
    Services::Install<PhysicsWorld>(world);
}

// The game's walking camera (4.5 m behind, 2.4 m up, a clear line to the chest 1.3 m up) in tight
// places of a house without a ceiling: 3 m walls close behind the figure, a narrow corridor, a corner.
// The camera never climbs to look down on the head: it comes in over the shoulder or swings round,
// looking no steeper than WallClearance::kMostPitch, with the chest and the way ahead (5 m in front of
// her at chest height) in the picture, nothing drawn in front of the chest, and the camera outside the
// figure's capsule; with the walls gone it comes back out to the follow's place, smoothly.
class FollowInTightPlaces : public PhysicsFixture {
protected:
    static constexpr float kChest = 1.3f;
    SceneObject& target = rt().CreateObject("Target");
    SceneObject& eye = rt().CreateObject("Camera");

    SmoothFollowCamera& Place() {
        eye.transform().SetPosition({0.0f, 2.4f, -4.5f});
        eye.Add<Camera>();
        SmoothFollowCamera& follow = *eye.Add<SmoothFollowCamera>();
        follow.target = &target;
        follow.distance = 4.5f;
        follow.height = 2.4f;
        follow.rotationDamping = 4.0f;
        follow.heightDamping = 3.0f;
        follow.sightHeight = kChest;
        return follow;
    }

    SceneObject& Wall(const std::string& name, const Vec3& center, const Vec3& size) {
        SceneObject& wall = Box(name, center, size);
        MeshDrawer& drawer = *wall.Add<MeshDrawer>();
        drawer.size = size;
        drawer.SetMaterial(Material::Make("Plaster", Vec4(0.9f, 0.9f, 0.85f, 1.0f)));
        return wall;
    }

    // Where a point lands on a 16:9 picture, in normalised device coordinates.
    Vec3 OnScreen(const Vec3& point) const {
        const Camera& camera = *eye.Get<Camera>();
        const Vec4 clip = camera.ProjectionMatrix(16.0f / 9.0f) * camera.ViewMatrix() * Vec4(point, 1.0f);
        return clip.w > 0.0f ? Vec3(clip) / clip.w : Vec3(10.0f);
    }
    Vec3 ChestOnScreen() const { return OnScreen(Vec3(0.0f, kChest, 0.0f)); }

    // Radians the camera looks below the horizontal.
    float Pitch() const {
        const Vec3 f = eye.transform().forward();
        return std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z));
    }

    // Metres from the camera to the figure's capsule (radius 0.3, 1.8 m tall), negative inside.
    float ToCapsule() const {
        const Vec3 at = eye.transform().position();
        const Vec3 axis(0.0f, std::clamp(at.y, 0.3f, 1.5f), 0.0f);
        return glm::length(at - axis) - 0.3f;
    }
};

TEST_F(FollowInTightPlaces, ComesInOverTheShoulderOrSwingsRoundAndKeepsTheWayAheadInThePicture) {
    const struct {
        const char* what;
        std::vector<std::pair<Vec3, Vec3>> walls; // centre, size
    } cases[] = {
        {"a wall close behind", {{{0.0f, 1.5f, -0.9f}, {6.0f, 3.0f, 0.2f}}}},
        {"a narrow corridor, facing its wall",
         {{{0.0f, 1.5f, -0.8f}, {12.0f, 3.0f, 0.2f}}, {{0.0f, 1.5f, 0.8f}, {12.0f, 3.0f, 0.2f}}}},
        {"a corner behind and beside",
         {{{0.0f, 1.5f, -0.7f}, {4.0f, 3.0f, 0.2f}}, {{-0.7f, 1.5f, 0.0f}, {0.2f, 3.0f, 4.0f}}}},
        {"a wall right at the back", {{{0.0f, 1.5f, -0.45f}, {6.0f, 3.0f, 0.2f}}}},
        {"a corridor running away ahead",
         {{{-0.8f, 1.5f, 0.0f}, {0.2f, 3.0f, 20.0f}}, {{0.8f, 1.5f, 0.0f}, {0.2f, 3.0f, 20.0f}}}},
    };
    Place();
    host->RunFrames(60);
    const Vec3 home = eye.transform().position();
    ASSERT_NEAR(home.z, -4.5f, 1e-3f);
    const Vec3 chestPoint(0.0f, kChest, 0.0f);
    const Vec3 ahead(0.0f, kChest, 5.0f);
    const Vec3 headPoint(0.0f, 1.6f, 0.0f);
    for (const auto& c : cases) {
        std::vector<SceneObject*> walls;
        for (const auto& [center, size] : c.walls) {
            walls.push_back(&Wall(c.what, center, size));
        }
        for (int frame = 0; frame < 120; ++frame) {
            host->RunFrame();
            const Vec3 at = eye.transform().position();
            ASSERT_LE(Pitch(), WallClearance::kMostPitch + 1e-3f) << c.what << ", frame " << frame;
            // Never inside a wall: nothing drawn between the chest and the camera.
            ASSERT_NEAR(WallClearance::FreeLength(chestPoint, at, &target), glm::length(at - chestPoint),
                        1e-3f)
                << c.what << ", frame " << frame;
            // The head and the chest where there is any room behind her; with her back on the wall the
            // camera stands over her crown, where only the way ahead is in the picture.
            const bool roomBehind = std::string(c.what) != "a wall right at the back";
            std::vector<Vec3> points{ahead};
            if (roomBehind) {
                points.push_back(chestPoint);
                points.push_back(headPoint);
            }
            for (const Vec3& point : points) {
                const Vec3 seen = OnScreen(point);
                EXPECT_LT(std::abs(seen.x), 1.0f) << c.what << ", frame " << frame;
                EXPECT_LT(std::abs(seen.y), 1.0f) << c.what << ", frame " << frame;
                EXPECT_GT(seen.z, -1.0f) << c.what;
                EXPECT_LT(seen.z, 1.0f) << c.what;
            }
            EXPECT_GT(ToCapsule(), eye.Get<Camera>()->nearPlane * 0.5f) << c.what << ", frame " << frame;
            // No climbing over the walls: at most a little above the follow's height.
            EXPECT_LT(at.y, home.y + 0.6f) << c.what << ", frame " << frame;
        }

        for (SceneObject* wall : walls) {
            wall->SetActivated(false);
        }
        Vec3 last = eye.transform().position();
        int frames = 0;
        for (; frames < 900 && glm::length(eye.transform().position() - home) > 1e-4f; ++frames) {
            host->RunFrame();
            const Vec3 now = eye.transform().position();
            // Gently and without jitter: every frame nearer home, by a small step.
            const float before = glm::length(last - home);
            const float after = glm::length(now - home);
            EXPECT_LE(after, before + 1e-3f) << c.what << ", frame " << frames;
            EXPECT_LE(glm::length(now - last), before * 0.1f + 0.01f) << c.what << ", frame " << frames;
            last = now;
        }
        EXPECT_LT(frames, 900) << c.what;
    }
}

// A building's corner just beside the line to the chest, at the camera's elbow: the line itself is
// clear, but standing there the corner's face would fill half the picture. The camera comes in past it.
TEST_F(FollowInTightPlaces, ComesInPastACornerBesideItsPlace) {
    Place();
    host->RunFrames(60);
    ASSERT_NEAR(eye.transform().position().z, -4.5f, 1e-3f);
    // From 0.3 m right of the line out to 3 m, from 3 m behind the figure back to 6 m.
    Wall("Corner", {1.65f, 1.5f, -4.5f}, {2.7f, 3.0f, 3.0f});
    host->RunFrames(30);
    const Vec3 at = eye.transform().position();
    EXPECT_GT(at.z, -3.0f) << "in front of the corner's face";
    EXPECT_LT(Pitch(), WallClearance::kMostPitch + 1e-3f);
    const Vec3 chest = ChestOnScreen();
    EXPECT_LT(std::abs(chest.x), 1.0f);
    EXPECT_LT(std::abs(chest.y), 1.0f);
}

} // namespace
