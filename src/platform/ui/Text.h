#pragma once

#include <string>

#include "platform/ui/Graphic.h"

// A line or block of text on the UI, drawn in `color` at `fontSize` (canvas units), placed in its
// rectangle by `alignment`. Texts do not catch taps unless catchesTaps is set, so a label over a
// button never takes its press.
class Text : public Graphic {
public:
    enum class Alignment {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight,
    };

    Text() { catchesTaps = false; }

    std::string text;
    int fontSize = 24;
    Alignment alignment = Alignment::Center;
};
