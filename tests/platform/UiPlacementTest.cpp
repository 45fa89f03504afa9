/*
 * Checks how a canvas turns the screen size into a scale factor, and how a UiPlacement turns
 * anchors, pivot, offset and size into a rectangle in screen pixels. The tests change the screen
 * and the fields and read the result at once, without running a frame. The expected numbers take
 * 1280 x 720 as the reference size and measure y upwards from the bottom left. Positions work out
 * in canvas units and are multiplied by the scale factor last, while a parent's local scale acts
 * on its whole subtree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/headless/HeadlessHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPlacement.h"

namespace {

class RectLayout : public ::testing::Test {
protected:
    HeadlessHost host;
    // Members are initialised in the order they are declared, and each of these three uses the one
    // before it, so the order must stay.
    Runtime& rt = host.runtime();
    SceneObject& canvasObject = rt.CreateObject("Canvas");
    Canvas* canvas = canvasObject.Add<Canvas>();

    void Screen(int width, int height) {
        rt.application().screenWidth = width;
        rt.application().screenHeight = height;
    }
};

// Compares edge by edge to a thousandth of a pixel, since scaled positions are not exact floats;
// the label tells which case or step failed.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& label) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << label;
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << label;
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f) << label;
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f) << label;
}

TEST_F(RectLayout, ScaleFactorFollowsTheScreenAndTheMatch) {
    struct Case {
        int width, height;
        float match;
        Canvas::ScaleMode mode;
        float scale;
    };
    // A 2560 x 720 screen is 2 times the reference width and 1 times its height. A match of 0
    // takes the width's ratio and 1 the height's; 0.5 gives sqrt(2 * 1), about 1.41, and not the
    // plain average of 1.5. FixedPixels ignores the screen, and a screen of 0 x 0 gives 1 instead
    // of a scale of zero.
    const Case cases[] = {
        {1280, 720, 0.5f, Canvas::ScaleMode::ScaleWithScreen, 1.0f},
        {2560, 1440, 0.5f, Canvas::ScaleMode::ScaleWithScreen, 2.0f},
        {2560, 720, 0.0f, Canvas::ScaleMode::ScaleWithScreen, 2.0f},
        {2560, 720, 1.0f, Canvas::ScaleMode::ScaleWithScreen, 1.0f},
        {2560, 720, 0.5f, Canvas::ScaleMode::ScaleWithScreen, std::sqrt(2.0f)},
        {2560, 1440, 0.5f, Canvas::ScaleMode::FixedPixels, 1.0f},
        {0, 0, 0.5f, Canvas::ScaleMode::ScaleWithScreen, 1.0f},
    };
    for (const Case& c : cases) {
        Screen(c.width, c.height);
        canvas->widthHeightBlend = c.match;
        canvas->scaleMode = c.mode;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

TEST_F(RectLayout, AnchorsPivotsAndOffsetsAtReferenceAndOtherScreens) {
    struct Case {
        const char* label;
        int width, height;
        float match;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect expected; // pixels
    };
    // In "pivot off centre" the anchor is at (640, 0) and the offset puts the pivot at (640, 100).
    // A quarter of the width of 80 lies left of it, giving 620 to 700, and the whole height of 40
    // lies below it, giving 60 to 100. With stretched anchors the size is added to the anchored
    // region: 1280 - 40 = 1240 wide around 640 - 10 = 630, so 10 to 1250.
    const Case cases[] = {
        {"centred",
         1280,
         720,
         0.5f,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {{540, 310}, {740, 410}}},
        {"bottom left", 1280, 720, 0.5f, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 20}, {110, 70}}},
        {"top right",
         1280,
         720,
         0.5f,
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 100},
         {{1170, 610}, {1270, 710}}},
        {"pivot off centre",
         1280,
         720,
         0.5f,
         {0.5f, 0},
         {0.5f, 0},
         {0.25f, 1},
         {0, 100},
         {80, 40},
         {{620, 60}, {700, 100}}},
        {"stretched with offsets",
         1280,
         720,
         0.5f,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-40, -60},
         {{10, 20}, {1250, 680}}},
        {"centred, twice the size",
         2560,
         1440,
         0.5f,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {{1080, 620}, {1480, 820}}},
        {"bottom left at 1.5",
         1920,
         1080,
         0.5f,
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {{15, 30}, {165, 105}}},
        {"stretched on a wide screen, height match",
         2560,
         720,
         1.0f,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-40, -60},
         {{10, 20}, {2530, 680}}},
        {"top right on a wide screen, width match",
         2560,
         720,
         0.0f,
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 100},
         {{2340, 500}, {2540, 700}}},
    };
    SceneObject& widget = rt.CreateObject("Widget", &canvasObject);
    UiPlacement* rect = widget.Add<UiPlacement>();
    for (const Case& c : cases) {
        Screen(c.width, c.height);
        canvas->widthHeightBlend = c.match;
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchorOffset = c.position;
        rect->size = c.size;
        // The canvas size in units is the screen divided by the scale. In the last case the scale
        // is 2, so the canvas is 1280 x 360; the corner at (1270, 350) less a size of 100 starts
        // at (1170, 250), which is pixel (2340, 500).
        ExpectRect(rect->ScreenRect(), c.expected, c.label);
    }
}

TEST_F(RectLayout, OffsetsRoundTripWhateverThePivot) {
    SceneObject& widget = rt.CreateObject("Widget", &canvasObject);
    UiPlacement* rect = widget.Add<UiPlacement>();
    rect->anchorMin = {0.2f, 0.1f};
    rect->anchorMax = {0.6f, 0.9f};
    rect->pivot = {0.3f, 0.8f};
    rect->SetMinCorner({12, 34});
    // Setting the second corner must leave the first where it was, even though the pivot is
    // neither at a corner nor in the centre.
    rect->SetMaxCorner({-56, -78});
    EXPECT_NEAR(rect->MinCorner().x, 12, 1e-4f);
    EXPECT_NEAR(rect->MinCorner().y, 34, 1e-4f);
    EXPECT_NEAR(rect->MaxCorner().x, -56, 1e-4f);
    EXPECT_NEAR(rect->MaxCorner().y, -78, 1e-4f);
    // The region is 0.2..0.6 x 0.1..0.9 of 1280 x 720.
    ExpectRect(rect->ScreenRect(), {{256 + 12, 72 + 34}, {768 - 56, 648 - 78}}, "offsets");
}

TEST_F(RectLayout, ParentsScaleTheirSubtreeAboutTheirPivot) {
    SceneObject& window = rt.CreateObject("Window", &canvasObject);
    UiPlacement* windowRect = window.Add<UiPlacement>();
    windowRect->anchorMin = windowRect->anchorMax = windowRect->pivot = Vec2(0.0f);
    windowRect->anchorOffset = {100, 100};
    windowRect->size = {400, 200};
    SceneObject& button = rt.CreateObject("Button", &window);
    UiPlacement* buttonRect = button.Add<UiPlacement>();
    buttonRect->size = {100, 100};
    SceneObject& group = rt.CreateObject("Group", &window); // no UiPlacement: fills its parent

    ExpectRect(buttonRect->ScreenRect(), {{250, 150}, {350, 250}}, "full size");
    window.transform().SetLocalScale(Vec3(0.5f, 0.5f, 1.0f));
    ExpectRect(windowRect->ScreenRect(), {{100, 100}, {300, 200}}, "window at half");
    // The window shrinks about its pivot at (100, 100), so a point p of its subtree moves to 100 +
    // (p - 100) / 2: the button's left edge goes from 250 to 175 and its right edge from 350 to
    // 225.
    ExpectRect(buttonRect->ScreenRect(), {{175, 125}, {225, 175}}, "button at half");
    UiPlacement* nested = group.Add<UiPlacement>();
    nested->Stretch();
    ExpectRect(nested->ScreenRect(), {{100, 100}, {300, 200}}, "stretched child");

    // At scale 0 the rectangle shrinks to a single point. Contains must refuse even that point, or
    // a closed window could still be hit there.
    window.transform().SetLocalScale(Vec3(0.0f));
    const UiRect closed = buttonRect->ScreenRect();
    EXPECT_FALSE(closed.Contains(closed.min)) << "a window at scale 0 covers nothing";
}

} // namespace
