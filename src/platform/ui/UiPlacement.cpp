/*
 * Resolves anchors, pivot, offset and size into rectangles, and maps those into canvas units and
 * pixels. Layout handles one widget in its parent's unscaled units. Root and Descend pass a Frame
 * from parent to child, adding up scales and offsets on the way, and ScreenRect runs that same
 * descent for a single widget, from its nearest canvas down.
 */
#include "platform/ui/UiPlacement.h"

#include <vector>

#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"

void UiPlacement::SetMinCorner(const Vec2& value) {
    // Taken before either field changes, because MinCorner() is computed from both. The two
    // updates below cancel out in MaxCorner(), so the opposite corner stays put.
    const Vec2 change = value - MinCorner();
    size -= change;
    anchorOffset += change * (Vec2(1.0f) - pivot);
}

void UiPlacement::SetMaxCorner(const Vec2& value) {
    const Vec2 change = value - MaxCorner();
    size += change;
    anchorOffset += change * pivot;
}

void UiPlacement::Stretch() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    anchorOffset = Vec2(0.0f);
    size = Vec2(0.0f);
}

UiRect UiPlacement::Layout(const UiRect& parent) const {
    const Vec2 parentSize = parent.size();
    const Vec2 lowAnchor = parent.min + parentSize * anchorMin;
    const Vec2 highAnchor = parent.min + parentSize * anchorMax;
    return {lowAnchor + MinCorner(), highAnchor + MaxCorner()};
}

UiPlacement::Frame UiPlacement::Root(const UiRect& canvasRect) {
    Frame root;
    root.layout = canvasRect;
    root.drawn = canvasRect;
    return root;
}

UiPlacement::Frame UiPlacement::Descend(const SceneObject& node, const Frame& parent) {
    const UiPlacement* rect = node.Get<UiPlacement>();
    Frame frame;
    // Layout stays unscaled all the way down; the scales travel separately in the frame, so each
    // is applied once.
    frame.layout = rect ? rect->Layout(parent.layout) : parent.layout;
    const Vec2 pivotPoint = frame.layout.min + frame.layout.size() * (rect ? rect->pivot : Vec2(0.5f));
    const Vec3 local = node.transform().localScale();
    const Vec2 own(local.x, local.y);
    // Scaling about the pivot, then the parent's mapping: p -> ((p - pivot) * own + pivot) * s + o.
    frame.scale = parent.scale * own;
    // The pivot correction is in the parent's units, hence parent.scale and not frame.scale. With
    // parent scale 2 and offset 10, own scale 0.5 and pivot point 50, the offset is 60 and the
    // scale 1: the pivot lands on 110, just where the parent alone would put it.
    frame.offset = parent.offset + (pivotPoint - pivotPoint * own) * parent.scale;
    const Vec2 a = frame.layout.min * frame.scale + frame.offset;
    const Vec2 b = frame.layout.max * frame.scale + frame.offset;
    frame.drawn = {glm::min(a, b), glm::max(a, b)};
    return frame;
}

UiRect UiPlacement::ScreenRect() const {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* node = &object(); node; node = node->parent()) {
        // Stops before the canvas object is added, since the root frame already stands for it.
        // Called on the canvas object itself, the chain stays empty and the result is the whole
        // screen.
        if ((canvas = node->Get<Canvas>()) != nullptr) {
            break;
        }
        chain.push_back(node);
    }
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const UiRect root = canvas ? canvas->rect()
                               : UiRect{Vec2(0.0f), Vec2(static_cast<float>(Application::screenWidth()),
                                                         static_cast<float>(Application::screenHeight()))};
    Frame frame = Root(root);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        frame = Descend(**it, frame);
    }
    // The drawn rectangle is in canvas units; the canvas scale turns it into pixels.
    return {frame.drawn.min * scale, frame.drawn.max * scale};
}
