#pragma once

#include "platform/Math.h"

class Button;
class Runtime;
class SceneObject;

// Finds what a tap at a screen point (pixels from the bottom left) lands on. Canvases are walked in
// drawing order: enabled root canvases (a canvas inside another belongs to the outer one) by
// drawOrder, ties in scene order; inside a canvas, depth first, later siblings and children on top.
// Only active objects take part; an inner canvas that is disabled hides its subtree. A raycast target is an
// enabled Graphic with catchesTaps set, or an enabled Button on an object without a Graphic; the top-most
// one whose screen rectangle holds the point is hit. Reads the scene as it is at the call; main thread only.
class UiHitTest {
public:
    // The object of the top-most raycast target at `point`, or nullptr.
    static SceneObject* TopMostAt(const Runtime& runtime, const Vec2& point);
    // The button that the top-most target belongs to (on its object or the nearest ancestor below the
    // canvas), if it can be pressed now; nullptr otherwise. A non-pressable button, or a panel without
    // a button, on top blocks whatever lies beneath it.
    static Button* ButtonAt(const Runtime& runtime, const Vec2& point);
};
