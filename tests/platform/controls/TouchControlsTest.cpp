/*
 * Checks how keys, touches and scripted calls turn into joystick and swipe-pad values, and in what
 * order the listeners fire. Tests edit the runtime's pending input or call the control directly,
 * run frames, and compare a shared list of event strings. Values are printed with std::to_string,
 * so those comparisons are exact to six decimals and to the sign. The pad fixture extends the
 * joystick one and logs its down, drag and release events into the same list.
 */
#include "platform/Keys.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "platform/controls/Joystick.h"
#include "platform/controls/SwipePad.h"

namespace {

class Controls : public ::testing::Test {
protected:
    HeadlessHost host; // 1280 x 720
    Runtime& rt = host.runtime();
    std::vector<std::string> events;

    // This method hides the type of the same name, so the lambdas must write ::Touch. Touch::Phase
    // still works because a name before :: is looked up among types and namespaces only.
    void Touch(int finger, Vec2 position, Touch::Phase phase) {
        auto& touches = rt.pendingInput().touches;
        // The finger's earlier entry is dropped first, so each finger has at most one touch in the
        // list and a Down followed by a Moved replaces it.
        std::erase_if(touches, [finger](const ::Touch& t) { return t.finger == finger; });
        touches.push_back({finger, position, Vec2(0.0f), phase});
    }
    // The touch vanishes without an Up phase; the pad must still report a release.
    void Lift(int finger) {
        std::erase_if(rt.pendingInput().touches, [finger](const ::Touch& t) { return t.finger == finger; });
    }
    // Replaces the whole set, so an empty list lets go of every key.
    void HoldKeys(std::vector<std::string> keys) { rt.pendingInput().keysHeld = std::move(keys); }

    Joystick& MakeJoystick(Joystick::Mode mode) {
        auto* j = rt.CreateObject("Joystick").Add<Joystick>();
        j->mode = mode;
        j->AddUpdateListener([this](Joystick& s) {
            events.push_back("update " + std::to_string(s.Horizontal()) + " " + std::to_string(s.Vertical()));
        });
        j->AddReleaseListener([this](Joystick& s) {
            events.push_back("release " + std::to_string(s.Horizontal()) + " " +
                             std::to_string(s.Vertical()));
        });
        return *j;
    }
};

TEST_F(Controls, KeyboardDrivesTheJoystickAndReleasesIt) {
    Joystick& j = MakeJoystick(Joystick::Mode::Floating);
    host.RunFrame();
    EXPECT_TRUE(events.empty()); // floating and idle: not shown, nothing written
    const struct {
        std::vector<std::string> keys;
        Vec2 value;
    } cases[] = {{{Keys::W}, {0, 1}},         {{Keys::Up}, {0, 1}},
                 {{Keys::S}, {0, -1}},        {{Keys::D}, {1, 0}},
                 {{Keys::Left}, {-1, 0}},     {{Keys::W, Keys::A}, {-0.70710678f, 0.70710678f}},
                 {{Keys::W, Keys::S}, {0, 0}}};
    // Keys change from row to row without a release between them. W with A is (-1, 1), shortened
    // to length 1, and W with S cancels to zero.
    for (const auto& c : cases) {
        HoldKeys(c.keys);
        host.RunFrame();
        EXPECT_NEAR(j.Horizontal(), c.value.x, 1e-5f) << c.keys[0];
        EXPECT_NEAR(j.Vertical(), c.value.y, 1e-5f) << c.keys[0];
    }
    // The last row left the stick at zero, so W is held again to make the release start from a
    // deflected stick. The values are already back at zero when the release listener reads them.
    HoldKeys({Keys::W});
    host.RunFrame();
    events.clear();
    HoldKeys({});
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"release 0.000000 0.000000"}));
    EXPECT_FALSE(j.held());
}

TEST_F(Controls, FixedJoystickUpdatesEveryFrameAndReleaseComesFirst) {
    Joystick& j = MakeJoystick(Joystick::Mode::Fixed);
    // Inversion must not disturb the idle value: a negated zero would print as -0.000000 and fail
    // the text comparison.
    j.invertHorizontal = true;
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"update 0.000000 0.000000"}));
    events.clear();
    HoldKeys({Keys::D});
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"update -1.000000 0.000000"})); // inverted
    events.clear();
    HoldKeys({});
    host.RunFrame();
    // A fixed joystick also updates while idle, so the frame that releases it reports twice, and
    // the release must come first.
    EXPECT_EQ(events, (std::vector<std::string>{"release 0.000000 0.000000", "update 0.000000 0.000000"}));
}

TEST_F(Controls, FloatingTouchMeasuresFromWhereTheFingerWentDown) {
    Joystick& j = MakeJoystick(Joystick::Mode::Floating);
    Touch(3, {300, 200}, Touch::Phase::Down);
    host.RunFrame();
    EXPECT_TRUE(j.held());
    EXPECT_TRUE(j.shown());
    EXPECT_EQ(j.basePosition(), Vec2(300, 200));
    // Every row is measured from the (300, 200) where the finger landed, not from the row before:
    // (305, 290) is 5 and 90 pixels away, which gives 0.05 and 0.9.
    const struct {
        Vec2 at;
        Vec2 value;
    } cases[] = {
        {{350, 200}, {0.5f, 0}}, // half of the 100-pixel range (720 high: no scaling)
        {{305, 290}, {0, 0.9f}}, // 0.05 is inside the dead zone
        {{600, 200}, {1, 0}},    // beyond the range: length kept at 1
        {{300, 100}, {0, -1}},
    };
    for (const auto& c : cases) {
        Touch(3, c.at, Touch::Phase::Moved);
        host.RunFrame();
        EXPECT_NEAR(j.Horizontal(), c.value.x, 1e-5f);
        EXPECT_NEAR(j.Vertical(), c.value.y, 1e-5f);
    }
    events.clear();
    Touch(3, {300, 100}, Touch::Phase::Up);
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"release 0.000000 0.000000"}));
    EXPECT_FALSE(j.shown());
}

