#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

class SceneObject;

// Where a widget sits inside its parent's rectangle. The anchors (0..1 of the parent's width and height)
// mark a region of the parent; with both anchors equal the widget has a fixed `size`, otherwise it
// stretches with the region and `size` is what it adds to it. `pivot` (0..1 of the widget) is the
// point placed at the anchors plus `anchorOffset`, and the point the widget scales about.
//
// The object's Transform local scale (x, y) scales the widget and everything below it about that pivot
// (a pop-up window at scale 0 covers nothing); the Transform's position and rotation play no part in UI
// layout. An object without a UiPlacement under a canvas fills its parent's rectangle.
class UiPlacement : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchorOffset{0.0f};
    Vec2 size{100.0f};

    // The corners relative to the anchor corners: offsetMin from the lower-left anchor to the lower-left
    // corner, offsetMax from the upper-right anchor to the upper-right corner.
    Vec2 MinCorner() const { return anchorOffset - size * pivot; }
    Vec2 MaxCorner() const { return anchorOffset + size * (Vec2(1.0f) - pivot); }
    void SetMinCorner(const Vec2& value);
    void SetMaxCorner(const Vec2& value);
    // Anchors at the parent's corners, no offsets: the widget covers its parent (a full-screen panel).
    void Stretch();

    // The widget's rectangle given its parent's, in the same units, before any scale.
    UiRect Layout(const UiRect& parent) const;

    // The widget's rectangle on the screen, in pixels, through every parent up to the nearest canvas
    // (or the whole screen at scale 1 when there is none). Read at the moment of the call.
    UiRect ScreenRect() const;

    // One step of the walk down a UI tree: what a node's parent hands to it, and what it hands to its
    // children. `toCanvas` maps the node's layout units into canvas units (scale, then offset).
    struct Frame {
        UiRect layout;    // the node's rectangle in its parent's layout units
        UiRect drawn;     // that rectangle in canvas units, scales applied
        Vec2 scale{1.0f}; // for the node's children: layout units -> canvas units
        Vec2 offset{0.0f};
    };
    // The frame of the canvas root: its rectangle, identity mapping.
    static Frame Root(const UiRect& canvasRect);
    // The frame of `node` below a parent whose frame is `parent`.
    static Frame Descend(const SceneObject& node, const Frame& parent);
};
