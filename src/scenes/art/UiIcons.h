#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Picture.h"

// The pictures of the interface, drawn by our own code with antialiased shapes: icons by name, star and
// padlock pictures, button faces. Each is drawn once per name and size and then shared (the cache lives
// for the run); main thread only.
//
// Icons are square, drawn on a transparent ground with a soft shadow so they read on any button colour.
// Most are white, so that an Image's colour tints them; the padlock, the stars, the close cross and the
// hand cursor carry colours of their own.
class UiIcons {
public:
    static constexpr int kDefaultSize = 128;

    // The icon of that name at `size` pixels square; nullptr (and one log line) for a name not in
    // Names() or a size outside 8..1024.
    static std::shared_ptr<const Picture> Get(std::string_view name, int size = kDefaultSize);
    // Every name Get knows.
    static const std::vector<std::string>& Names();

    // A rounded button face of `width` x `height` pixels: light at the top, shaded towards the bottom,
    // with a darker lip along the lower edge, in greys so the button's colour tints it. The pressed face
    // has no lip and its shade turned over, as if pushed in.
    static std::shared_ptr<const Picture> ButtonFace(int width, int height, bool pressed = false);
    // A rounded panel of `width` x `height` pixels with a thin light rim, in greys for tinting.
    static std::shared_ptr<const Picture> PanelFace(int width, int height);
};
