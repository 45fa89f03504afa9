#pragma once

// The box a picture is shown in, in pixels. A fetched picture larger than its box is scaled down to fit
// it, keeping its aspect, as soon as it is decoded, so that a large download never stays large in
// memory; a smaller one is kept as it is (pictures are never scaled up). 0 or less in a direction
// leaves that direction free; the default box keeps every picture at its own size.
struct PictureBox {
    int width = 0;
    int height = 0;
};
