#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScreenImage.h"
#include "WindowFixture.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MapView.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPlacement.h"

namespace {

class MapAndEffects : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        shot = std::filesystem::temp_directory_path() /
               ("fe-map-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        SceneObject& camera = runtime().CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition(Vec3(0.0f, 0.0f, -5.0f));
        camera.Add<Camera>()->backgroundColor = kSky;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(shot, ignored);
        WindowTest::TearDown();
    }
    ScreenImage Capture() {
        EXPECT_TRUE(window->SaveScreenshot(shot));
        return ScreenImage::Load(shot);
    }

    static constexpr glm::vec4 kSky{0.2f, 0.4f, 0.8f, 1.0f};
    std::filesystem::path shot;
};

bool Near(const glm::ivec3& got, const glm::vec4& want, int tolerance) {
    const glm::ivec3 w = Bytes(want);
    return std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance &&
           std::abs(got.b - w.b) <= tolerance;
}

// A map of 100 m in the lower left 256 x 256 pixels: the car at its centre, its route straight ahead
// (up on the map) to the goal 40 m on, drawn from above; switching the canvas off takes it away.
TEST_F(MapAndEffects, TheMapShowsTheCarItsRouteAndTheGoalFromAbove) {
    SceneObject& car = runtime().CreateObject("PlayerCar");
    car.transform().SetPosition(Vec3(500.0f, 0.0f, 500.0f)); // far from the main camera's view
    SceneObject& routeObject = runtime().CreateObject("Route");
    LineDrawer& route = *routeObject.Add<LineDrawer>();
    route.SetPoints({Vec3(500.0f, 0.0f, 500.0f), Vec3(500.0f, 0.0f, 540.0f)});
    route.SetEnabled(false); // only the map draws it

    SceneObject& canvasObject = runtime().CreateObject("MiniMap");
    Canvas& canvas = *canvasObject.Add<Canvas>();
    SceneObject& viewObject = runtime().CreateObject("MapView", &canvasObject);
    UiPlacement& rect = *viewObject.Add<UiPlacement>();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.0f);
    rect.size = Vec2(256.0f);
    MapView& map = *viewObject.Add<MapView>();
    map.follow = &car;
    map.route = &route;
    map.span = 100.0f;
    map.routeWidth = 6.0f;

    host.RunFrame();
    ScreenImage image = Capture();
    ASSERT_EQ(image.width, 1280);
    // 2.56 pixels a metre; the map's centre is (128, 592) from the top left.
    EXPECT_TRUE(Near(image.At(128, 592), map.followColor, 40)) << "the car at the centre";
    EXPECT_TRUE(Near(image.At(128, 592 - 51), map.routeColor, 40)) << "the route 20 m ahead";
    EXPECT_TRUE(Near(image.At(128, 592 - 102), map.goalColor, 40)) << "the goal 40 m ahead";
    EXPECT_TRUE(Near(image.At(40, 592), map.backgroundColor, 40)) << "open ground beside the route";
    EXPECT_TRUE(Near(image.At(640, 360), kSky, 3)) << "the main view is left alone";
    EXPECT_NE(window->renderer().MapTexture(map), 0u);

    // The car turns right: its route, straight along +Z, now runs to the left of the map's up.
    car.transform().SetEuler(Vec3(0.0f, 90.0f, 0.0f));
    host.RunFrame();
    image = Capture();
    EXPECT_TRUE(Near(image.At(128 - 51, 592), map.routeColor, 40)) << "the route after the turn";

    canvas.SetEnabled(false);
    host.RunFrame();
    image = Capture();
    EXPECT_TRUE(Near(image.At(128, 592), kSky, 3)) << "the map is gone with its canvas";
    EXPECT_EQ(window->renderer().MapTexture(map), 0u);
}

// A flat route lies on the ground: seen from straight above it is as wide as set, while one turned to
// the camera would be a thin edge; sparks of a playing emitter show around it and vanish when stopped.
TEST_F(MapAndEffects, GroundRibbonsAndSparks) {
    SceneObject* camera = runtime().FindObject("Camera");
    camera->transform().SetPosition(Vec3(0.0f, 10.0f, 0.0f));
    camera->transform().SetEuler(Vec3(90.0f, 0.0f, 0.0f)); // looking straight down, +Z up the screen
    SceneObject& routeObject = runtime().CreateObject("Route");
    LineDrawer& route = *routeObject.Add<LineDrawer>();
    route.alongGround = true;
    route.width = 2.0f;
    route.color = Vec4(0.0f, 1.0f, 0.0f, 1.0f);
    route.SetPoints({Vec3(-20.0f, 0.0f, 0.0f), Vec3(20.0f, 0.0f, 0.0f)});
    host.RunFrame();
    ScreenImage image = Capture();
    // 60 degrees over 720 pixels at 9.95 m: about 62.7 pixels a metre, so the ribbon spans +-62 pixels.
    EXPECT_GT(image.At(640, 360 - 50).g, 240);
    EXPECT_GT(image.At(640, 360 + 50).g, 240);
    EXPECT_TRUE(Near(image.At(640, 360 - 80), kSky, 3));

    route.SetEnabled(false);
    SceneObject& coin = runtime().CreateObject("Coin");
    coin.transform().SetPosition(Vec3(0.0f, 5.0f, 0.0f));
    ParticleEmitter& sparks = *coin.Add<ParticleEmitter>();
    sparks.loop = true;
    sparks.radius = 1.0f;
    sparks.size = 0.3f;
    sparks.color = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
    auto redPixels = [](const ScreenImage& shot) {
        int red = 0;
        for (int y = 160; y < 560; y += 2) {
            for (int x = 440; x < 840; x += 2) {
                const glm::ivec3 p = shot.At(x, y);
                red += p.r > 120 && p.g < 80 ? 1 : 0;
            }
        }
        return red;
    };
    host.RunFrame();
    EXPECT_EQ(redPixels(Capture()), 0) << "not played yet";
    sparks.Play();
    host.RunFrames(10);
    EXPECT_GT(redPixels(Capture()), 20);
    sparks.Stop();
    host.RunFrame();
    EXPECT_EQ(redPixels(Capture()), 0);
}

} // namespace
