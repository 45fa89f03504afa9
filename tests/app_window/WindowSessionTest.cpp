#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <stb_image.h>

#include "app/GameSession.h"
#include "app/HostOptions.h"
#include "support/SanitizerQuiet.h"
#include "support/XvfbDisplay.h"

namespace {

// The screenshot tool end to end: the game's own scenes run from a script in a window on the test
// display, and the last frame lands in a PNG of the window's size; a script that cannot be read, or a
// screenshot that cannot be written, is a failing exit code.
TEST(WindowSession, PlaysAScriptInTheWindowAndWritesTheLastFrame) {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (display.status() == XvfbDisplay::Status::NotInstalled) {
        GTEST_SKIP() << display.message();
    }
    ASSERT_EQ(display.status(), XvfbDisplay::Status::Ready) << display.message();
    KeepGraphicsLibrariesLoaded();

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fe-window-session-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path script = dir / "script.txt";
    // Through the consent panel to the main menu, whose buttons, title, banner and promotion show.
    std::ofstream(script) << "frames 10\nwait 3\npress Canvas/container/Yes\nwait 6\nscene\n";
    const std::filesystem::path shot = dir / "shot.png";

    HostOptions options = HostOptions::Parse(
        {"--play", script.string(), "--screenshot", shot.string(), "--data-dir", (dir / "data").string()});
    ASSERT_TRUE(options.errors.empty());
    EXPECT_EQ(RunGameSession(options), 0);
    int width = 0, height = 0, channels = 0;
    ASSERT_EQ(stbi_info(shot.c_str(), &width, &height, &channels), 1) << "no PNG at " << shot;
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_TRUE(std::filesystem::exists(dir / "data")) << "the session kept its files in the data folder";
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    std::set<int> colours;
    for (int i = 0; i < width * height; i += 97) {
        colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 3u) << "the main menu's picture is blank";

    options.screenshot = (dir / "no-such-folder" / "shot.png").string();
    EXPECT_EQ(RunGameSession(options), 3);
    options.playScript = (dir / "missing.txt").string();
    EXPECT_EQ(RunGameSession(options), 2);
    std::filesystem::remove_all(dir);
}

} // namespace
