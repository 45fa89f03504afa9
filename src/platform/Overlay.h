#pragma once

#include "platform/Math.h"
#include "platform/OverlaySurface.h"
#include "platform/Picture.h"

// Immediate-mode overlay drawing for OnOverlay: every call draws for this frame only, in call order,
// stretched into its rectangle and multiplied by the current tint. Without an OverlaySurface installed
// the calls draw nothing. Main thread only.
class Overlay {
public:
    // The tint stays until changed; it starts opaque white.
    static void SetTint(const Vec4& rgba);
    static Vec4 tint();

    static void DrawPicture(const Picture& picture, const OverlayRect& rect);
    // Stretched over the whole screen: from (0, 0), the screen's width and height in pixels.
    static void DrawFullScreen(const Picture& picture);
    // For backends: drawn above every game drawing of the frame, with an opaque white tint.
    static void DrawSystemPicture(const Picture& picture, const OverlayRect& rect);
};
