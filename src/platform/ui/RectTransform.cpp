/*
 * Works out widget rectangles and carries them down a UI tree. Layout places a rectangle inside
 * its parent's before any scaling; Descend adds the object's local scale and hands the result on
 * as a Frame, starting from the one Root makes. ScreenRect gathers the objects up to the nearest
 * canvas, replays Descend from the top and converts to pixels.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"

void RectTransform::SetOffsetMin(const Vec2& value) {
    const Vec2 change = value - offsetMin();
    // With pivot 0.5 and a change of 10, the size drops by 10 and the position rises by 5, so
    // anchoredPosition + sizeDelta * (1 - pivot) comes out unchanged.
    sizeDelta -= change;
    anchoredPosition += change * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const Vec2& value) {
    const Vec2 change = value - offsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

void RectTransform::Stretch() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    anchoredPosition = Vec2(0.0f);
    sizeDelta = Vec2(0.0f);
}

UiRect RectTransform::Layout(const UiRect& parent) const {
    const Vec2 parentSize = parent.size();
    // On one axis, a parent from 0 to 200 with anchors 0.25 and 0.75 gives anchor points 50 and
    // 150.
    const Vec2 lowAnchor = parent.min + parentSize * anchorMin;
    const Vec2 highAnchor = parent.min + parentSize * anchorMax;
    return {lowAnchor + offsetMin(), highAnchor + offsetMax()};
}

RectTransform::Frame RectTransform::Root(const UiRect& canvasRect) {
    Frame root;
    root.layout = canvasRect;
    root.drawn = canvasRect;
    return root;
}

RectTransform::Frame RectTransform::Descend(const SceneObject& node, const Frame& parent) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    Frame frame;
    frame.layout = rect ? rect->Layout(parent.layout) : parent.layout;
    const Vec2 pivotPoint = frame.layout.min + frame.layout.size() * (rect ? rect->pivot : Vec2(0.5f));
    const Vec3 local = node.transform().localScale();
    const Vec2 own(local.x, local.y);
    // Scaling about the pivot, then the parent's mapping: p -> ((p - pivot) * own + pivot) * s + o.
    frame.scale = parent.scale * own;
    // With a pivot point of 50, an own scale of 0.5 and an unscaled parent at offset 0, the offset
    // is 25: 50 stays at 50 and 0 lands on 25.
    frame.offset = parent.offset + (pivotPoint - pivotPoint * own) * parent.scale;
    const Vec2 a = frame.layout.min * frame.scale + frame.offset;
    const Vec2 b = frame.layout.max * frame.scale + frame.offset;
    // A negative scale swaps the corners; this puts them back in order.
    frame.drawn = {glm::min(a, b), glm::max(a, b)};
    return frame;
}

UiRect RectTransform::ScreenRect() const {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* node = &object(); node; node = node->parent()) {
        if ((canvas = node->GetComponent<Canvas>()) != nullptr) {
            break;
        }
        chain.push_back(node);
    }
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const UiRect root = canvas ? canvas->rect()
                               : UiRect{Vec2(0.0f), Vec2(static_cast<float>(Application::screenWidth()),
                                                         static_cast<float>(Application::screenHeight()))};
    Frame frame = Root(root);
    // The chain was collected from the widget upwards, while each frame needs its parent's first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        frame = Descend(**it, frame);
    }
    return {frame.drawn.min * scale, frame.drawn.max * scale};
}
