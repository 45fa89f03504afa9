#pragma once

#include "platform/Picture.h"
#include "platform/PictureBox.h"

#include <cstddef>
#include <string>
#include <string_view>

// PictureDecoder's JPEG half, on libjpeg-turbo, with the limits of PictureDecoder. The library's fatal
// errors come back through our error manager (never its exit()), its warnings (damaged or truncated
// data, which it would otherwise fill with grey) refuse the picture, and its messages never reach the
// console. Large pictures use the library's own DCT scaling before the area filter. Any thread.
class JpegTurboPictureDecoder {
public:
    static bool Decode(std::string_view bytes, PictureBox box, Picture& out, std::string& error,
                       std::size_t maxHeldBytes);
};
