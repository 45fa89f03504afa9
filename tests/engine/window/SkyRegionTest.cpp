// Where the sky is drawn: only the part of the screen whose view rays rise, worked out without a window.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/window/GlSky.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct View {
    const char* name;
    Vec3 eye;
    float pitch; // degrees, positive looks down
    float roll;  // degrees
    int corners; // of the region: 0 no sky, 4 the screen or cut straight across, -1 any
};

void PrintTo(const View& v, std::ostream* out) {
    *out << v.name;
}

Mat4 ViewProjection(const View& v) {
    const float pitch = glm::radians(v.pitch), roll = glm::radians(v.roll);
    const Vec3 forward(0.0f, -std::sin(pitch), std::cos(pitch));
    Vec3 up = glm::normalize(glm::cross(forward, Vec3(1.0f, 0.0f, 0.0f)));
    up = std::cos(roll) * up + std::sin(roll) * glm::normalize(glm::cross(up, forward));
    return glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.3f, 1000.0f) *
           glm::lookAtLH(v.eye, v.eye + forward, up);
}

// The height a screen point's ray gains per metre along it, from the matrices themselves.
float Rise(const Mat4& viewProjection, const Vec3& eye, const Vec2& ndc) {
    const Vec4 far = glm::inverse(viewProjection) * Vec4(ndc, 1.0f, 1.0f);
    return glm::normalize(Vec3(far) / far.w - eye).y;
}

bool Inside(const GlSky::Region& region, const Vec2& p) {
    for (int i = 0; i < region.count; ++i) {
        const Vec2 a = region.corners[static_cast<std::size_t>(i)];
        const Vec2 b = region.corners[static_cast<std::size_t>((i + 1) % region.count)];
        const Vec2 edge = b - a, to = p - a;
        if (edge.x * to.y - edge.y * to.x < -1e-5f) {
            return false; // the corners run anticlockwise: outside is to the right of an edge
        }
    }
    return region.count >= 3;
}

class SkyRegion : public ::testing::TestWithParam<View> {};

// Every pixel whose ray rises is inside the region, and every pixel inside it rises or lies within the
// margin of the horizon (where the sky's colour is the cleared one anyway).
TEST_P(SkyRegion, CoversExactlyWhereTheViewLooksUpPlusItsMargin) {
    const View& v = GetParam();
    const Mat4 viewProjection = ViewProjection(v);
    const GlSky::Region region = GlSky::Rising(viewProjection, v.eye, kWidth, kHeight, 2.0f);
    if (v.corners >= 0) {
        EXPECT_EQ(region.count, v.corners);
    }
    int rising = 0;
    for (int py = 0; py < kHeight; py += 9) {
        for (int px = 0; px < kWidth; px += 9) {
            const Vec2 ndc((px + 0.5f) / kWidth * 2.0f - 1.0f, (py + 0.5f) / kHeight * 2.0f - 1.0f);
            const float rise = Rise(viewProjection, v.eye, ndc);
            // Three pixels' worth of angle: 60 degrees over 720 pixels is about 0.0015 a pixel.
            if (rise > 0.0f) {
                ++rising;
                ASSERT_TRUE(Inside(region, ndc)) << v.name << ": rising pixel " << px << ", " << py;
            } else if (rise < -0.0045f) {
                ASSERT_FALSE(Inside(region, ndc)) << v.name << ": falling pixel " << px << ", " << py;
            }
        }
    }
    if (v.corners == 0) {
        EXPECT_EQ(rising, 0) << v.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, SkyRegion,
                         ::testing::Values(View{"level", Vec3(0.0f, 2.0f, 0.0f), 0.0f, 0.0f, 4},
                                           View{"a little down", Vec3(5.0f, 12.0f, -3.0f), 20.0f, 0.0f, 4},
                                           View{"steeply down", Vec3(0.0f, 30.0f, 0.0f), 50.0f, 0.0f, 0},
                                           View{"up", Vec3(0.0f, 1.0f, 0.0f), -45.0f, 0.0f, 4},
                                           View{"rolled and down", Vec3(0.0f, 3.0f, 0.0f), 10.0f, 25.0f, -1},
                                           View{"rolled on its side", Vec3(0.0f, 3.0f, 0.0f), 0.0f, 80.0f,
                                                -1}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

} // namespace
