/*
 * Finds the UI object under a screen point and the button it belongs to. TopMostAt sorts the
 * running outermost canvases, converts the point into each one's units and lets Walk descend with
 * UiPlacement frames. A later hit replaces an earlier one, so the last in drawing order wins;
 * ButtonAt then climbs from it to a button.
 */
#include "platform/ui/UiHitTest.h"

#include <algorithm>
#include <vector>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiPlacement.h"

namespace {

// A Graphic decides alone: if it is disabled or lets taps through, a Button on the same object
// does not make that object a target.
bool IsRaycastTarget(const SceneObject& object) {
    if (const Graphic* graphic = object.Get<Graphic>()) {
        return graphic->catchesTaps && graphic->IsRunning();
    }
    const Button* button = object.Get<Button>();
    return button && button->IsRunning();
}

// Depth first in drawing order; the last hit found is the top-most.
void Walk(const SceneObject& node, const UiPlacement::Frame& parent, const Vec2& point, SceneObject*& hit) {
    for (SceneObject* child : node.children()) {
        const Canvas* nested = child->Get<Canvas>();
        if (!child->IsActive() || (nested && !nested->enabled())) {
            continue; // a switched-off inner canvas hides its part of the layer
        }
        const UiPlacement::Frame frame = UiPlacement::Descend(*child, parent);
        if (IsRaycastTarget(*child) && frame.drawn.Contains(point)) {
            hit = child;
        }
        // Done even when the child itself misses the point, since its children may reach outside
        // its rectangle.
        Walk(*child, frame, point, hit);
    }
}

// Asks only whether a canvas is there, not whether it is enabled, so a canvas inside a disabled
// one does not become a root of its own.
bool HasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* up = object.parent(); up; up = up->parent()) {
        if (up->Get<Canvas>()) {
            return true;
        }
    }
    return false;
}

} // namespace

SceneObject* UiHitTest::TopMostAt(const Runtime& runtime, const Vec2& point) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : runtime.FindComponents<Canvas>()) {
        if (canvas->IsRunning() && !HasCanvasAbove(canvas->object())) {
            canvases.push_back(canvas);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->drawOrder < b->drawOrder; });
    SceneObject* hit = nullptr;
    for (const Canvas* canvas : canvases) {
        const float scale = canvas->scaleFactor();
        // At scale 2, pixel (200, 100) becomes (100, 50), the units in which Walk compares frames.
        const Vec2 canvasPoint = point / scale;
        SceneObject* inCanvas = nullptr;
        const SceneObject& root = canvas->object();
        // Tested before the walk, so that a hit on anything below the canvas object replaces it.
        if (IsRaycastTarget(root) && canvas->rect().Contains(canvasPoint)) {
            inCanvas = &canvas->object();
        }
        Walk(root, UiPlacement::Root(canvas->rect()), canvasPoint, inCanvas);
        if (inCanvas) {
            hit = inCanvas;
        }
    }
    return hit;
}

Button* UiHitTest::ButtonAt(const Runtime& runtime, const Vec2& point) {
    SceneObject* hit = TopMostAt(runtime, point);
    for (SceneObject* node = hit; node; node = node->parent()) {
        if (Button* button = node->Get<Button>()) {
            // The nearest button settles the search: if it cannot be pressed, no ancestor's button
            // is tried.
            return button->CanPress() ? button : nullptr;
        }
        // Checked after the button, so a button on the canvas object itself still counts.
        if (node->Get<Canvas>()) {
            break;
        }
    }
    return nullptr;
}
