#pragma once

#include "platform/Math.h"
#include "platform/Picture.h"

// A rectangle of the screen in pixels, from the top-left corner, x to the right and y down.
struct OverlayRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Where the overlay is drawn. Game drawings come from the components' OnOverlay; system drawings are
// the backends' own (an ad network's cards and banners) and lie above every game drawing of the frame.
enum class OverlayLayer { Game, System };

// The backend that puts overlay drawings on the screen, installed in the service table (the window build
// draws them after the world; headless records them). Main thread only, called during EndFrame of the
// systems and the OnOverlay pass. The picture is only borrowed for the call.
class OverlaySurface {
public:
    virtual ~OverlaySurface() = default;
    virtual void DrawPicture(const Picture& picture, const OverlayRect& rect, const Vec4& tint,
                             OverlayLayer layer) = 0;
};
