#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

// What images and texts share: a colour (red, green, blue, alpha, each 0..1, multiplied into what is
// drawn) and whether the widget catches taps. Drawn, like every widget, only while enabled on an active
// object; the rectangle comes from the object's UiPlacement.
class Graphic : public Component {
public:
    Vec4 color{1.0f};
    // A tap on a raycast target stops there: it presses the target's button (on its object or an
    // ancestor) or nothing, never a widget underneath.
    bool catchesTaps = true;

    float alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
};
