#include "platform/ui/UiHitTest.h"

#include <algorithm>
#include <vector>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

bool IsRaycastTarget(const SceneObject& object) {
    if (const Graphic* graphic = object.GetComponent<Graphic>()) {
        return graphic->raycastTarget && graphic->isActiveAndEnabled();
    }
    const Button* button = object.GetComponent<Button>();
    return button && button->isActiveAndEnabled();
}

// Depth first in drawing order; the last hit found is the top-most.
void Walk(const SceneObject& node, const RectTransform::Frame& parent, const Vec2& point, SceneObject*& hit) {
    for (SceneObject* child : node.children()) {
        const Canvas* nested = child->GetComponent<Canvas>();
        if (!child->activeInHierarchy() || (nested && !nested->enabled())) {
            continue; // a switched-off inner canvas hides its part of the layer
        }
        const RectTransform::Frame frame = RectTransform::Descend(*child, parent);
        if (IsRaycastTarget(*child) && frame.drawn.Contains(point)) {
            hit = child;
        }
        Walk(*child, frame, point, hit);
    }
}

bool HasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* up = object.parent(); up; up = up->parent()) {
        if (up->GetComponent<Canvas>()) {
            return true;
        }
    }
    return false;
}

} // namespace

SceneObject* UiHitTest::TopMostAt(const Runtime& runtime, const Vec2& point) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : runtime.FindComponents<Canvas>()) {
        if (canvas->isActiveAndEnabled() && !HasCanvasAbove(canvas->object())) {
            canvases.push_back(canvas);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    SceneObject* hit = nullptr;
    for (const Canvas* canvas : canvases) {
        const float scale = canvas->scaleFactor();
        const Vec2 canvasPoint = point / scale;
        SceneObject* inCanvas = nullptr;
        const SceneObject& root = canvas->object();
        if (IsRaycastTarget(root) && canvas->rect().Contains(canvasPoint)) {
            inCanvas = &canvas->object();
        }
        Walk(root, RectTransform::Root(canvas->rect()), canvasPoint, inCanvas);
        if (inCanvas) {
            hit = inCanvas;
        }
    }
    return hit;
}

Button* UiHitTest::ButtonAt(const Runtime& runtime, const Vec2& point) {
    SceneObject* hit = TopMostAt(runtime, point);
    for (SceneObject* node = hit; node; node = node->parent()) {
        if (Button* button = node->GetComponent<Button>()) {
            return button->CanPress() ? button : nullptr;
        }
        if (node->GetComponent<Canvas>()) {
            break;
        }
    }
    return nullptr;
}
