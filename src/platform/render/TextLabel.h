#pragma once

#include <string>

#include "platform/render/Drawer.h"

// Text standing in the world (a name tag over a character), drawn facing the camera in the colour of its
// material, `characterSize` metres per character cell, centred on its object. Disabling the renderer
// hides the label.
class TextLabel : public Drawer {
public:
    std::string text;
    float characterSize = 0.1f;

    // A box one cell high and as wide as the text, centred on the object.
    Bounds localBounds() const override;
};
