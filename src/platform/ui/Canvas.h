#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

// The root of one UI layer. Widgets below it are laid out in canvas units: a screen of the reference
// resolution (1280 x 720) is 1280 x 720 units, and other screens are scaled by scaleFactor(), taken from
// the screen size (Application::screenWidth/Height) each time it is asked, so a resize needs nothing.
// A disabled canvas is neither drawn nor hit; canvases with a higher sortingOrder lie on top, and equal
// orders keep scene order (later on top).
class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.0f, 720.0f};
    // 0 follows the width, 1 the height; between them the scale is blended geometrically, so a screen
    // twice as wide and half as high keeps the scale at 0.5 match.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Pixels per canvas unit; 1 for ConstantPixelSize or a screen or reference without area.
    float scaleFactor() const;
    // The whole screen in canvas units, from (0, 0).
    UiRect rect() const;
};
