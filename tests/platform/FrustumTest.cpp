/*
 * Checks which boxes a camera's view volume keeps and which it drops. One frustum is built from a
 * projection and a view matrix, and a table of world boxes is tested against it, including boxes
 * that only partly reach in or that enclose the eye.
 */
#include <gtest/gtest.h>

#include "platform/render/Bounds.h"
#include "platform/render/Frustum.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

// A camera at the origin looking along +Z (the cameras' own convention), 60 degrees high, 16:9, 0.3 to
// 100 metres.
Frustum View() {
    const Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
    const Mat4 view = glm::lookAtLH(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 1.0f, 0.0f));
    // The view is applied first and the projection second, so the frustum can be asked about boxes
    // in world space.
    return Frustum(projection * view);
}

struct Case {
    const char* what;
    Vec3 centre;
    Vec3 size;
    bool seen;
};

TEST(Frustum, KeepsWhatMayShowAndDropsWhatCannot) {
    const Frustum frustum = View();
    // At 10 metres the view reaches about 5.8 up and 10.3 sideways. The box reaching in from the
    // left spans -16 to -8, so its right edge is inside although its centre is not.
    const Case cases[] = {
        {"straight ahead", {0.0f, 0.0f, 10.0f}, Vec3(1.0f), true},
        {"behind the eye", {0.0f, 0.0f, -10.0f}, Vec3(1.0f), false},
        {"past the far plane", {0.0f, 0.0f, 120.0f}, Vec3(1.0f), false},
        {"just short of the far plane", {0.0f, 0.0f, 99.0f}, Vec3(1.0f), true},
        {"far to the right", {40.0f, 0.0f, 10.0f}, Vec3(1.0f), false},
        {"far above", {0.0f, 30.0f, 10.0f}, Vec3(1.0f), false},
        {"reaching in from the left", {-12.0f, 0.0f, 10.0f}, Vec3(8.0f, 1.0f, 1.0f), true},
        {"round the eye", {0.0f, 0.0f, 0.0f}, Vec3(400.0f), true},
        {"a ground slab under the view", {0.0f, -2.0f, 50.0f}, Vec3(400.0f, 1.0f, 400.0f), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.Intersects(Bounds::FromCenterSize(c.centre, c.size)), c.seen) << c.what;
    }
    EXPECT_FALSE(frustum.Intersects(Bounds{})) << "an empty box shows nothing";
}

} // namespace
