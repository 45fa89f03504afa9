#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/headless/HeadlessHost.h"
#include "engine/window/SdlWindowHost.h"
#include "support/SanitizerQuiet.h"
#include "support/XvfbDisplay.h"

// A hidden 1280x720 window on the test display over a headless host's runtime, so the frames run on
// the manual clock. Skips when no display can be had because Xvfb is not installed; any other failure
// to get a window fails the test.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        XvfbDisplay& display = XvfbDisplay::Shared();
        if (display.status() == XvfbDisplay::Status::NotInstalled) {
            GTEST_SKIP() << display.message();
        }
        ASSERT_EQ(display.status(), XvfbDisplay::Status::Ready) << display.message();
        KeepGraphicsLibrariesLoaded();
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        window = std::make_unique<SdlWindowHost>(host.runtime(), options);
        ASSERT_TRUE(window->ok()) << "no window on " << display.message();
        host.SetFrameHooks([this] { window->BeginFrame(); }, [this] { window->EndFrame(true); });
        window->PollEvents(); // the window's own opening events
    }
    void TearDown() override {
        host.SetFrameHooks({}, {});
        window.reset();
    }

    Runtime& runtime() { return host.runtime(); }

    HeadlessHost host;
    std::unique_ptr<SdlWindowHost> window;
};
