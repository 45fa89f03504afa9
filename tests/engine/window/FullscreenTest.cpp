#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "ScreenImage.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/window/SdlWindowHost.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPlacement.h"
#include "support/SanitizerQuiet.h"
#include "support/XvfbDisplay.h"

namespace {

// Full screen on a bare X server (no window manager to grant the request) with a screen larger than
// the 1280x720 window: the window itself covers the screen, and the game lays out for what it draws.
TEST(Fullscreen, CoversTheDesktopAndLaysTheUiOutForIt) {
    XvfbDisplay display;
    if (display.StartOwn("1920x1080x24") == XvfbDisplay::Status::NotInstalled) {
        GTEST_SKIP() << display.message();
    }
    ASSERT_EQ(display.status(), XvfbDisplay::Status::Ready) << display.message();
    KeepGraphicsLibrariesLoaded();

    HeadlessHost host;
    WindowOptions options;
    options.fullscreen = true;
    options.vsync = false;
    auto window = std::make_unique<SdlWindowHost>(host.runtime(), options);
    ASSERT_TRUE(window->ok()) << "no window on " << display.message();
    host.SetFrameHooks([&] { window->BeginFrame(); }, [&] { window->EndFrame(true); });

    const Vec4 sky{0.2f, 0.4f, 0.8f, 1.0f};
    SceneObject& camera = host.runtime().CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.Add<Camera>()->backgroundColor = sky;
    window->renderer().lighting().zenithShade = Vec3(1.0f); // the camera's colour in every corner
    SceneObject& canvas = host.runtime().CreateObject("Canvas");
    canvas.Add<Canvas>();
    SceneObject& panel = host.runtime().CreateObject("Panel", &canvas);
    UiPlacement& whole = *panel.Add<UiPlacement>();
    whole.Stretch();
    panel.Add<Image>()->color = Vec4(0.0f); // laid out, drawn invisible
    host.RunFrames(3);

    EXPECT_EQ(window->pixelWidth(), 1920);
    EXPECT_EQ(window->pixelHeight(), 1080);
    EXPECT_EQ(host.runtime().application().screenWidth, 1920);
    EXPECT_EQ(host.runtime().application().screenHeight, 1080);
    const UiRect rect = whole.ScreenRect();
    EXPECT_FLOAT_EQ(rect.min.x, 0.0f);
    EXPECT_FLOAT_EQ(rect.min.y, 0.0f);
    EXPECT_FLOAT_EQ(rect.max.x, 1920.0f);
    EXPECT_FLOAT_EQ(rect.max.y, 1080.0f);

    // What was really drawn: the sky reaches every corner of the screen, not only a 1280x720 part.
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("fe-fullscreen-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(window->SaveScreenshot(shot));
    const ScreenImage image = ScreenImage::Load(shot);
    std::error_code ignored;
    std::filesystem::remove(shot, ignored);
    ASSERT_EQ(image.width, 1920);
    ASSERT_EQ(image.height, 1080);
    for (const auto& [x, y] :
         {std::pair{5, 5}, std::pair{1914, 5}, std::pair{5, 1074}, std::pair{1914, 1074}}) {
        const glm::ivec3 got = image.At(x, y);
        EXPECT_LE(glm::length(Vec3(got - Bytes(sky))), 4.0f)
            << "(" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", " << got.b << ")";
    }
    host.SetFrameHooks({}, {});
    window.reset();
}

} // namespace
