#pragma once

#include "platform/Picture.h"
#include "platform/PictureBox.h"

#include <string>
#include <string_view>

// PictureDecoder's PNG half, on libspng, with the limits of PictureDecoder. Any thread.
class SpngPictureDecoder {
public:
    static bool Decode(std::string_view bytes, PictureBox box, Picture& out, std::string& error);
};