TEST_F(Controls, TouchOutsideTheAreaDoesNotTakeTheJoystick) {
    Joystick& j = MakeJoystick(Joystick::Mode::Floating);
    Touch(1, {1000, 300}, Touch::Phase::Down); // right half: the swipe pad's side
    host.RunFrame();
    EXPECT_FALSE(j.held());
}

TEST_F(Controls, ScriptedHoldReportsExactlyItsValuesUntilReleased) {
    Joystick& j = MakeJoystick(Joystick::Mode::Floating);
    // Inversion and dead zone are set to show that a scripted hold bypasses both: 0.2 is neither
    // negated nor dropped for being under 0.5. The 3.0 is limited on its own axis; scaling the
    // whole vector to length 1 would have shrunk the 0.2 as well.
    j.invertHorizontal = true;
    j.deadZone = 0.5f;
    j.Hold({0.2f, 3.0f});
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"update 0.200000 1.000000"}));
    events.clear();
    j.Release();
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"release 0.000000 0.000000"}));
}

TEST_F(Controls, HidingAHeldJoystickReleasesIt) {
    Joystick& j = MakeJoystick(Joystick::Mode::Floating);
    j.Hold({0, 1});
    host.RunFrame();
    events.clear();
    // No frame runs after this, so the release has to fire from within the deactivation itself.
    j.object().SetActivated(false);
    EXPECT_EQ(events, (std::vector<std::string>{"release 0.000000 0.000000"}));
}

class Pad : public Controls {
protected:
    // The base fixture is constructed first, so rt is ready for this initialiser.
    SwipePad& pad = *rt.CreateObject("Pad").Add<SwipePad>();
    void SetUp() override {
        pad.AddTouchDownListener(
            [this](SwipePad& p) { events.push_back("down " + std::to_string(p.Horizontal())); });
        pad.AddDragListener([this](SwipePad& p) {
            events.push_back("drag " + std::to_string(p.Horizontal()) + (p.fingerInside() ? "" : " outside"));
        });
        pad.AddReleaseListener([this](SwipePad& p) {
            events.push_back("release " + std::to_string(p.Horizontal()) + (p.Coasting() ? " coasting" : ""));
        });
    }
    // Each step gets its own frame, so down, drag and release arrive as separate events in that
    // order.
    void Swipe(float dx) {
        pad.ScriptTouchDown();
        host.RunFrame();
        pad.ScriptDrag({dx, 0});
        host.RunFrame();
        pad.ScriptLift();
        host.RunFrame();
    }
};

TEST_F(Pad, PixelAndPercentUnits) {
    // 40 pixels of a 1280-pixel width are 3.125 percent. With the horizontal axis off the drag
    // event still fires, but carries zero.
    const struct {
        SwipePad::Units units;
        bool horizontal;
        const char* drag;
    } cases[] = {{SwipePad::Units::Pixels, true, "drag 40.000000"},
                 {SwipePad::Units::ScreenPercent, true, "drag 3.125000"},
                 {SwipePad::Units::Pixels, false, "drag 0.000000"}};
    for (const auto& c : cases) {
        pad.units = c.units;
        pad.horizontalAxis = c.horizontal;
        events.clear();
        Swipe(40);
        EXPECT_EQ(events, (std::vector<std::string>{"down 0.000000", c.drag, "release 0.000000"}));
    }
}

TEST_F(Pad, InertiaKeepsTheAxisCoastingAfterRelease) {
    pad.inertia = true;
    Swipe(40);
    EXPECT_EQ(events.back(), "release 40.000000 coasting");
    EXPECT_TRUE(pad.Coasting());
    // One frame must lower the value without ending the coast; after five seconds it has to be
    // exactly zero, not merely small.
    host.RunFrame();
    EXPECT_LT(pad.Horizontal(), 40.0f);
    EXPECT_GT(pad.Horizontal(), 0.0f);
    host.RunFor(5.0);
    EXPECT_FALSE(pad.Coasting());
    EXPECT_EQ(pad.Horizontal(), 0.0f);
}

TEST_F(Pad, RealFingerDragsAndLeavingThePadIsReported) {
    Touch(2, {900, 300}, Touch::Phase::Down);
    host.RunFrame();
    Touch(2, {910, 300}, Touch::Phase::Moved);
    host.RunFrame();
    host.RunFrame();                           // no movement: no drag event
    // Drags are measured from the previous position, not from the touch-down: 500 - 910 is -410,
    // where the start at 900 would give -400.
    Touch(2, {500, 300}, Touch::Phase::Moved); // onto the joystick's half
    host.RunFrame();
    Lift(2);
    host.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"down 0.000000", "drag 10.000000", "drag -410.000000 outside",
                                                "release 0.000000"}));
}

} // namespace
