#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiRect.h"

// The root of one UI layer. Widgets below it are laid out in canvas units: a screen of the reference
// resolution (1280 x 720) is 1280 x 720 units, and other screens are scaled by scaleFactor(), taken from
// the screen size (Application::screenWidth/Height) each time it is asked, so a resize needs nothing.
// A disabled canvas is neither drawn nor hit; canvases with a higher drawOrder lie on top, and equal
// orders keep scene order (later on top).
class Canvas : public Component {
public:
    enum class ScaleMode { FixedPixels, ScaleWithScreen };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreen;
    Vec2 referenceSize{1280.0f, 720.0f};
    // 0 follows the width, 1 the height; between them the scale is blended geometrically, so a screen
    // twice as wide and half as high keeps the scale at 0.5 match.
    float widthHeightBlend = 0.5f;
    int drawOrder = 0;

    // Pixels per canvas unit; 1 for FixedPixels or a screen or reference without area.
    float scaleFactor() const;
    // The whole screen in canvas units, from (0, 0).
    UiRect rect() const;
};
