#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "app/HostOptions.h"
#include "support/SanitizerQuiet.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

namespace {

// The bot plays in a real window with a person's input: every tap, finger on the joystick, swipe and
// key is an SDL event and the car's pedals and wheel a virtual game controller's, which the window's
// mappers turn into the game's input. One level of each kind: the house on foot (1), a drive across the
// city (2), a fight (9), the parking spot (8). Frames run on the manual clock, as fast as they draw.
TEST(BotInWindow, CompletesALevelOfEachKindThroughSdlEvents) {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (display.status() == XvfbDisplay::Status::NotInstalled) {
        GTEST_SKIP() << display.message();
    }
    ASSERT_EQ(display.status(), XvfbDisplay::Status::Ready) << display.message();
    KeepGraphicsLibrariesLoaded();

    TempFolder data("fe-bot-window");
    HostOptions options =
        HostOptions::Parse({"--autoplay", "--levels", "1,2,9,8", "--data-dir", data.path().string()});
    ASSERT_TRUE(options.errors.empty());
    std::ostringstream out;
    const std::optional<int> result = RunAutoplayInWindow(options, false, out);
    ASSERT_TRUE(result) << "no window opened";
    EXPECT_EQ(*result, 0) << out.str();
    for (const int level : {1, 2, 9, 8}) {
        EXPECT_NE(out.str().find("level " + std::to_string(level) + ": completed, "), std::string::npos)
            << out.str();
    }
    EXPECT_NE(out.str().find("autoplay: 4 of 4 levels completed"), std::string::npos) << out.str();
}

} // namespace
