#include <gtest/gtest.h>

#include <string>

#include "engine/headless/HeadlessHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiPlacement.h"

namespace {

class HitTest : public ::testing::Test {
protected:
    HeadlessHost host;
    Runtime& rt = host.runtime();

    // A widget with its lower-left corner at `at` (canvas units from the bottom left).
    SceneObject& Widget(const char* name, SceneObject& parent, Vec2 at, Vec2 size) {
        SceneObject& object = rt.CreateObject(name, &parent);
        UiPlacement* rect = object.Add<UiPlacement>();
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0.0f);
        rect->anchorOffset = at;
        rect->size = size;
        return object;
    }
    SceneObject& ButtonAt(const char* name, SceneObject& parent, Vec2 at, Vec2 size) {
        SceneObject& object = Widget(name, parent, at, size);
        object.Add<Image>();
        object.Add<Button>();
        return object;
    }
    std::string Hit(Vec2 point) {
        Button* button = UiHitTest::ButtonAt(rt, point);
        return button ? button->object().name() : "";
    }
};

TEST_F(HitTest, TopMostPressableButtonDecides) {
    // Declared first but sorted above the main canvas.
    SceneObject& popup = rt.CreateObject("Popup");
    popup.Add<Canvas>()->drawOrder = 10;
    ButtonAt("Yes", popup, {600, 600}, {100, 100});

    SceneObject& main = rt.CreateObject("Main");
    main.Add<Canvas>();
    ButtonAt("Under", main, {0, 0}, {200, 200});
    SceneObject& over = ButtonAt("Over", main, {100, 100}, {200, 200}); // later sibling: on top
    Widget("Label", over, {0, 0}, {200, 200}).Add<Text>()->text = "Go"; // texts pass taps on
    ButtonAt("Hidden", main, {0, 0}, {50, 50}).SetActivated(false);
    ButtonAt("Locked", main, {400, 0}, {100, 100}).Get<Button>()->pressable = false;
    ButtonAt("Free", main, {400, 0}, {50, 50}); // on top of the corner of Locked
    ButtonAt("Covered", main, {700, 0}, {100, 100});
    Widget("Panel", main, {650, 0}, {200, 200}).Add<Image>(); // a panel blocks what it covers
    ButtonAt("Behind", main, {600, 500}, {200, 200});         // partly under the popup's button
    ButtonAt("UnderGlass", main, {900, 0}, {100, 100});
    Widget("Glass", main, {900, 0}, {100, 100}).Add<Image>()->catchesTaps = false;

    struct Case {
        Vec2 point;
        const char* expected;
    };
    const Case cases[] = {
        {{50, 50}, "Under"},                     // Hidden is inactive
        {{150, 150}, "Over"},                    // the label child hands the tap to its button
        {{450, 80}, ""},                         // Locked is on top there and cannot be pressed
        {{420, 20}, "Free"},    {{720, 20}, ""}, // Panel lies over Covered
        {{650, 650}, "Yes"},                     // the popup canvas lies over the main one
        {{610, 510}, "Behind"}, {{950, 50}, "UnderGlass"}, {{2000, 2000}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hit(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(UiHitTest::TopMostAt(rt, {450, 80})->name(), "Locked") << "the disabled button takes the tap";

    popup.Get<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Hit({650, 650}), "Behind") << "a disabled canvas is not hit";
    rt.FindPath("Main/Over")->Get<Button>()->pressable = false;
    EXPECT_EQ(Hit({150, 150}), "");
}

TEST_F(HitTest, PointsAreScreenPixelsScaledIntoTheCanvas) {
    rt.application().screenWidth = 2560;
    rt.application().screenHeight = 1440;
    SceneObject& main = rt.CreateObject("Main");
    main.Add<Canvas>();
    ButtonAt("Pause", main, {1180, 620}, {100, 100});
    EXPECT_EQ(Hit({2400, 1300}), "Pause");
    EXPECT_EQ(Hit({1200, 650}), "") << "the canvas point (1200, 650) is the screen point (2400, 1300)";
}

} // namespace
